#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/string.h>

#include "document/level_document.h"
#include "editor/emulator_bridge.h"
#include "editor/preferences.h"
#include "editor/recent_files.h"
#include "editor/rom_backups.h"
#include "editor/rom_save_as.h"
#include "editor/rom_watch.h"
#include "editor/tile_sheet.h"
#include "rom/rom_offsets.h"

class MirkFrame;

// The editor's application object: the app-wide services (preferences, the offsets store, the
// tile sheet) and the document of the open ROM, which it owns for its whole life, and the
// operations the editor is known by. It owns the features that span or outlive the windows, each
// a small object it hands out by reference: the emulator bridge and the backups for its whole
// life, the recent files and the watch on the ROM on disk made with the main window, which they
// reach only through the callbacks they are given. The windows get the document and the tile
// sheet by reference; their commands reach the operations and the features through wxGetApp().
// It reaches the windows only through MirkFrame's operations.
//
// Operations that can fail or be cancelled return 0 when the work was done (or there was nothing
// to do) and 1 when it failed or the user cancelled; failures are told in message boxes.
class MirkApp : public wxApp {
 public:
  MirkApp();
  ~MirkApp() override;
  bool OnInit() override;

  // What OnInit does after the toolkit's own start-up: creates and shows the main window, reads
  // the preferences and shows them in the Options menu.
  void StartEditor();
  // Back to the state at construction: no ROM, no history, default preferences. The tests
  // start every editor from here.
  void ResetState();
  // SIGTERM or SIGINT: the emulator bridge's folder is removed, then the program ends by the signal.
  static void EndBySignal(int endSignal);

  // --- The document, preferences and accessors for the views (mirk_app.cpp) ---
  LevelDocument& Document() { return document; }
  Preferences& Prefs() { return prefs; }
  EmulatorBridge& Bridge() { return emulatorBridge; }
  TileSheet& Tiles() { return tiles; }
  // File > Recent Files; made with the main window by StartEditor.
  RecentFiles& Recent() { return *recentFiles; }
  // The ROM changed on disk or gone; made with the main window by StartEditor.
  RomWatch& Watch() { return *romWatch; }
  // File > Save As; made with the main window by StartEditor.
  RomSaveAs& SaveAs() { return *romSaveAs; }
  bool IsRomLoaded() const { return document.IsOpen(); }
  // The loaded ROM's path as the user sees it; empty while no ROM is loaded.
  wxString RomPath() const;
  void SetCurrentTile(int kind);

  wxString ConfigFilePath(const wxString& name) const;
  void LoadPrefs();
  void SavePrefs();
  void ShowAbout();

  // The load steps that follow settled offsets: reads the palette, CHR and level data regions of
  // the file at `path`, builds the tile sheet, decodes the levels and tells the main window.
  // 0 on success, 1 when the file cannot be read (nothing changed; *error, when given, says why).
  int OpenRomWithOffsets(const wxString& path, const RomOffsets& offsets, std::string* error = nullptr);

  // --- ROM offsets store (offsets_store.cpp keeps the file; these use it) ---
  // False when the store does not know the ROM's file name (`offsets` then stays as it was).
  bool LoadOffsets(const wxString& romPath, RomOffsets& offsets);
  void SaveOffsets(const wxString& romPath, const RomOffsets& offsets);

  // --- ROM loading (rom_loading.cpp) ---
  int LoadRom();
  int LoadRomFile(const wxString& path);  // LoadRom once the file is chosen: also a dropped or recent file

  // --- MirkToller [ROM]: the ROM named on the command line (command_line.cpp) ---
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  int OpenStartRom(const wxString& path);  // reports a path it cannot open

  // --- ROM saving and bit budget (rom_saving.cpp) ---
  int AskSaveChanges();
  int SaveMaps();
  // Every save: levels too large for their region are refused before anything is written; then,
  // under the ROM's lock, the question whether to save over another program's change, the test
  // level number byte (`testLevel`, 1 for an ordinary save) and, only when that write did not
  // fail, the levels. The Save command, the Yes of the save question and the Test command all
  // save this way.
  int SaveRom(int testLevel);
  void ShowBitCalculation();

  // --- Test run (emulator_start.cpp) ---
  int SaveTestLevelNumber(int number);
  void SelectEmulator();
  // An emulator that cannot be started is reported ("Error"). With Reuse Running Emulator on,
  // fceux goes through the emulator bridge: a running one loads the ROM anew.
  void RunEmulator();

  // --- Exported level files (level_files.cpp) ---
  wxString LevelFileName(int index) const;
  int ImportLevel(bool batch, int index);
  int ExportLevel(bool batch, int index);

  MirkFrame* frame = nullptr;  // the main window; the toolkit destroys it

 private:
  LevelDocument document;
  Preferences prefs;
  RomBackups romBackups{prefs, document};  // the document's check before every write into the ROM
  EmulatorBridge emulatorBridge;  // the fceux that Test reuses
  TileSheet tiles;
  std::unique_ptr<RecentFiles> recentFiles;
  std::unique_ptr<RomWatch> romWatch;
  std::unique_ptr<RomSaveAs> romSaveAs;
  wxString prefsFileName = "MirkToller.cfg";
  wxString offsetsFileName = "LevelsOffsets.cfg";
};

wxDECLARE_APP(MirkApp);
