#pragma once

// The editing tools' changes to the open ROM's levels: painting a list of cells as one named
// step of the history, what it would do (computed on a copy by the same code, so a preview is
// exactly what lands), and replacing one kind by another in a level or in all of them.

#include <cstdint>
#include <string>

#include "level/cell_edits.h"
#include "level/level_grid.h"

class LevelEdits;

// Paints the cells of level `level` in order, as one step named `stepName` ("Fill",
// "Rectangle", "Paste", ...), or as part of the step under way. No step is left when nothing
// changes.
PaintOutcome PaintCells(LevelEdits& document, int level, const CellPaints& paints, const std::string& stepName);

// What PaintCells would do, counted on a copy: the kinds the level would show, and the change
// of the bits all levels take.
struct PaintPreview {
  LevelGrid shown{};
  int32_t bitChange = 0;
  PaintOutcome outcome;
};
PaintPreview PreviewPaints(LevelEdits& document, int level, const CellPaints& paints);

// Kind `from` becomes kind `to` in level `level` (-1: in all 50), within `within` when given.
struct ReplaceCount {
  int cells = 0;       // cells whose shown kind changes
  int32_t bits = 0;    // the bits all levels would take afterwards
  int64_t budget = 0;  // the level data region's bits
};
// "12 cells change; the levels then take 32,720 of 44,048 bits", with " (96 over)" when they
// would no longer fit: what Replace Kind tells before it is made.
std::string ReplaceCountText(const ReplaceCount& count);
ReplaceCount CountReplace(LevelEdits& document, int from, int to, int level, const CellRect* within = nullptr);
// One step, "Replace Kind"; returns the cells changed.
int ReplaceKind(LevelEdits& document, int from, int to, int level, const CellRect* within = nullptr);
