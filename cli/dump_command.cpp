// mirk dump: the cells of the levels as text.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/commands.h"
#include "cli/loaded_rom.h"
#include "level/level_grid.h"

namespace {

// Indexes run from 0 while --level counts from 1: --level 7 sets first and last to 6, and without
// the option the range is 0 to 49.
int RunDump(ParsedArguments& parsed) {
  if (parsed.positional.size() != 1) return ReportUsageError("dump takes one ROM");
  int first = 0;
  int last = kLevelCount - 1;
  const auto level = parsed.options.find("--level");
  if (level != parsed.options.end()) {
    if (!LevelIndexFromText(level->second, &first)) {
      return ReportUsageError("--level takes a level number from 1 to 50");
    }
    last = first;
  }
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  // The text is gathered whole, so that one write and one check cover it.
  std::string text;
  for (int index = first; index <= last; ++index) text += LevelText(rom->levels, index);
  // stdout may keep the text in its buffer, so a full disk can show up only at fflush; without
  // that call the command could return kExitOk for a dump that was cut off.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return ReportFailure("standard output", std::string("cannot write (") + std::strerror(errno) + ")");
  }
  return kExitOk;
}

}  // namespace

const Command kDumpCommand = {
    "dump", "print the cell kinds of each level as text",
    "Usage: mirk dump ROM [--level N] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Prints each level (or only level N, 1 to 50) as a line \"Level N\" and 14 lines of 28\n"
    "cell kinds as the editor shows them: 0 to 7 the tile kinds, 8 a group sprite, 9 the\n"
    "single sprite.\n"
    "\n"
    "Options:\n"
    "  --level N                    only level N\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--level"}), {}},
    RunDump};
