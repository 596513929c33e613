// MirkToller [ROM]: the one optional argument names a ROM to open once the editor has started.
// MirkToller --version prints the version.
#include <string>

#include <wx/cmdline.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/path_display.h"
#include "editor/raw_arguments.h"
#include "editor/file_system_path.h"
#include "core/file_io.h"

void MirkApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);  // the toolkit's standard options
  // Answered by main() before the toolkit starts; listed here for --help.
  parser.AddSwitch("", "version", "print the version and exit");
  parser.AddParam("ROM", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool MirkApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  const bool ok = wxApp::OnCmdLineParsed(parser);
  // The name comes from the bytes the program was started with: the toolkit may have dropped or
  // misread one that is not text in the locale's encoding.
  const wxString name = RawArguments::RomArgument(parser.GetParamCount() > 0 ? parser.GetParam(0) : wxString());
  if (!name.empty()) {
    // Opened from the event loop, when the main window stands and shows its preferences.
    const wxString path = wxFileName(name).GetAbsolutePath();
    CallAfter([this, path] { OpenStartRom(path); });
  }
  return ok;
}

int MirkApp::OpenStartRom(const wxString& path) {
  FileHandle file;
  std::string fault;
  if (!OpenForReading(FileSystemPath(path), &file, &fault)) {
    ShowError(wxString::Format("Cannot open the ROM \"%s\": %s.", PathForBox(path), wxString::FromUTF8(fault)),
              frame);
    return 1;
  }
  file.Close();
  return LoadRomFile(path);
}
