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
