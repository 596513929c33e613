#include "editor/rom_watch.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/file_stamp.h"
#include "document/level_document.h"
#include "editor/error_boxes.h"
#include "editor/file_system_path.h"
#include "editor/path_display.h"
#include "editor/rom_saving.h"

namespace {

const char kCaption[] = "ROM Changed";

}  // namespace

void RomWatch::CheckOnDisk() {
  // Unsaved changes are not given up for a reload: the next save asks instead. A ROM that is
  // gone cannot be reloaded; the next save tells why it cannot write.
  if (asking || !document.IsOpen() || document.IsModified()) return;
  const wxString path = PathFromFileSystem(document.Path());
  if (!wxFileName::FileExists(path) || !document.ChangedOnDisk()) return;
  asking = true;
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" was changed by another program.\nReload it?", PathForBox(path)),
      kCaption, wxYES_NO | wxICON_QUESTION | wxCENTRE, window.parent);
  asking = false;
  if (answer != wxYES) {
    document.AcceptDiskState();  // the levels shown stay; not asked again about this change
    return;
  }
  const int shown = window.shownLevel();
  std::string fault;
  if (window.open(path, document.Offsets(), &fault) != 0) {
    ShowRomReadError(path, fault, window.parent);
    return;
  }
  window.showLevel(shown);
}

int RomWatch::ConfirmSaveOverChanged() {
  if (!document.IsOpen()) return 0;
  const wxString path = PathFromFileSystem(document.Path());
  // Deleted or moved: there is nothing to save over, and nothing to blame on the file.
  if (StampFile(document.Path(), {}).kind == FileStamp::Kind::Missing) {
    wxMessageBox(wxString::Format("The ROM \"%s\" is gone: it was deleted or moved since it was loaded, "
                                  "and nothing was saved.\n\nThe levels are still in the editor. %s With "
                                  "the ROM back in its place, Save writes them into it.",
                                  PathForBox(path), kSaveAsHint),
                 "Cannot Save", wxOK | wxICON_ERROR, window.parent);
    return 1;
  }
  if (!document.ChangedOnDisk()) return 0;
  asking = true;
  const int answer = wxMessageBox(
      wxString::Format("The ROM \"%s\" was changed by another program since it was loaded or "
                       "saved.\nSave over it?",
                       PathForBox(path)),
      kCaption, wxYES_NO | wxICON_WARNING | wxCENTRE, window.parent);
  asking = false;
  if (answer != wxYES) return 1;
  document.AcceptDiskState();
  return 0;
}
