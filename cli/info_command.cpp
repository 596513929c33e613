// mirk info: the editor's bit calculation, and each level's bits and group sprites.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/loaded_rom.h"
#include "rom/rom_write.h"

namespace {

int RunInfo(ParsedArguments& parsed) {
  if (parsed.positional.size() != 1) return ReportUsageError("info takes one ROM");
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  // One counting pass, as the editor's bit calculation makes it; each level's bits are the
  // stretch of the stream between its start and its end.
  int32_t ends[kLevelCount];
  const int32_t total = rom->levels.Encode(nullptr, 0, ends);
  std::printf("Maps compress to %d bits.\nMaximum is %lld bits.\n", static_cast<int>(total),
              static_cast<long long>(BitBudget(rom->regions.levelDataLength)));
  for (int i = 0; i < kLevelCount; ++i) {
    const int groups = rom->levels.Level(i).groupCount;
    const int32_t bits = ends[i] - (i == 0 ? 0 : ends[i - 1]);
    std::printf("Level %d: %d bits, %d group sprite%s\n", i + 1, static_cast<int>(bits), groups,
                groups == 1 ? "" : "s");
  }
  return kExitOk;
}

}  // namespace

const Command kInfoCommand = {
    "info", "print the bits the levels need, the maximum, and each level's bits",
    "Usage: mirk info ROM [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Prints the editor's bit calculation (\"Maps compress to N bits.\" and \"Maximum is M bits.\"),\n"
    "then one line per level: its number 1 to 50, its bits and its group sprite count.\n"
    "\n"
    "Options:\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({}), {}},
    RunInfo};
