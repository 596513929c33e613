// Saving the levels into the ROM, the bit budget and the question before changes are lost.
#include "editor/rom_saving.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "document/status_texts.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"

int ReportSaveFailure(const SaveResult& result, wxWindow* parent) {
  wxString text = wxString::FromUTF8(DescribeSave(result.write).dialog);
  // A ROM that cannot be opened for writing (read-only, say) can still be saved elsewhere.
  if (result.write.status == SaveStatus::CannotOpen) text += "\n\n" + wxString(kSaveAsHint);
  wxMessageBox(text, "Cannot Save", wxOK | wxICON_ERROR, parent);
  return 1;
}

void MirkApp::ShowBitCalculation() {
  if (!IsRomLoaded()) return;
  const int32_t bits = document.CountBits();
  wxMessageBox(wxString::Format("Maps compress to %d bits.\nMaximum is %lld bits.", bits,
                                static_cast<long long>(BitBudget(document.LevelDataLength()))),
               "Bit Calculation", wxOK | wxICON_INFORMATION, frame);
}

int MirkApp::SaveMaps() {
  const SaveResult result = document.SaveLevels();
  switch (result.outcome) {
    case SaveResult::Outcome::NothingToSave:
      return 0;
    case SaveResult::Outcome::Saved:
      frame->ShowStatus(wxString::FromUTF8(SavedStatusText(std::string(wxFileName(RomPath()).GetFullName().utf8_str()))));
      return 0;
    case SaveResult::Outcome::TooLarge:
      frame->ShowStatus(wxString::FromUTF8(OverBudgetStatusText(result.bits - result.budget)));
      break;
    case SaveResult::Outcome::WriteFailed:
    case SaveResult::Outcome::Refused:
      break;
  }
  return ReportSaveFailure(result, frame);
}

int MirkApp::SaveRom(int testLevel) {
  const bool writes = document.IsModified() || (prefs.saveTestLevelNumber && testLevel != document.LastTestLevel());
  if (writes && romWatch->ConfirmSaveOverChanged() != 0) return 1;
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
