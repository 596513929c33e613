// Whole-process time of `mirk --help`, `mirk info`, `mirk render` of one level and
// `mirk render --all` on the demo ROM, as a script sees it: start, run, exit. Prints the median
// and the fastest of many runs of each, and the two renders' medians against that of --help.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "tests/support/files.h"

extern char** environ;

namespace {

constexpr int kRuns = 60;

// Milliseconds from spawning mirk to its exit, output thrown away; negative when it failed.
double TimeRun(std::vector<std::string> arguments) {
  const std::string program = std::string(MIRK_BUILD_DIR) + "/mirk";
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  int status = -1;
  const bool ran = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(child, &status, 0) == child;
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Timing {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<double> times;
  double Median() const { return times[times.size() / 2]; }
};

}  // namespace

int main() {
  const ScratchFolder folder;
  const std::string rom = folder.Path("demo.nes");
  const std::string picture = folder.Path("level.png");
  const std::string sheet = folder.Path("all.png");
  WriteFileBytes(rom, MakeDemoRom());

  // The runs of the commands take turns, so that a burst of load on the machine falls on all of
  // them alike; `mirk --help` is the floor that starting any process of mirk costs.
  std::vector<Timing> timings = {
      {"help", {"--help"}, {}},
      {"info", {"info", rom}, {}},
      {"render", {"render", rom, "--level", "1", "--out", picture}, {}},
      {"all", {"render", rom, "--all", "--out", sheet}, {}},
  };
  bool ok = true;
  for (int i = 0; i < kRuns && ok; ++i) {
    for (Timing& timing : timings) {
      const double ms = TimeRun(timing.arguments);
      if (ms < 0) {
        std::printf("%-8s failed: mirk exited with an error\n", timing.name);
        ok = false;
        break;
      }
      timing.times.push_back(ms);
    }
  }
  if (ok) {
    for (Timing& timing : timings) {
      std::sort(timing.times.begin(), timing.times.end());
      std::printf("%-8s median %6.2f ms   fastest %6.2f ms   (%d runs)\n", timing.name, timing.Median(),
                  timing.times.front(), kRuns);
    }
    const double floor = timings[0].Median();
    std::printf("render of one level / --help: %.2f (goal: at most 1.3)\n", timings[2].Median() / floor);
    std::printf("render --all / --help:        %.2f (goal: at most 2)\n", timings[3].Median() / floor);
  }
  return ok ? 0 : 1;
}
