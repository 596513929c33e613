// mirk level: copy, swap, move or clear whole levels of a ROM, saved as the editor saves.

#include <memory>

#include "cli/commands.h"
#include "cli/level_saving.h"
#include "cli/loaded_rom.h"
#include "level/level_ops.h"

namespace {

struct Action {
  const char* name;
  // Drives both the argument count check and the parsing loop in RunLevel. It has to be 1 or 2,
  // since RunLevel keeps room for two indexes and words its message for those counts only.
  int levels;  // how many level numbers follow the ROM
  // Takes zero-based level indexes, not the numbers the user typed. Both are passed for every
  // operation, so one that needs a single level ignores b.
  LevelOp (*make)(int a, int b);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers in
// Action.
const Action kActions[] = {
    {"copy", 2, [](int a, int b) { return LevelOp::Copy(a, b); }},
    {"swap", 2, [](int a, int b) { return LevelOp::Swap(a, b); }},
    {"move", 2, [](int a, int b) { return LevelOp::Move(a, b); }},
    {"clear", 1, [](int a, int) { return LevelOp::Clear(a); }},
};

// Checks the whole command line first, so a usage error neither locks nor reads the ROM. After
// that it locks, loads, changes the levels in memory and saves, and the first nonzero status ends
// the command.
int RunLevel(ParsedArguments& parsed) {
  const std::vector<std::string>& words = parsed.positional;
  if (words.empty()) return ReportUsageError("level needs copy, swap, move or clear");
  const Action* action = nullptr;
  for (const Action& candidate : kActions)
    if (words[0] == candidate.name) action = &candidate;
  if (action == nullptr) return ReportUsageError("level knows copy, swap, move and clear, not \"" + words[0] + "\"");
  // The 2 stands for the operation word and the ROM path: copy needs 4 words, clear needs 3. The
  // loop below indexes words without a further check and relies on this one.
  if (words.size() != static_cast<std::size_t>(2 + action->levels)) {
    return ReportUsageError(std::string("level ") + action->name + " takes a ROM and " +
                            (action->levels == 1 ? "one level number" : "two level numbers"));
  }
  // For clear only the first entry is filled; the second stays 0 and is ignored.
  int indexes[2] = {0, 0};
  for (int i = 0; i < action->levels; ++i) {
    // The text is one-based and the index zero-based: "level copy ROM 3 7" gives indexes 2 and 6.
    if (!LevelIndexFromText(words[static_cast<std::size_t>(2 + i)], &indexes[i])) {
      return ReportUsageError("\"" + words[static_cast<std::size_t>(2 + i)] + "\" is not a level number from 1 to 50");
    }
  }

  // The ROM is read also for an operation that changes nothing, so that a ROM that cannot be
  // read is reported all the same. The lock is held from before the read to after the write.
  std::unique_ptr<RomSave> save;
  if (int status = LockRomForSave(words[1], parsed.options.count("--no-backup") == 0, &save)) return status;
  std::unique_ptr<LoadedRom> rom;
  // The ROM path is positional argument 1 here, because argument 0 is the operation word; the
  // default of 0 would open a file called "copy".
  if (int status = LoadRomFromOptions(parsed, &rom, 1)) return status;
  // Apply changes rom->levels in memory only, and an empty result means no level changed, so the
  // command succeeds without reaching SaveLevels or its backup.
  if (action->make(indexes[0], indexes[1]).Apply(rom->levels).Empty()) return kExitOk;
  return SaveLevels(*save, rom.get());
}

}  // namespace

const Command kLevelCommand = {
    "level", "copy, swap, move or clear whole levels and save them into the ROM",
    "Usage: mirk level copy ROM FROM TO    [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk level swap ROM A B        [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk level move ROM FROM TO    [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk level clear ROM N         [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Levels are numbered 1 to 50.\n"
    "  copy    level FROM replaces level TO; FROM stays as it is\n"
    "  swap    levels A and B trade places\n"
    "  move    level FROM goes to place TO, the levels between shift by one toward FROM's place\n"
    "  clear   level N becomes empty: tile kind 0 in every cell, one group sprite in the top left\n"
    "          cell and the single sprite below it\n"
    "\n"
    "The levels are then saved into the ROM as the editor saves them. Nothing is written when the\n"
    "levels would not fit the level data region, or when the operation changes no level (a level\n"
    "copied over, swapped with or moved to itself). The test level number byte is not touched.\n"
    "Before the ROM is written, a copy of it as it was goes into its backup folder, as with\n"
    "mirk import; when no copy can be made, nothing is written.\n"
    "\n"
    "Options:\n"
    "  --no-backup                  write without taking a backup first\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({}), {"--no-backup"}},
    RunLevel};
