// The time from a ROM load's confirmed offsets to level 1 drawn: MirkApp::OpenRomWithOffsets
// (read the three regions, build the tile sheet, decode 50 levels, show level 1 in the back
// buffer), then the paint that puts it on the screen. Goal: well under 20 ms. Run it on a
// display, for example: xvfb-run -a build/bench/gui_load_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/init.h>

#include "demo/demo_rom.h"
#include "editor/config_file.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "tests/support/files.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void PrintFigure(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-48s median %7.3f ms   best %7.3f ms   worst %7.3f ms   (%zu runs)\n", what,
              samples[samples.size() / 2], samples.front(), samples.back(), samples.size());
}

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder folder;
  OverrideConfigFolder(wxString::FromUTF8(folder.path().c_str()));
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  MirkApp& app = wxGetApp();
  const std::string path = folder.Path("demo.nes");
  WriteFileBytes(path, MakeDemoRom());
  const wxString romPath = wxString::FromUTF8(path.c_str());

  constexpr int kRuns = 300;
  std::vector<double> loaded, painted;
  for (int i = 0; i < kRuns; ++i) {
    app.frame->SetLevel(7, false);  // as after work on another level
    wxYield();
    const auto start = Clock::now();
    if (app.OpenRomWithOffsets(romPath, kOriginalOffsets) != 0) {
      std::fprintf(stderr, "the demo ROM did not load\n");
      return 1;
    }
    const auto drawn = Clock::now();
    app.frame->MapView()->Update();  // the paint that copies level 1 to the window
    const auto shown = Clock::now();
    loaded.push_back(Milliseconds(drawn - start));
    painted.push_back(Milliseconds(shown - start));
  }
  PrintFigure("confirmed offsets to level 1 in the back buffer", loaded);
  PrintFigure("confirmed offsets to level 1 painted", painted);

  app.frame->Destroy();
  wxYield();
  wxEntryCleanup();
  return 0;
}
