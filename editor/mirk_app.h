#pragma once

#include <cstdint>

#include <wx/app.h>
#include <wx/string.h>

#include "editor/tile_sheet.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"

class MirkFrame;
class wxFileConfig;

// The editor's application object: owns everything that is not a window (the level set, the
// tile sheet, the loaded ROM's path and offsets, the emulator path and the preferences). Windows
// reach it through wxGetApp(); it reaches the windows only through MirkFrame's operations.
//
// Operations that can fail or be cancelled return 0 when the work was done (or there was nothing
// to do) and 1 when it failed or the user cancelled; failures are told in message boxes.
//
// The fields are public: the operations of the application live in several files of app/, and
// the tests check the state they leave.
class MirkApp : public wxApp {
 public:
  MirkApp();
  ~MirkApp() override;
  bool OnInit() override;

  // What OnInit does after the toolkit's own start-up: creates and shows the main window, reads
  // the preferences and shows them in the Options menu.
  void StartEditor();

  // --- Preferences, About box and accessors for the views (mirk_app.cpp) ---
  wxString ConfigFilePath(const wxString& name) const;
  void LoadPrefs();
  void SavePrefs();
  void SetSaveTestLevelNumber(int on);
  void SetOffsetDlgAtStart(int on);
  void ShowAbout();
  bool IsRomLoaded() const { return romLoaded != 0; }
  void SetModified() { modified = 1; }
  LevelSet& Levels() { return levels; }
  TileSheet& Tiles() { return tiles; }
  void SetCurrentTile(int kind);

  // The load steps that follow settled offsets: reads the palette, CHR and level data regions of
  // the file at `path`, builds the tile sheet, decodes the levels, sets the fields of the loaded
  // ROM and tells the main window. 0 on success, 1 when the file cannot be read (nothing changed).
  int OpenRomWithOffsets(const wxString& path, const RomOffsets& offsets);

  // --- ROM offsets store (offsets_store.cpp) ---
  int FindOffsetsEntry(wxFileConfig& config, const wxString& romPath);
  void LoadOffsets(const wxString& romPath, RomOffsets& offsets);
  void SaveOffsets(const wxString& romPath, const RomOffsets& offsets);

  // --- ROM loading (rom_loading.cpp) ---
  int LoadRom();
  int LoadRomFile(const wxString& path);  // LoadRom once the file is chosen
  static void QuotePath(wxString& dst, const wxString& path);

  // --- MirkToller [ROM]: the ROM named on the command line (command_line.cpp) ---
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  int OpenStartRom(const wxString& path);  // reports a path it cannot open

  // --- ROM saving and bit budget (rom_saving.cpp) ---
  int AskSaveChanges();
  int SaveMaps();
  int CountBits();
  void ShowBitCalculation();

  // --- Test run (test_run.cpp) ---
  int SaveTestLevelNumber(int number);
  void SelectEmulator();
  void RunEmulator();
  // Starts `program` with `romFile` as its one argument (no shell) and does not wait for it.
  static void RunProgram(const wxString& romFile, const wxString& program);

  // --- Exported level files (level_files.cpp) ---
  wxString LevelFileName(int index) const;
  int ImportLevel(bool batch, int index);
  int ExportLevel(bool batch, int index);

  MirkFrame* frame = nullptr;      // the main window; the toolkit destroys it
  int32_t romLoaded = 0;           // 1 from the first successful load on
  int32_t modified = 0;            // the level set holds changes that are not in the ROM file
  int32_t offsetsFound = 0;        // the offsets lookup found the ROM's file name
  int32_t saveTestLevelNumber = 1; // preference: write the test level number into the ROM
  int32_t offsetDlgAtStart = 0;    // preference: show the offsets dialog on every load
  int32_t prefsDirty = 0;          // a preference changed during this run
  int32_t testLevelOffset = 0;     // file offset of the loaded ROM's test level number byte
  int32_t lastTestLevel = 1;       // the value the test level number byte is taken to hold
  wxString romPath;                // empty exactly while no ROM is loaded
  wxString emulatorPath;
  wxString prefsFileName = "MirkToller.cfg";
  wxString offsetsFileName = "LevelsOffsets.cfg";
  TileSheet tiles;
  LevelSet levels;                 // meaningful only once a ROM is loaded
  wxString quotedRomPath;          // romPath between double quotes; the emulator gets romPath itself
  int32_t levelDataLength = 0;     // LevStop - LevStrt of the loaded ROM
  int32_t levelDataOffset = 0;     // LevStrt of the loaded ROM
};

wxDECLARE_APP(MirkApp);
