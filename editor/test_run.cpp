// The test run: the test level number byte, the emulator choice and starting the emulator.
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "editor/file_selector.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/rom_saving.h"

int MirkApp::SaveTestLevelNumber(int number) {
  if (!IsRomLoaded() || !prefs.saveTestLevelNumber) return 0;
  const RomWriteError error = document.WriteTestLevelNumber(number);
  if (error != RomWriteError::None) {
    return ReportRomWriteError(error, "The test level number byte", frame);
  }
  return 0;
}

void MirkApp::SelectEmulator() {
  const wxString path =
      SelectFile("Select a NES Emulator", wxEmptyString, "All Files|*", wxFD_FILE_MUST_EXIST, frame);
  if (path.empty()) return;
  prefs.SetEmulatorPath(path);
  if (IsRomLoaded()) frame->EnableTest();
}

// The emulator gets the ROM's path itself as its one argument: no shell and no command line
// stand between them, so the path needs no quotes.
void MirkApp::RunEmulator() { RunProgram(RomPath(), prefs.emulatorPath); }

void MirkApp::RunProgram(const wxString& romFile, const wxString& program) {
  // The toolkit reaps the process when it ends; a program that cannot be started is not
  // reported, not even through the toolkit's log.
  wxLogNull quiet;
  wxWCharBuffer programArg = program.wc_str(), romArg = romFile.wc_str();
  wchar_t* argv[] = {programArg.data(), romArg.data(), nullptr};
  wxExecute(argv, wxEXEC_ASYNC);
}
