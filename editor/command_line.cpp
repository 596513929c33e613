// MirkToller [ROM]: the one optional argument names a ROM to open once the editor has started.
// MirkToller --version prints the version.
#include <string>
#include <vector>

#include <wx/cmdline.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/rom_saving.h"
#include "core/file_io.h"

void MirkApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);  // the toolkit's standard options
  // Answered by main() before the toolkit starts; listed here for --help.
  parser.AddSwitch("", "version", "print the version and exit");
  parser.AddParam("ROM", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool MirkApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  const bool ok = wxApp::OnCmdLineParsed(parser);
  if (parser.GetParamCount() > 0) {
    // Opened from the event loop, when the main window stands and shows its preferences.
    wxString name = parser.GetParam(0);
    if (name.empty()) name = UnreadableRomArgument();
    const wxString path = wxFileName(name).GetAbsolutePath();
    CallAfter([this, path] { OpenStartRom(path); });
  }
  return ok;
}

namespace {

std::vector<std::string>& RawArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void MirkApp::KeepRawArguments(int argc, char** argv) {
  RawArguments().assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

wxString MirkApp::UnreadableRomArgument() {
  // The last argument that the locale's encoding cannot read: the file-name encoding keeps its
  // bytes, and gives them back when the file is opened.
  wxString name;
  for (const std::string& argument : RawArguments()) {
    if (argument.empty() || argument[0] == '-' || !wxString(argument.c_str(), wxConvLocal).empty()) continue;
    name = wxString(argument.c_str(), *wxConvFileName);
  }
  return name;
}

int MirkApp::OpenStartRom(const wxString& path) {
  FileHandle file;
  std::string fault;
  if (!OpenForReading(FileSystemPath(path), &file, &fault)) {
    ShowError(wxString::Format("Cannot open the ROM \"%s\": %s.", path, wxString::FromUTF8(fault)), frame);
    return 1;
  }
  file.Close();
  return LoadRomFile(path);
}
