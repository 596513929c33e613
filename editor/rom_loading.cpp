// File > Load File: choosing a ROM, settling its offsets and reading it into the editor.
#include <string>

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "editor/file_selector.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/offset_dlg.h"
#include "rom/rom_offsets.h"

namespace {

void ShowError(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, "Error", wxOK | wxICON_ERROR, parent);
}

}  // namespace

int MirkApp::LoadRom() {
  const wxString path = SelectFile("Select a ROM to open", wxEmptyString,
                                   "NES ROMs (*.nes)|*.nes|All Files|*", wxFD_FILE_MUST_EXIST,
                                   frame);
  if (path.empty()) return 1;
  return LoadRomFile(path);
}

int MirkApp::LoadRomFile(const wxString& path) {
  // The question comes after the choice, also when the same ROM is chosen again.
  if (AskSaveChanges() != 0) return 1;

  // The file stays open while the offsets are settled; a failure to open it is told through
  // the toolkit's log. A folder opens on this system but cannot be read.
  if (wxFileName::DirExists(path)) {
    wxLogError("Cannot open file '%s': it is a folder.", path);
    return 1;
  }
  wxFile file;
  if (!file.Open(path, wxFile::read)) return 1;

  OffsetDlg dialog(frame, wxID_ANY, "File Offsets");
  offsetsFound = 0;
  LoadOffsets(path, dialog.offsets);
  const bool showDialog = prefs.offsetDlgAtStart != 0 || offsetsFound == 0;
  if (showDialog && dialog.ShowModal() != wxID_OK) return 1;

  // Offsets from a hand-edited offsets file, or a level number the dialog kept, may be unusable;
  // they are refused before they are remembered or read with.
  const std::string refusal = CheckOffsets(&dialog.offsets);
  if (!refusal.empty()) {
    ShowError(wxString::FromUTF8(refusal), frame);
    return 1;
  }
  if (showDialog) SaveOffsets(path, dialog.offsets);

  // Reading can still fail when the file changed since it was opened; nothing has changed then.
  const int result = OpenRomWithOffsets(path, dialog.offsets);
  file.Close();
  if (result != 0) ShowError(wxString::Format("Cannot read the ROM \"%s\".", path), frame);
  return result;
}
