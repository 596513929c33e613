// MirkToller [ROM]: the one optional argument names a ROM to open once the editor has started.
#include <wx/cmdline.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "editor/main_frame.h"
#include "editor/mirk_app.h"

void MirkApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);  // the toolkit's standard options
  parser.AddParam("ROM", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool MirkApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  const bool ok = wxApp::OnCmdLineParsed(parser);
  if (parser.GetParamCount() > 0) {
    // Opened from the event loop, when the main window stands and shows its preferences.
    const wxString path = wxFileName(parser.GetParam(0)).GetAbsolutePath();
    CallAfter([this, path] { OpenStartRom(path); });
  }
  return ok;
}

int MirkApp::OpenStartRom(const wxString& path) {
  bool readable = !wxFileName::DirExists(path);
  if (readable) {
    wxLogNull quiet;  // told below in the editor's own words
    wxFile file;
    readable = file.Open(path, wxFile::read);
  }
  if (!readable) {
    wxMessageBox(wxString::Format("Cannot open the ROM \"%s\".", path), "Error",
                 wxOK | wxICON_ERROR, frame);
    return 1;
  }
  return LoadRomFile(path);
}
