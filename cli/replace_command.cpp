// mirk replace: one cell kind becomes another in a level or in all of them, painted by the
// editor's rules and saved as the editor saves.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/level_saving.h"
#include "cli/loaded_rom.h"
#include "level/cell_edits.h"
#include "rom/rom_write.h"

namespace {

// Accepts 0 to kCellKinds - 1 and leaves *kind alone when the text is refused.
bool KindFromText(const std::string& text, int* kind) {
  long long value = 0;
  if (!ParseCount(text, 0, kCellKinds - 1, &value)) return false;
  *kind = static_cast<int>(value);
  return true;
}

// Runs in a fixed order: check the options, find the offsets, lock the ROM, read it, replace in
// memory, print the counts and save. Everything up to the save changes only the levels in memory,
// so a bad option ends the command before the ROM is locked.
int RunReplace(ParsedArguments& parsed) {
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  if (parsed.positional.size() != 1 || !has("--from") || !has("--to")) {
    return ReportUsageError("give ROM --from A --to B, and --level N for one level");
  }
  int from = 0, to = 0;
  if (!KindFromText(parsed.options["--from"], &from) || !KindFromText(parsed.options["--to"], &to)) {
    return ReportUsageError("--from and --to take a cell kind from 0 to 9");
  }
  // Both ends are included and count from 0. Without --level the range is 0 to 49; --level 3 makes
  // it 2 to 2.
  int first = 0, last = kLevelCount - 1;
  if (has("--level")) {
    if (!LevelIndexFromText(parsed.options["--level"], &first)) {
      return ReportUsageError("--level takes a level number from 1 to 50");
    }
    last = first;
  }
  const std::string& romPath = parsed.positional[0];
  RomOffsets offsets;
  if (int status = OffsetsFromOptions(parsed, romPath, &offsets)) return status;

  // Locked from before the read to after the write.
  std::unique_ptr<RomSave> save;
  // The lock has to come before LoadRom: if the ROM were read first, another program could change
  // it in between and the save would write back old levels.
  if (int status = LockRomForSave(romPath, !has("--no-backup"), &save)) return status;
  auto rom = std::make_unique<LoadedRom>();
  if (int status = LoadRom(romPath, offsets, rom.get())) return status;

  // The bits are counted on a copy: counting rewrites hidden tiles, and the save must find the
  // levels as the replace left them, as it would after the same painting in the editor.
  auto counted = std::make_unique<LevelSet>();
  int cells = 0, levels = 0;
  for (int level = first; level <= last; ++level) {
    // Edits rom->levels in place; the outcome only reports what happened.
    const PaintOutcome outcome = ReplaceInLevel(rom->levels, level, from, to);
    if (!outcome.changed) continue;
    // Only the level about to be counted is copied, after its replacement, so the bits printed are
    // those of the new content.
    counted->Level(level) = rom->levels.Level(level);
    // Levels are printed from 1, so index 2 appears as \"Level 3\".
    std::printf("Level %d: %d cell%s, %d bits\n", level + 1, outcome.changedCells, outcome.changedCells == 1 ? "" : "s",
                static_cast<int>(counted->LevelBits(level)));
    cells += outcome.changedCells;
    ++levels;
  }
  *counted = rom->levels;
  // The total covers every level even when --level names one, because all of them share one data
  // region. It is taken from a fresh full copy, as the loop filled in only the changed levels. The
  // figures are printed before SaveLevels runs, so they appear even if the save is then refused.
  std::printf("Replaced %d cell%s in %d level%s.\nMaps compress to %d bits.\nMaximum is %lld bits.\n", cells,
              cells == 1 ? "" : "s", levels, levels == 1 ? "" : "s", static_cast<int>(CountLevelBits(*counted)),
              static_cast<long long>(BitBudget(rom->regions.levelDataLength)));
  // A replace that changes nothing counts as success and never reaches SaveLevels.
  if (levels == 0) return kExitOk;
  return SaveLevels(*save, rom.get());
}

}  // namespace

// The help text states ranges and sprite rules in words; they have to be kept in step with
// KindFromText, LevelIndexFromText and the painting code.
const Command kReplaceCommand = {
    "replace", "replace one cell kind by another in a level or in all and save them into the ROM",
    "Usage: mirk replace ROM --from A --to B [--level N] [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Every cell that shows kind A (0 to 9) is painted with kind B, in level N (1 to 50) or in\n"
    "all levels, row by row from the top left, by the editor's painting rules: a level keeps\n"
    "exactly one single sprite (9) and one to seven group sprites (8), so a 9 moves the single\n"
    "sprite, an eighth group sprite takes the place of the one in the last slot, and a tile kind\n"
    "painted over the last group sprite lands under it. Prints a line for each level that\n"
    "changes (\"Level 3: 12 cells, 612 bits\": the cells that show another kind and the bits\n"
    "the level then takes), the cells replaced in all, and the bits all levels then take against\n"
    "the maximum, as mirk info prints them. The levels are then saved into the ROM as mirk\n"
    "import saves them: nothing is written when no level changes or when the levels would not\n"
    "fit the level data region, the test level number byte is not touched, and a copy of the\n"
    "ROM as it was goes into its backup folder first; when no copy can be made, nothing is\n"
    "written.\n"
    "\n"
    "Options:\n"
    "  --from A                     the kind to replace, 0 to 9\n"
    "  --to B                       the kind to paint instead, 0 to 9\n"
    "  --level N                    only level N\n"
    "  --no-backup                  write without taking a backup first\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--from", "--to", "--level"}), {"--no-backup"}},
    RunReplace};
