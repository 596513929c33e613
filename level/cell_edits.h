#pragma once

// The editing tools' work on cells, without a toolkit: which cells a rectangle, a line, a flood
// fill, a replace or a pasted block paints, in the order they are painted, and the text form of
// a block of cells. Painting them goes through the level set's painting rules (ApplyPaints), so
// every tool keeps the sprite rules as painting by hand does.

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level/level_set.h"

struct CellPoint {
  int x = 0;
  int y = 0;

  bool operator==(const CellPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const CellPoint& other) const { return !(*this == other); }
};

// The cells x to x + width - 1 of the rows y to y + height - 1.
struct CellRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(CellPoint cell) const {
    return cell.x >= x && cell.x < x + width && cell.y >= y && cell.y < y + height;
  }
  bool operator==(const CellRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
  // The rectangle with corners `a` and `b`, in any order.
  static CellRect Spanning(CellPoint a, CellPoint b);
  // The whole level.
  static CellRect Level() { return {0, 0, kColumns, kRows}; }
  // The part of the rectangle that lies on the level (empty when none does).
  CellRect OnLevel() const;
};

// One cell to paint with one kind.
struct CellPaint {
  int x = 0;
  int y = 0;
  int kind = 0;
};
using CellPaints = std::vector<CellPaint>;

// The cells of `rect` that lie on the level, row by row from the top left.
CellPaints RectanglePaints(const CellRect& rect, int kind);
// Every cell of the straight path from `from` to `to`, both ends included, in path order (one
// cell per step of the longer axis, as a brush stroke between two pointer positions); cells off
// the level are left out.
CellPaints LinePaints(CellPoint from, CellPoint to, int kind);
// The 4-connected area of cells that show the kind shown at `start`, within `within` when given
// (else the level), in row order. Empty when `start` lies outside or shows `kind` already.
CellPaints FloodFillPaints(const LevelGrid& shown, CellPoint start, int kind, const CellRect* within = nullptr);
// The cells showing kind `from`, within `within` when given (else the level), in row order.
CellPaints ReplacePaints(const LevelGrid& shown, int from, int to, const CellRect* within = nullptr);

// A rectangular block of shown cell kinds, as the clipboard holds it.
struct CellBlock {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> kinds;  // row by row, width * height of them

  uint8_t At(int x, int y) const { return kinds[static_cast<std::size_t>(y * width + x)]; }
  bool Empty() const { return width <= 0 || height <= 0; }
  void FlipHorizontally();
  void FlipVertically();
};

// The kinds `shown` has in `rect` (its part on the level).
CellBlock CopyBlock(const LevelGrid& shown, const CellRect& rect);
// The block's cells with its top left cell at `topLeft`, in the order of its rows; cells that
// fall off the level are left out.
CellPaints PastePaints(const CellBlock& block, CellPoint topLeft);

// The block as `mirk dump` prints a level: one line per row, one digit per cell, each line
// ending in '\n'.
std::string BlockText(const CellBlock& block);
// Reads a block from that text: rows of digits 0 to 9, all of one length, at most `maxWidth` by
// `maxHeight`, after the "Level N" line of `mirk dump` or without it; "\r\n" line ends and one
// final line end are accepted. Returns "" and fills *block, or returns where and how the text
// goes wrong ("line 3, column 5: ...", a NUL byte named as what cuts the text short) and leaves
// *block alone.
std::string ParseBlockText(const std::string& text, int maxWidth, int maxHeight, CellBlock* block);
// Reads a whole level in `mirk dump`'s form (14 lines of 28 digits, after the "Level N" line
// `mirk dump` puts before them, or without it; a UTF-8 byte order mark before it, blanks after
// its number and blank lines after the cells are passed over) and checks the sprite rules:
// returns "" and fills *grid, or the line and column of the first fault (lines counted from the
// text's first, the "Level N" line included) and what it is.
std::string ParseLevelText(const std::string& text, LevelGrid* grid);

// What painting a list of cells did.
struct PaintOutcome {
  int changedCells = 0;              // cells whose shown kind differs afterwards
  bool groupSpriteGaveWay = false;   // an eighth group sprite made the one in the last slot go
  bool changed = false;              // any byte of the record differs afterwards
};

// Paints the cells in order through LevelSet::SetCell.
PaintOutcome ApplyPaints(LevelSet& levels, int level, const CellPaints& paints);
// Kind `from` becomes kind `to` in level `level`: the ReplacePaints of what it shows, painted.
PaintOutcome ReplaceInLevel(LevelSet& levels, int level, int from, int to, const CellRect* within = nullptr);
