/*
 * Words the editor's failures and shows them: the specific functions build one sentence or block
 * of text and pass it to ShowError, which opens the box.
 */
#include "editor/error_boxes.h"

#include <wx/msgdlg.h>

#include "editor/path_display.h"

void ShowError(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, "Error", wxOK | wxICON_ERROR, parent);
}

void ShowEmulatorStartError(const wxString& program, const wxString& reason, wxWindow* parent) {
  ShowError(wxString::Format("Cannot start the emulator \"%s\": %s.", PathForBox(program), reason), parent);
}

void ShowFileError(const char* message, const wxString& path, const std::string& fault, wxWindow* parent) {
  // The final full stop is added here, so `fault` should come without one.
  ShowError(wxString(message) + "\n\n\"" + PathForBox(path) + "\": " + wxString::FromUTF8(fault) + ".", parent);
}

void ShowRomReadError(const wxString& path, const std::string& fault, wxWindow* parent) {
  ShowError(wxString::Format("Cannot read the ROM \"%s\": %s.", PathForBox(path), wxString::FromUTF8(fault)),
            parent);
}
