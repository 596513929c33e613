#pragma once

#include <cstddef>

#include <wx/string.h>

class MirkFrame;
struct Preferences;

// File > Recent Files: the ROMs last loaded, kept in the preferences and listed in the main
// window's submenu, the latest first.
class RecentFiles {
 public:
  RecentFiles(Preferences& prefs_, MirkFrame& frame_) : prefs(prefs_), frame(frame_) {}

  // Lists the recent files in the submenu.
  void Show();
  // Puts `path` first in the list and the submenu.
  void Add(const wxString& path);
  // The recent file `index` (0 the latest) to load, or an empty string when there is none to
  // load: one that no longer exists, or is no regular file, is offered for removal from the list.
  wxString PathToLoad(std::size_t index);

 private:
  Preferences& prefs;
  MirkFrame& frame;
};
