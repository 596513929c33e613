#pragma once
// Helpers of the tests of saving, the test run and level files.

#include <cstdint>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/filename.h>

#include "editor/main_frame.h"
#include "gui_support.h"

using Bytes = std::vector<uint8_t>;

// The bytes of a file; none for a folder or a missing file.
inline Bytes ReadFileBytes(const wxString& path) { return ReadFileBytes(std::string(path.fn_str())); }

// A menu command or a button of the main window, as the user gives it.
inline void SendCommand(int id) {
  const bool button = id == kIdSave || id == kIdTest || id == kIdLevelDown || id == kIdLevelUp;
  wxCommandEvent event(button ? wxEVT_BUTTON : wxEVT_MENU, id);
  event.SetEventObject(&Frame());
  Frame().GetEventHandler()->ProcessEvent(event);
}

inline wxString PathInTestFolder(const wxString& name) {
  return wxFileName(TestFolder(), name).GetFullPath();
}

// Writes to `path` a ROM whose levels are reset levels, the first five with one lone tile each
// (row 5, column 10), and whose level data region is `regionBytes` long; returns its offsets.
// Reset levels need 3250 bits, 65 a level; each lone tile in an empty row adds 9: 3295 in all.
inline RomOffsets WriteSmallRegionRom(const wxString& path, int32_t regionBytes) {
  static LevelSet levels;
  levels.Reset();
  for (int i = 0; i < 5; ++i) levels.Level(i).cells[5][10] = 1;
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 1);
  RomOffsets offsets = kExpandedOffsets;
  offsets.LevStop = offsets.LevStrt + regionBytes;
  WriteFileBytes(path, MakeRomImage(levels, chr, palette, offsets));
  return offsets;
}
