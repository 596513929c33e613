#pragma once

#include <cstdint>
#include <string>

#include "level/level_set.h"

// The texts of the main window's status line, in UTF-8: what the user cannot see otherwise, so
// that the level can also be read by a screen reader.

// The cell (x, y) of `record` and what it shows: "Cell 12, 5 · kind 3" for a tile, with
// " · group sprite 2 of 4" (its slot, of the slots in use) or " · single sprite" for a sprite.
// Columns and rows count from 0, as "cell (x, y)" does in the other messages.
std::string CellStatusText(const LevelRecord& record, int x, int y);

// "Saved demo.nes": the levels went into the ROM file of that name.
std::string SavedStatusText(const std::string& fileName);

// "Level 7 exported to /home/ann/Level 7.mirk": a level file written (`level` counted from 0).
std::string ExportedStatusText(int level, const std::string& path);
// "Level 7 exported to /home/ann/Level 7.tmx, with cells.tsx and cells.png beside it".
std::string TiledExportedStatusText(int level, const std::string& path);

// "312 bits over the budget": the levels no longer fit into the level data region.
std::string OverBudgetStatusText(int64_t bitsOver);

// "+37 bits", "-12 bits": the change of the levels' bits that what floats over a level would make,
// after the budget line.
std::string BitChangeText(int64_t change);

// Told once a paint made an eighth group sprite give way.
extern const char kGroupSpriteGaveWay[];
