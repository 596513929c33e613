// The time from Test to the level shown in fceux: a new fceux for the first Test, then the same
// one for each later Test through the emulator bridge (Options > Reuse Running Emulator). Goal for
// a reused fceux: under one second. Run it on a display, for example:
//   xvfb-run -a build/bench/emulator_reuse_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/init.h>
#include <wx/utils.h>

#include "demo/demo_rom.h"
#include "editor/config_file.h"
#include "editor/emulator_bridge.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "fceux_run.h"
#include "tests/support/files.h"
#include "watched_fceux.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGiveUpSeconds = 60;

// Test on `level` (1 to 50); the seconds until fceux shows it, or a negative number.
double TimeTest(MirkApp& app, const WatchedFceux& fceux, int level) {
  app.frame->SetLevel(level - 1, false);
  const auto start = Clock::now();
  wxCommandEvent event(wxEVT_BUTTON, kIdTest);
  event.SetEventObject(app.frame);
  app.frame->GetEventHandler()->ProcessEvent(event);
  const pid_t pid = static_cast<pid_t>(app.Bridge().EmulatorPid());
  const std::size_t before = fceux.ShownBy(pid).size();
  const std::vector<uint8_t> expected = ExpectedNametables(app.Document().Levels().Level(level - 1));
  for (;;) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > kGiveUpSeconds) return -1;
    const std::vector<WatchedFceux::Shown> shown = fceux.ShownBy(pid);
    for (std::size_t i = before; i < shown.size(); ++i) {
      if (shown[i].level == level - 1 && shown[i].nametables == expected) return seconds;
    }
    wxYield();
    ::usleep(2000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder folder;
  OverrideConfigFolder(wxString::FromUTF8(folder.path().c_str()));
  EmulatorBridge::OverrideScriptPath(wxString(MIRK_BUILD_DIR) + "/mirk_bridge.lua");
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  MirkApp& app = wxGetApp();
  int status = 0;
  {
    WatchedFceux fceux(folder.Path("fceux"));
    app.Prefs().emulatorPath = wxString::FromUTF8(fceux.Program().c_str());
    const std::string path = folder.Path("demo.nes");
    WriteFileBytes(path, MakeDemoRom());
    if (app.OpenRomWithOffsets(wxString::FromUTF8(path.c_str()), kOriginalOffsets) != 0) {
      std::fprintf(stderr, "the demo ROM did not load\n");
      return 1;
    }
    const double first = TimeTest(app, fceux, 1);
    std::printf("%-44s %6.2f s\n", "Test, new fceux (level 1)", first);
    std::vector<double> reused;
    for (int level : {2, 25, 50, 7, 9, 13, 40, 3}) {
      const double seconds = TimeTest(app, fceux, level);
      if (seconds < 0) {
        std::fprintf(stderr, "level %d was not shown within %.0f s\n", level, kGiveUpSeconds);
        status = 1;
        break;
      }
      reused.push_back(seconds);
    }
    if (!reused.empty()) {
      std::sort(reused.begin(), reused.end());
      std::printf("%-44s median %.2f s   best %.2f s   worst %.2f s   (%zu Tests)\n",
                  "Test, the same fceux reloaded", reused[reused.size() / 2], reused.front(), reused.back(),
                  reused.size());
    }
    std::printf("fceux processes started: %zu (goal: 1; a reload under one second)\n", fceux.Pids().size());
    if (first < 0) status = 1;
  }
  app.frame->Destroy();
  wxEntryCleanup();
  return status;
}
