// The ROM changed on disk by another program since the editor loaded or saved it.
#include <string>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/file_stamp.h"
#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/path_display.h"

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
      wxString::Format("The ROM \"%s\" was changed by another program.\nReload it?", PathForBox(RomPath())),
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
  if (!IsRomLoaded()) return 0;
  // Deleted or moved: there is nothing to save over, and nothing to blame on the file.
  if (StampFile(document.Path(), {}).kind == FileStamp::Kind::Missing) {
    wxMessageBox(wxString::Format("The ROM \"%s\" is gone: it was deleted or moved since it was loaded, "
                                  "and nothing was saved.\n\nThe levels are still in the editor. Export "
                                  "All Levels keeps them as level files; with the ROM back in its "
                                  "place, Save writes them into it.",
                                  PathForBox(RomPath())),
                 "Cannot Save", wxOK | wxICON_ERROR, frame);
    return 1;
  }
  if (!document.ChangedOnDisk()) return 0;
  askingAboutDisk = true;
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" was changed by another program since it was loaded or "
                       "saved.\nSave over it?",
                       PathForBox(RomPath())),
      kCaption, wxYES_NO | wxICON_WARNING, frame);
  askingAboutDisk = false;
  if (answer != wxYES) return 1;
  document.AcceptDiskState();
  return 0;
}
