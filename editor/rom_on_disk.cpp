// The ROM changed on disk by another program since the editor loaded or saved it.
#include <string>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"

namespace {

const char kCaption[] = "ROM Changed";

}  // namespace

void MirkApp::CheckRomOnDisk() {
  // Unsaved changes are not given up for a reload: the next save asks instead. A ROM that is
  // gone cannot be reloaded; the next save tells why it cannot write.
  if (askingAboutDisk || !IsRomLoaded() || document.IsModified()) return;
  if (!wxFileName::FileExists(RomPath()) || !document.ChangedOnDisk()) return;
  askingAboutDisk = true;
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" was changed by another program.\nReload it?", RomPath()),
      kCaption, wxYES_NO | wxICON_QUESTION, frame);
  askingAboutDisk = false;
  if (answer != wxYES) {
    document.AcceptDiskState();  // the levels shown stay; not asked again about this change
    return;
  }
  const int shown = frame->CurrentLevel();
  const wxString path = RomPath();
  std::string fault;
  if (OpenRomWithOffsets(path, document.Offsets(), &fault) != 0) {
    ShowRomReadError(path, fault, frame);
    return;
  }
  frame->SetLevel(shown, true);
}

int MirkApp::ConfirmSaveOverChangedRom() {
  if (!IsRomLoaded() || !document.ChangedOnDisk()) return 0;
  askingAboutDisk = true;
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" was changed by another program since it was loaded or "
                       "saved.\nSave over it?",
                       RomPath()),
      kCaption, wxYES_NO | wxICON_WARNING, frame);
  askingAboutDisk = false;
  if (answer != wxYES) return 1;
  document.AcceptDiskState();
  return 0;
}
