#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

// The editor's preferences, kept in MirkToller.cfg under the keys 0_SaveTstLvlNumb, 0_OffsetDlg,
// 0_Emu, 0_KeepBackups, 0_ReuseEmu, 0_Recent1 to 0_Recent8 and the View menu's 0_Zoom, 0_Grid and
// 0_HiddenTiles (written only while they differ from their default, which their absence means). Only the file's reading and writing is
// here; the application decides where it lies.
struct Preferences {
  static constexpr std::size_t kMaxRecentFiles = 8;

  int32_t saveTestLevelNumber = 1;  // write the test level number into the ROM
  int32_t offsetDlgAtStart = 0;     // show the offsets dialog on every load
  wxString emulatorPath;            // empty until one is chosen
  int32_t keepBackups = 1;          // back a ROM up before the first write of a run into it
  int32_t reuseEmulator = 1;        // Test loads the ROM into the fceux it started before
  std::vector<wxString> recentFiles;  // the ROMs last opened, the latest first
  int32_t zoom = 1;                 // the scale of the map view and the tile views, 1 to 4
  int32_t showGrid = 0;             // lines between the map view's cells
  int32_t showHiddenTiles = 0;      // sprites seen through over the tiles under them
  int32_t dirty = 0;                // a preference changed during this run; never cleared

  // Reads the file when it exists. An absent key, or a flag without a leading decimal number,
  // leaves its field as it is. Not dirty afterwards.
  void Load(const wxString& path);
  // Writes both flags, when known the emulator path, the backups and reuse flags and the recent
  // files, but
  // only once a preference changed; any other keys of the file stay.
  void Save(const wxString& path) const;

  void SetSaveTestLevelNumber(int on);
  void SetOffsetDlgAtStart(int on);
  void SetEmulatorPath(const wxString& path);
  void SetKeepBackups(int on);
  void SetReuseEmulator(int on);
  void SetZoom(int value);
  void SetShowGrid(int on);
  void SetShowHiddenTiles(int on);
  // Puts `path` first among the recent files (once), dropping the oldest beyond eight.
  void AddRecentFile(const wxString& path);
  void RemoveRecentFile(const wxString& path);
};
