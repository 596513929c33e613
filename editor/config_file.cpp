#include "editor/config_file.h"

#include <sys/stat.h>

#include <cstdlib>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

wxString& Override() {
  static wxString folder;
  return folder;
}

}  // namespace

wxString ChooseConfigFolder(const wxString& executableFolder, bool executableFolderWritable,
                            const char* xdgConfigHome, const wxString& home) {
  // A program in a bin folder is an installed one (/usr/bin, /usr/local/bin, ~/.local/bin): its
  // settings belong to the user even where that folder happens to be writable, as for root.
  const wxArrayString folders = wxFileName::DirName(executableFolder).GetDirs();
  const bool installed = !folders.empty() && folders.Last() == "bin";
  if (executableFolderWritable && !installed) return executableFolder;
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  const wxString base = xdgConfigHome != nullptr && xdgConfigHome[0] == '/'
                            ? wxString::FromUTF8(xdgConfigHome)
                            : home + "/.config";
  return base + "/mirktoller";
}

wxString ConfigFolder() {
  if (!Override().empty()) return Override();
  const wxString executableFolder =
      wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
  const bool writable = wxFileName::IsDirWritable(executableFolder);
  const wxString folder =
      ChooseConfigFolder(executableFolder, writable, std::getenv("XDG_CONFIG_HOME"), wxGetHomeDir());
  if (folder != executableFolder && !wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  return folder;
}

void OverrideConfigFolder(const wxString& folder) { Override() = folder; }

bool ConfigFileUsable(const wxString& path) {
  struct stat info;
  const wxCharBuffer name = path.fn_str();
  if (name.data() == nullptr || ::stat(name.data(), &info) != 0) return true;  // a new file
  if (!S_ISREG(info.st_mode)) {
    wxLogError("The configuration file '%s' is not a regular file; it is not used.", path);
    return false;
  }
  if (info.st_size > kLargestConfigFile) {
    wxLogError("The configuration file '%s' is larger than %lld bytes, far larger than any the "
               "editor writes; it is left as it is and not used.",
               path, kLargestConfigFile);
    return false;
  }
  return true;
}
