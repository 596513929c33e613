/*
 * Writes the open ROM to a file of the user's choice and reports how it went. Run only picks the
 * path; SaveTo does the work and can be called with a path already known. The document performs
 * the save and returns an outcome, which becomes either an error box or the `settled` call and a
 * status text.
 */
#include "editor/rom_save_as.h"

#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/file_selector.h"
#include "editor/file_system_path.h"
#include "editor/main_frame.h"
#include "editor/path_display.h"

namespace {

wxString FailureText(const SaveAsResult& result) {
  switch (result.outcome) {
    case SaveAsResult::Outcome::Saved:
      return wxEmptyString;
    // The one outcome explained with numbers from the result, the size needed against the budget.
    case SaveAsResult::Outcome::TooLarge:
      return wxString::Format("Maps cannot be compressed to a small enough size.\nMaps compress to %d bits.\n"
                              "Maximum is %lld bits.",
                              result.bits, static_cast<long long>(result.budget));
    case SaveAsResult::Outcome::Refused:
      return "The ROM cannot be saved as this file: " + wxString::FromUTF8(result.reason) + ".";
    case SaveAsResult::Outcome::CannotRead:
      return "The open ROM cannot be read again to copy it: " + wxString::FromUTF8(result.reason) + ".";
    case SaveAsResult::Outcome::BeyondEnd:
      return "The level data region or the test level number byte lies beyond the end of the ROM.";
    case SaveAsResult::Outcome::CannotWrite:
      return "Unable to write the new ROM file: " + wxString::FromUTF8(result.reason) + ".";
  }
  // Reached only by an outcome that no case names, since each case returns.
  return wxEmptyString;
}

}  // namespace

int RomSaveAs::Run() {
  // Asked before the selector opens, so no file is chosen in vain; SaveTo asks again because it
  // can be called directly.
  if (!document.IsOpen()) return 1;
  const wxString current = PathFromFileSystem(document.Path());
  const wxString path = SelectFile("Save ROM As", wxFileName(current).GetFullName(),
                                   "NES ROMs (*.nes)|*.nes|All Files|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &frame);
  if (path.empty()) return 1;
  return SaveTo(path);
}

int RomSaveAs::SaveTo(const wxString& path) {
  if (!document.IsOpen()) return 1;
  // Without a `testLevel` function the save gets 0, no test level.
  const SaveAsResult result = document.SaveAs(FileSystemPath(path), testLevel ? testLevel() : 0);
  if (result.outcome != SaveAsResult::Outcome::Saved) {
    wxMessageBox(FailureText(result) + "\n\n\"" + PathForBox(path) + "\" was not written.", "Cannot Save",
                 wxOK | wxICON_ERROR, &frame);
    return 1;
  }
  // Called only after a successful save, so a failed one leaves the caller's path and lists as
  // they were. The function may be empty.
  if (settled) settled(path);
  frame.ShowStatus(wxString::FromUTF8(SavedStatusText(std::string(wxFileName(path).GetFullName().utf8_str()))));
  return 0;
}
