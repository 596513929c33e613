#pragma once

// Saving a ROM's levels as the editor saves them; every mirk command that changes levels ends here.

#include <string>

#include "cli/rom_source.h"

// The count and its size check, the second encoding and its check, a backup of the ROM unless
// told not to, then only the bytes the stream needs, in place at the level data region's start.
// The test level number byte is left alone. Returns kExitOk, or kExitFailure after saying why
// nothing (or not all) was written.
int SaveLevels(const std::string& romPath, LoadedRom* rom, bool backup);
