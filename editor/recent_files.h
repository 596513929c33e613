#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <wx/string.h>

class wxWindow;
struct Preferences;

// File > Recent Files: the ROMs last loaded, kept in the preferences and listed in the main
// window's submenu, the latest first.
class RecentFiles {
 public:
  // Lists the paths in the submenu, the latest first.
  using ShowList = std::function<void(const std::vector<wxString>& paths)>;

  // The question about a file that is gone has `parent` as its parent.
  RecentFiles(Preferences& prefs_, wxWindow& parent_, ShowList showList_)
      : prefs(prefs_), parent(parent_), showList(std::move(showList_)) {}

  // Lists the recent files in the submenu.
  void Show();
  // Puts `path` first in the list and the submenu.
  void Add(const wxString& path);
  // The recent file `index` (0 the latest) to load, or an empty string when there is none to
  // load: one that no longer exists, or is no regular file, is offered for removal from the list.
  wxString PathToLoad(std::size_t index);

 private:
  Preferences& prefs;
  wxWindow& parent;
  ShowList showList;
};
