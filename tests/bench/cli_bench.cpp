// Whole-process time of `mirk info` and `mirk render` on the demo ROM, as a script sees it:
// start, run, exit. Prints the median and the fastest of many runs of each.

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

bool Measure(const char* name, const std::vector<std::string>& arguments) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double ms = TimeRun(arguments);
    if (ms < 0) {
      std::printf("%-8s failed: mirk exited with an error\n", name);
      return false;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-8s median %6.2f ms   fastest %6.2f ms   (%d runs, goal: under 20 ms)\n", name,
              times[times.size() / 2], times.front(), kRuns);
  return true;
}

}  // namespace

int main() {
  const ScratchFolder folder;
  const std::string rom = folder.Path("demo.nes");
  const std::string picture = folder.Path("level.png");
  WriteFileBytes(rom, MakeDemoRom());

  const bool ok = Measure("info", {"info", rom}) &&
                  Measure("render", {"render", rom, "--level", "1", "--out", picture});
  return ok ? 0 : 1;
}
