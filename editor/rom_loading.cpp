// File > Load File: choosing a ROM, settling its offsets and reading it into the editor.
#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "editor/file_selector.h"
#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/offset_dlg.h"
#include "editor/path_display.h"
#include "editor/file_system_path.h"
#include "core/file_io.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"

namespace {

// A file of no known layout is opened only when the user says so (No is the default): read at
// offsets meant for a ROM, a text file shows as levels and a save would write into it.
int AskOpenUnknownFile(const wxString& path, const std::string& misfit) {
  const wxString question = wxString::Format("%s is not an NES ROM of a known layout: %s. Open it anyway?",
                                             wxFileName(path).GetFullName(), wxString::FromUTF8(misfit));
  return wxMessageBox(question, "Open File", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxGetApp().frame) == wxYES
             ? 0
             : 1;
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
  // the toolkit's log. Only a regular file is taken, and opening never waits (a named pipe
  // would wait for a writer for ever).
  FileHandle file;
  std::string fault;
  if (!OpenForReading(FileSystemPath(path), &file, &fault)) {
    wxLogError("Cannot load the ROM '%s': %s.", PathForBox(path), wxString::FromUTF8(fault));
    return 1;
  }

  OffsetDlg dialog(frame, wxID_ANY, "File Offsets");
  const bool known = LoadOffsets(path, dialog.offsets);
  if (!known) {
    // A ROM not seen before starts from the layout its header and size fit; any other file from
    // "Original", once the user has said to open it all the same.
    std::string unread, misfit;
    if (const OffsetPreset* fitting = PresetOfFile(FileSystemPath(path), &unread, &misfit)) {
      dialog.offsets = fitting->offsets;
    } else if (!misfit.empty() && AskOpenUnknownFile(path, misfit) != 0) {
      return 1;
    }
  }
  dialog.SetFileName(wxFileName(path).GetFullName());
  bool showDialog = prefs.offsetDlgAtStart != 0 || !known;
  for (;;) {
    if (showDialog && dialog.ShowModal() != wxID_OK) return 1;
    // Offsets from a hand-edited offsets file, or a level number the dialog kept, may be
    // unusable; they are refused before they are remembered or read with, and the dialog opens
    // on them so that they can be put right (Cancel leaves everything as it was).
    const std::string refusal = CheckOffsets(&dialog.offsets);
    if (refusal.empty()) break;
    ShowError(wxString::FromUTF8(refusal) + "\n\nCorrect the offsets in the File Offsets dialog.", frame);
    showDialog = true;
  }
  if (showDialog) SaveOffsets(path, dialog.offsets);

  // Reading can still fail when the file changed since it was opened; nothing has changed then.
  const int result = OpenRomWithOffsets(path, dialog.offsets, &fault);
  file.Close();
  if (result != 0) {
    ShowRomReadError(path, fault, frame);
  }
  return result;
}
