/*
 * Passes changes of the stored list on to the submenu through `showList`, and checks a chosen
 * entry before it is loaded. The list lives in the preferences, so each change here is followed by
 * Show.
 */
#include "editor/recent_files.h"

#include <string>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/file_io.h"
#include "editor/file_system_path.h"
#include "editor/path_display.h"
#include "editor/preferences.h"

void RecentFiles::Show() { showList(prefs.recentFiles); }

void RecentFiles::Add(const wxString& path) {
  prefs.AddRecentFile(path);
  Show();
}

wxString RecentFiles::PathToLoad(std::size_t index) {
  if (index >= prefs.recentFiles.size()) return wxString();
  // A copy, not a reference: removing the entry below changes the vector it comes from.
  const wxString path = prefs.recentFiles[index];
  // A folder, a pipe or a device in the ROM's place is named as what it is.
  const std::string notAFile = NotARegularFile(FileSystemPath(path));
  if (notAFile.empty() && wxFileName::FileExists(path)) return path;
  const wxString problem = notAFile.empty() ? wxString("cannot be found")
                                            : "cannot be opened: " + wxString::FromUTF8(notAFile);
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" %s.\nRemove it from the recent files?", PathForBox(path), problem),
      "Recent Files", wxYES_NO | wxICON_QUESTION, &parent);
  if (answer == wxYES) {
    prefs.RemoveRecentFile(path);
    Show();
  }
  // Nothing is loaded whichever way the question was answered.
  return wxString();
}
