/*
 * Picks the folder for the configuration files by taking the first that fits: the override, the
 * executable's own folder if it is writable, then a folder under the user's configuration
 * directory.
 */
#include "app/config_folder.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

wxString& Override() {
  static wxString folder;
  return folder;
}

wxString UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  wxString base;
  // A relative or empty value counts as unset, so XDG_CONFIG_HOME=conf still gives
  // ~/.config/mirktoller.
  if (xdg != nullptr && xdg[0] == '/') {
    base = wxString::FromUTF8(xdg);
  } else {
    base = wxGetHomeDir() + "/.config";
  }
  const wxString folder = base + "/mirktoller";
  if (!wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  return folder;
}

}  // namespace

wxString ConfigFolder() {
  if (!Override().empty()) return Override();
  const wxString executableFolder =
      wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
  if (wxFileName::IsDirWritable(executableFolder)) return executableFolder;
  return UserConfigFolder();
}

void OverrideConfigFolder(const wxString& folder) { Override() = folder; }
