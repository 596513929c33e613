#pragma once

// A level as the cell kinds it shows, cell by cell: the form of levels that come from outside
// the editor as pictures or texts (Tiled maps), where each sprite is a cell of kind 8 or 9.

#include <array>
#include <cstdint>
#include <string>

#include "level/level_set.h"

// 14 rows of 28 cell kinds, the top row first; grid[y][x] is cell (x, y).
using LevelGrid = std::array<std::array<uint8_t, kColumns>, kRows>;

// The kinds level `level` shows, as LevelSet::GetCell gives them.
LevelGrid ShownGrid(const LevelSet& levels, int level);

// Level `level` as text: a line "Level N" (N from 1) and 14 lines of 28 digits, the kinds it
// shows; the form mirk dump prints and a text import reads.
std::string LevelText(const LevelSet& levels, int level);

// Checks the sprite rules of a grid: exactly one single sprite (kind 9), one to seven group
// sprites (kind 8), and no kind above 9. Returns "" when the grid keeps them, otherwise one line
// naming the first fault, e.g. "the level has 2 single sprites (kind 9); it needs exactly one".
std::string DescribeGridFault(const LevelGrid& grid);

// The first fault of a grid as DescribeGridFault names it, with the cell where it shows: the cell
// of the kind above 9, of the second single sprite or of the eighth group sprite; x and y are -1
// when no one cell does (no single sprite, no group sprite) and when the grid keeps the rules.
struct GridFault {
  std::string text;  // "" when the grid keeps the rules
  int x = -1;
  int y = -1;
};
GridFault FindGridFault(const LevelGrid& grid);

// Makes *record the level the grid shows, when DescribeGridFault finds no fault (its text is
// returned otherwise and *record is left alone). What the grid cannot tell comes from the level
// the record held: the group sprites that stand where it had group sprites keep their slots' order
// and come first, the new ones follow in reading order (row by row from the top, each row from
// the left); a cell under a sprite keeps the tile it held, and free slots keep their bytes. So
// the grid of a level as it stands gives the record back unchanged.
std::string LevelFromGrid(const LevelGrid& grid, LevelRecord* record);
