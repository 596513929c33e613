// Saving the levels into the ROM, the bit budget and the question before changes are lost.
#include "editor/rom_saving.h"

#include <vector>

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

int MirkApp::CountBits() { return CountLevelBits(levels); }

void MirkApp::ShowBitCalculation() {
  if (!romLoaded) return;
  const int32_t bits = CountBits();
  wxMessageBox(wxString::Format("Maps compress to %d bits.\nMaximum is %lld bits.", bits,
                                static_cast<long long>(BitBudget(levelDataLength))),
               "Bit Calculation", wxOK | wxICON_INFORMATION, frame);
}

int MirkApp::SaveMaps() {
  if (!romLoaded || !modified) return 0;
  const int64_t budget = BitBudget(levelDataLength);
  const int32_t bits = CountBits();
  if (!StreamFits(bits, levelDataLength)) {
    ShowSizeMessage(bits, budget, frame);
    return 1;
  }

  RomWriter rom;
  if (rom.Open(FileSystemPath(romPath)) != RomWriteError::None) {
    return ReportRomWriteError(RomWriteError::Open, wxString(), frame);
  }
  // The second encoding starts from the set the count left, whose hidden tiles it may have
  // rewritten, so its total is checked again.
  std::vector<uint8_t> bytes;
  const int32_t total = EncodeLevelData(levels, levelDataLength, &bytes);
  if (!StreamFits(total, levelDataLength)) {
    rom.Close();
    ShowSizeMessage(total, budget, frame);
    return 1;
  }
  // Only the stream's own bytes are written; the rest of the region keeps its old contents.
  RomWriteError error = rom.WriteAt(levelDataOffset, bytes.data(), bytes.size());
  const RomWriteError closed = rom.Close();
  if (error == RomWriteError::None) error = closed;
  if (error != RomWriteError::None) {
    return ReportRomWriteError(error, "The level data region", frame);
  }
  modified = 0;
  return 0;
}

int MirkApp::AskSaveChanges() {
  if (!romLoaded || !modified) return 0;
  const int answer = wxMessageBox("Save changes before proceeding?", "Save Changes?",
                                  wxYES_NO | wxCANCEL | wxICON_QUESTION, frame);
  if (answer == wxYES) {
    if (SaveTestLevelNumber(1) != 0) return 1;
    return SaveMaps();
  }
  return answer == wxNO ? 0 : 1;
}
