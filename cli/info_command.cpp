// mirk info: the editor's bit calculation, and each level's bits and group sprites.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/rom_source.h"
#include "level/rom_write.h"

namespace {

// Each level's share of the stream. The encoder writes every level by itself, so a level's
// bits are what it adds to a set whose other levels are empty.
std::vector<int32_t> BitsPerLevel(const LevelSet& levels) {
  auto scratch = std::make_unique<LevelSet>();
  scratch->Reset();
  const LevelRecord empty = scratch->Level(0);
  const int32_t emptyTotal = scratch->Encode(nullptr, 0);
  const int32_t emptyLevel = emptyTotal / kLevelCount;
  std::vector<int32_t> bits(kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) {
    scratch->Level(i) = levels.Level(i);
    bits[static_cast<std::size_t>(i)] = scratch->Encode(nullptr, 0) - emptyTotal + emptyLevel;
    scratch->Level(i) = empty;
  }
  return bits;
}

int RunInfo(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, WithOffsetOptions({}), {}, &parsed, &error)) return ReportUsageError(error);
  if (parsed.positional.size() != 1) return ReportUsageError("info takes one ROM");
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  // Both counts start from the levels as decoded, so the shares add up to the total.
  const std::vector<int32_t> bits = BitsPerLevel(rom->levels);
  const int32_t total = CountLevelBits(rom->levels);
  std::printf("Maps compress to %d bits.\nMaximum is %lld bits.\n", static_cast<int>(total),
              static_cast<long long>(BitBudget(rom->regions.levelDataLength)));
  for (int i = 0; i < kLevelCount; ++i) {
    const int groups = rom->levels.Level(i).groupCount;
    std::printf("Level %d: %d bits, %d group sprite%s\n", i + 1,
                static_cast<int>(bits[static_cast<std::size_t>(i)]), groups, groups == 1 ? "" : "s");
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
    RunInfo};
