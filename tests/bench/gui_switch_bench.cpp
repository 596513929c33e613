// Figures of the editor's window: the time of one level switch (also zoomed to 4x), the time from
// starting the editor to its first idle beside a bare wxFrame program started the same way, and
// the peak memory of the editor with a ROM shown beside that of the bare frame. Run it on a
// display, for example: xvfb-run -a build/bench/gui_switch_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include "editor/config_file.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/view_options.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A ROM in the Expanded layout with random tiles and 50 levels of random runs.
std::string WriteGeneratedRom(const std::string& folder) {
  static LevelSet levels;
  MakeLevels(&levels, 17);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 17);
  const std::string path = folder + "/bench.nes";
  WriteFileBytes(path, MakeRomImage(levels, chr, palette, kExpandedOffsets));
  return path;
}

void PrintFigure(const char* what, std::vector<double> samples) {
  std::printf("%-52s median %9.1f us   best %9.1f us   (%zu runs)\n", what, Median(samples),
              *std::min_element(samples.begin(), samples.end()), samples.size());
}

// The map view at 4x (1792 x 896 pixels): the whole level redrawn and painted, and a level switch.
// The goal for both is well under 2 ms.
void BenchZoomed(MirkApp& app) {
  app.frame->Views().SetZoom(4);
  wxYield();
  MirkMap& map = *app.frame->MapView();
  constexpr int kRuns = 200;
  std::vector<double> redraw, painted, frameSwitch, grid;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    map.SetLevel(map.Level());
    map.Update();
    redraw.push_back(Microseconds(Clock::now() - start));
  }
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    map.SetLevel(i % kLevelCount);
    painted.push_back(Microseconds(Clock::now() - start));
  }
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    app.frame->SetLevel(1 + i % (kLevelCount - 1), false);
    map.Update();
    frameSwitch.push_back(Microseconds(Clock::now() - start));
    app.frame->SetLevel(0, false);
  }
  map.ShowGrid(true);
  map.ShowHiddenTiles(true);
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    map.SetLevel(i % kLevelCount);
    map.Update();
    grid.push_back(Microseconds(Clock::now() - start));
  }
  map.ShowGrid(false);
  map.ShowHiddenTiles(false);
  PrintFigure("4x: whole level redrawn and painted (goal < 2 ms)", redraw);
  PrintFigure("4x: MirkMap::SetLevel (392 blits, refresh)", painted);
  PrintFigure("4x: level switch, MirkFrame::SetLevel and paint (goal < 2 ms)", frameSwitch);
  PrintFigure("4x: level switch with grid and hidden tiles, painted", grid);
  app.frame->Views().SetZoom(1);
}

void BenchLevelSwitch(int argc, char** argv, const std::string& folder) {
  OverrideConfigFolder(wxString::FromUTF8(folder.c_str()));
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
    std::exit(1);
  }
  wxTheApp->CallOnInit();
  MirkApp& app = wxGetApp();
  if (app.OpenRomWithOffsets(wxString::FromUTF8((folder + "/bench.nes").c_str()), kExpandedOffsets) != 0) {
    std::fprintf(stderr, "the generated ROM did not load\n");
    std::exit(1);
  }
  wxYield();
  MirkMap& map = *app.frame->MapView();
  constexpr int kRuns = 2000;
  std::vector<double> redraw, frameSwitch, painted;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    map.SetLevel(i % kLevelCount);  // 392 blits into the back buffer and the refresh request
    redraw.push_back(Microseconds(Clock::now() - start));
  }
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    app.frame->SetLevel(1 + i % (kLevelCount - 1), false);  // slider, label and layout too
    frameSwitch.push_back(Microseconds(Clock::now() - start));
    app.frame->SetLevel(0, false);
  }
  for (int i = 0; i < 200; ++i) {
    const auto start = Clock::now();
    map.SetLevel(i % kLevelCount);
    map.Update();  // the paint that copies the back buffer to the window
    painted.push_back(Microseconds(Clock::now() - start));
  }
  PrintFigure("level switch: MirkMap::SetLevel (392 blits, refresh)", redraw);
  PrintFigure("level switch: MirkFrame::SetLevel", frameSwitch);
  PrintFigure("level switch: MirkMap::SetLevel and its paint", painted);
  BenchZoomed(app);
  app.frame->Destroy();
  wxYield();
  wxEntryCleanup();
}

// --- Start-up: a child program started as the editor is, which reports its first idle ---

class BareApp : public wxApp {
 public:
  bool OnInit() override {
    wxApp::OnInit();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare");
    frame->Show(true);
    SetTopWindow(frame);
    return true;
  }
};

// The child's peak resident memory so far, in KiB.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs the toolkit's events for `ms` milliseconds: the window is mapped, exposed and painted.
void RunEventsFor(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    wxTheApp->Yield(true);
    usleep(5000);
  }
}

