/*
 * Runs two independent comparisons; the level one counts bits by default.
 */
#include "compare/rom_diff.h"

RomDiff DiffRoms(const DecodedRom& before, const DecodedRom& after) {
  RomDiff diff;
  diff.levels = DiffLevels(before.levels, after.levels);
  diff.outside = DiffOutsideLevels(before, after);
  return diff;
}
