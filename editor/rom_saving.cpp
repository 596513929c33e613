// Saving the levels into the ROM, the bit budget and the question before changes are lost.
#include "editor/rom_saving.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "document/status_texts.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"

int ReportSaveFailure(const SaveOutcome& outcome, wxWindow* parent) {
  wxString text = wxString::FromUTF8(DescribeSave(outcome).dialog);
  // A ROM that cannot be opened for writing (read-only, say) can still be saved elsewhere.
  if (outcome.status == SaveStatus::CannotOpen) text += "\n\n" + wxString(kSaveAsHint);
  wxMessageBox(text, "Cannot Save", wxOK | wxICON_ERROR, parent);
  return 1;
}

namespace {

// Levels too large are also told on the status line, by how many bits.
int ReportLevelsNotSaved(const SaveOutcome& outcome, MirkFrame* frame) {
  if (outcome.status == SaveStatus::TooLarge) {
    frame->ShowStatus(wxString::FromUTF8(OverBudgetStatusText(outcome.bits - outcome.budget)));
  }
  return ReportSaveFailure(outcome, frame);
}

// The ROM's lock from BeginSave to the end of the scope.
class SaveUnderLock {
 public:
  explicit SaveUnderLock(LevelDocument& document_) : document(document_) {}
  SaveUnderLock(const SaveUnderLock&) = delete;
  SaveUnderLock& operator=(const SaveUnderLock&) = delete;
  ~SaveUnderLock() { document.EndSave(); }
  SaveOutcome Begin() { return document.BeginSave(); }

 private:
  LevelDocument& document;
};

}  // namespace

void MirkApp::ShowBitCalculation() {
  if (!IsRomLoaded()) return;
  const int32_t bits = document.CountBits();
  wxMessageBox(wxString::Format("Maps compress to %d bits.\nMaximum is %lld bits.", bits,
                                static_cast<long long>(BitBudget(document.LevelDataLength()))),
               "Bit Calculation", wxOK | wxICON_INFORMATION, frame);
}

int MirkApp::SaveMaps() {
  const SaveOutcome outcome = document.SaveLevels();
  if (outcome.Saved()) {
    frame->ShowStatus(wxString::FromUTF8(SavedStatusText(std::string(wxFileName(RomPath()).GetFullName().utf8_str()))));
  }
  return outcome.Failed() ? ReportLevelsNotSaved(outcome, frame) : 0;
}

int MirkApp::SaveRom(int testLevel) {
  const bool writes = document.IsModified() || (prefs.saveTestLevelNumber && testLevel != document.LastTestLevel());
  if (!IsRomLoaded() || !writes) return 0;
  // A save that cannot happen leaves the file as it was: not even the test level number byte.
  const SaveOutcome fits = document.CheckLevelsFit();
  if (fits.Failed()) return ReportLevelsNotSaved(fits, frame);
  // Another program may write the ROM while the lock is awaited: the question is asked once it
  // is held.
  SaveUnderLock lock(document);
  const SaveOutcome locked = lock.Begin();
  if (locked.Failed()) return ReportSaveFailure(locked, frame);
  if (romWatch->ConfirmSaveOverChanged() != 0) return 1;
  if (SaveTestLevelNumber(testLevel) != 0) return 1;
  return SaveMaps();
}

int MirkApp::AskSaveChanges() {
  if (!IsRomLoaded() || !document.IsModified()) return 0;
  const int answer = wxMessageBox("Save changes before proceeding?", "Save Changes?",
                                  wxYES_NO | wxCANCEL | wxICON_QUESTION, frame);
  if (answer == wxYES) return SaveRom(1);
  return answer == wxNO ? 0 : 1;
}
