// Saving the levels into the ROM, the bit budget and the question before changes are lost.
#include "editor/rom_saving.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include "editor/main_frame.h"
#include "editor/mirk_app.h"

namespace {

const char kCannotSave[] = "Cannot Save";

void ShowSizeMessage(int32_t bits, int64_t budget, wxWindow* parent) {
  wxMessageBox(wxString::Format("Maps cannot be compressed to a small enough size.\n"
                                "Maps compress to %d bits.\nMaximum is %lld bits.",
                                bits, static_cast<long long>(budget)),
               kCannotSave, wxOK | wxICON_ERROR, parent);
}

}  // namespace

std::string FileSystemPath(const wxString& path) {
  const wxCharBuffer name = path.fn_str();
  return name.data() ? std::string(name.data()) : std::string();
}

int ReportRomWriteError(RomWriteError error, const wxString& region, wxWindow* parent) {
  wxString text;
  switch (error) {
    case RomWriteError::None:
      return 0;
    case RomWriteError::Open:
      text = "Unable to open ROM for writing.\nMake sure ROM is not marked as read-only.";
      break;
    case RomWriteError::BeyondEnd:
      text = region + " lies beyond the end of the ROM file.\nThe ROM file was not changed.";
      break;
    case RomWriteError::Write:
      text = "Unable to write to ROM.";
      break;
  }
  wxMessageBox(text, kCannotSave, wxOK | wxICON_ERROR, parent);
  return 1;
}

int ReportSaveFailure(const SaveResult& result, const wxString& region, wxWindow* parent) {
  if (result.outcome == SaveResult::Outcome::Refused) {
    wxMessageBox(wxString::FromUTF8(result.reason) + "\nThe ROM file was not changed.", kCannotSave,
                 wxOK | wxICON_ERROR, parent);
    return 1;
  }
  return ReportRomWriteError(result.error, region, parent);
}

int MirkApp::CountBits() { return document.CountBits(); }

void MirkApp::ShowBitCalculation() {
  if (!IsRomLoaded()) return;
  const int32_t bits = CountBits();
  wxMessageBox(wxString::Format("Maps compress to %d bits.\nMaximum is %lld bits.", bits,
                                static_cast<long long>(BitBudget(document.LevelDataLength()))),
               "Bit Calculation", wxOK | wxICON_INFORMATION, frame);
}

int MirkApp::SaveMaps() {
  const SaveResult result = document.SaveLevels();
  switch (result.outcome) {
    case SaveResult::Outcome::NothingToSave:
    case SaveResult::Outcome::Saved:
      return 0;
    case SaveResult::Outcome::TooLarge:
      ShowSizeMessage(result.bits, result.budget, frame);
      return 1;
    case SaveResult::Outcome::WriteFailed:
    case SaveResult::Outcome::Refused:
      break;
  }
  return ReportSaveFailure(result, "The level data region", frame);
}

int MirkApp::SaveRom(int testLevel) {
  const bool writes = document.IsModified() || (prefs.saveTestLevelNumber && testLevel != document.LastTestLevel());
  if (writes && ConfirmSaveOverChangedRom() != 0) return 1;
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

void MirkApp::SetKeepBackups(int on) { prefs.SetKeepBackups(on); }

bool MirkApp::BackUpBeforeRomWrite(const std::string& path, std::string* reason) {
  if (!prefs.keepBackups) return true;
  std::string error, warning;
  if (!backups.BeforeWrite(path, &error, &warning)) {
    *reason = "Unable to back up the ROM before writing to it:\n" + error + ".";
    return false;
  }
  // The backup was made; old ones that stay behind are worth a word, not a refused save.
  if (!warning.empty()) wxLogWarning("%s", wxString::FromUTF8(warning));
  return true;
}
