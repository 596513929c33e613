// Frames from power-on until the demo program shows its first level, read from fceux: for level 50
// the program has to read over all 49 levels before it. The goal is 30 frames (half a second).
// Runs fceux under Xvfb, as the emulator tests do.

#include <cstdio>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "demo/demo_rom.h"
#include "fceux_run.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"

int main() {
  const ScratchFolder scratch;
  const std::string& folder = scratch.path();
  int status = 0;
  std::printf("%-28s %s\n", "demo ROM", "frames from power-on to the level shown");
  for (int level : {1, 25, 50}) {
    std::vector<uint8_t> rom = MakeDemoRom();
    rom[kOriginalOffsets.TstLvlNum] = static_cast<uint8_t>(level);
    const std::string path = folder + "/demo.nes";
    std::string error;
    if (ReplaceFile(path, rom.data(), rom.size(), &error) != ReplaceResult::Written) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      status = 1;
      break;
    }
    const EmulatorRun run = RunInEmulator(path, "", folder);
    if (!run.error.empty()) {
      std::fprintf(stderr, "level %d: %s\n%s", level, run.error.c_str(), run.log.c_str());
      status = 1;
      break;
    }
    std::printf("level %-22d %d\n", level, run.drawnFrame);
  }
  std::printf("(goal: level 50 within 30 frames)\n");
  return status;
}
