#pragma once

// Everything that differs between two decoded ROM images: the levels, then the bytes outside them.

#include <vector>

#include "compare/decoded_rom.h"
#include "compare/level_diff.h"
#include "compare/outside_bytes.h"

struct RomDiff {
  std::vector<LevelChange> levels;
  OutsideChanges outside;
};

RomDiff DiffRoms(const DecodedRom& before, const DecodedRom& after);
