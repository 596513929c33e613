// The test run: the test level number byte, the emulator choice and starting the emulator.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <wx/filedlg.h>

#include "editor/error_boxes.h"
#include "editor/file_selector.h"
#include "editor/file_system_path.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/path_display.h"
#include "editor/rom_saving.h"

int MirkApp::SaveTestLevelNumber(int number) {
  if (!IsRomLoaded() || !prefs.saveTestLevelNumber) return 0;
  const SaveOutcome outcome = document.WriteTestLevelNumber(number);
  return outcome.Failed() ? ReportSaveFailure(outcome, frame) : 0;
}

void MirkApp::SelectEmulator() {
  const wxString path =
      SelectFile("Select a NES Emulator", wxEmptyString, "All Files|*", wxFD_FILE_MUST_EXIST, frame);
  if (path.empty()) return;
  prefs.SetEmulatorPath(path);
  if (IsRomLoaded()) frame->EnableTest();
}

namespace {

// Why `program` cannot be started, or an empty string when it looks like a program. The
// toolkit's own start tells a failure only on standard error, where no user looks.
wxString WhyNotAProgram(const std::string& program) {
  struct stat info;
  if (::stat(program.c_str(), &info) != 0) return wxString::FromUTF8(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return "it is not a program file";
  if (::access(program.c_str(), X_OK) != 0) {
    return "it may not be run (" + wxString::FromUTF8(std::strerror(errno)) + ")";
  }
  return wxString();
}

}  // namespace

// The emulator gets the ROM's path itself as its one argument: no shell and no command line
// stand between them, so the path needs no quotes. The levels are saved by then, whatever
// happens here.
void MirkApp::RunEmulator() {
  wxString reason = WhyNotAProgram(FileSystemPath(prefs.emulatorPath));
  if (reason.empty() && prefs.reuseEmulator != 0 && EmulatorBridge::IsFceux(prefs.emulatorPath)) {
    emulatorBridge.Run(prefs.emulatorPath, RomPath(), frame->CurrentLevel() + 1);  // reports itself
    return;
  }
  if (reason.empty() && !EmulatorBridge::StartProgram(RomPath(), prefs.emulatorPath)) {
    reason = "the system could not start it";
  }
  if (reason.empty()) return;
  ShowEmulatorStartError(prefs.emulatorPath, reason, frame);
}