// Runs in the child: starts the toolkit with the editor or the bare frame. In "bare" and
// "editor" it writes "idle" on the first idle and leaves at once; in "bare-memory" and
// "editor-memory" (which loads the generated ROM) it lets the window be shown and painted
// first, then writes its peak memory in KiB.
int RunChild(int argc, char** argv, const std::string& mode, const std::string& folder) {
  const bool editor = mode.rfind("editor", 0) == 0;
  const bool memory = mode.find("memory") != std::string::npos;
  if (editor) {
    OverrideConfigFolder(wxString::FromUTF8(folder.c_str()));
  } else {
    wxApp::SetInstance(new BareApp);
  }
  if (!wxEntryStart(argc, argv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  if (editor && memory &&
      wxGetApp().OpenRomWithOffsets(wxString::FromUTF8((folder + "/bench.nes").c_str()), kExpandedOffsets) != 0) {
    return 1;
  }
  wxTheApp->Bind(wxEVT_IDLE, [memory](wxIdleEvent&) {
    if (memory) {
      static bool measuring = false;
      if (measuring) return;
      measuring = true;
      RunEventsFor(500);
      std::printf("idle %ld\n", PeakKiB());
    } else {
      std::fputs("idle\n", stdout);
    }
    std::fflush(stdout);
    _exit(0);
  });
  return wxTheApp->OnRun();
}

// What a child wrote on its first idle.
struct ChildReport {
  double milliseconds = 0;  // from its start to the line
  long peakKiB = 0;         // in the memory modes
};

ChildReport RunChildOnce(const char* self, const char* mode, const std::string& folder) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string modeArg = mode, folderArg = folder;
  char* childArgv[] = {const_cast<char*>(self), const_cast<char*>("--child"), modeArg.data(), folderArg.data(), nullptr};
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, self, &actions, nullptr, childArgv, environ) != 0) std::exit(1);
  close(pipeFds[1]);
  char line[32] = {};
  const ssize_t got = read(pipeFds[0], line, sizeof line - 1);
  const auto end = Clock::now();
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (got <= 0 || std::strncmp(line, "idle", 4) != 0) {
    std::fprintf(stderr, "the %s child did not reach its first idle\n", mode);
    std::exit(1);
  }
  ChildReport report;
  report.milliseconds = Microseconds(end - start) / 1000.0;
  report.peakKiB = std::atol(line + 4);
  return report;
}

double TimeChildStart(const char* self, const char* mode, const std::string& folder) {
  return RunChildOnce(self, mode, folder).milliseconds;
}

void BenchStartUp(const char* self, const std::string& folder) {
  constexpr int kRuns = 7;
  std::vector<double> editor, bare;
  TimeChildStart(self, "bare", folder);  // warms the file cache for both
  TimeChildStart(self, "editor", folder);
  for (int i = 0; i < kRuns; ++i) {  // interleaved, so that both see the same machine
    bare.push_back(TimeChildStart(self, "bare", folder));
    editor.push_back(TimeChildStart(self, "editor", folder));
  }
  std::printf("%-52s median %9.1f ms   best %9.1f ms\n", "start to first idle: bare wxFrame", Median(bare),
              *std::min_element(bare.begin(), bare.end()));
  std::printf("%-52s median %9.1f ms   best %9.1f ms\n", "start to first idle: editor", Median(editor),
              *std::min_element(editor.begin(), editor.end()));
  std::printf("%-52s %.2f (goal: at most 1.25)\n", "editor / bare (medians)", Median(editor) / Median(bare));
}

// The peak memory of the editor with the generated ROM's level 1 shown, against the bare frame's.
void BenchPeakMemory(const char* self, const std::string& folder) {
  constexpr int kRuns = 5;
  std::vector<double> editor, bare;
  for (int i = 0; i < kRuns; ++i) {
    bare.push_back(static_cast<double>(RunChildOnce(self, "bare-memory", folder).peakKiB));
    editor.push_back(static_cast<double>(RunChildOnce(self, "editor-memory", folder).peakKiB));
  }
  std::printf("%-52s median %9.0f KiB\n", "peak memory: bare wxFrame", Median(bare));
  std::printf("%-52s median %9.0f KiB\n", "peak memory: editor, a ROM's level shown", Median(editor));
  std::printf("%-52s %.2f (goal: at most 1.10)\n", "editor / bare (medians)", Median(editor) / Median(bare));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    int childArgc = 1;
    return RunChild(childArgc, argv, argv[2], argv[3]);
  }
  const ScratchFolder folder;
  WriteGeneratedRom(folder.path());
  BenchPeakMemory(argv[0], folder.path());
  BenchStartUp(argv[0], folder.path());
  int toolkitArgc = 1;
  BenchLevelSwitch(toolkitArgc, argv, folder.path());
  return 0;
}
