#pragma once

// Cells framed over a level: the changes a comparison found, in a colour that shows on every
// block, and the picture of compared levels side by side (mirk diff --render).

#include <cstdint>
#include <vector>

#include "level/cell_edits.h"
#include "level/level_set.h"
#include "render/indexed_image.h"

// Of a few strong colours, the one farthest from the nearest of `colours` (the pixels of the
// blocks drawn): it stands out on every block of this ROM's art.
uint32_t FrameColour(const std::vector<uint32_t>& colours);

// Frames `cell` of a level drawn at (left, top) with cells `cellSize` pixels wide: a line one
// pixel wide along the inside of the cell's edge, in palette index `colour`.
void FrameCell(IndexedImage* image, int left, int top, int cellSize, CellPoint cell, uint8_t colour);

struct FramedLevel {
  int level;                     // 0 to 49
  std::vector<CellPoint> cells;  // the cells to frame on both sides
};

constexpr int kComparisonGap = 4;  // pixels between the two sides, and between rows

// One row per level of `rows`: the level of `before` drawn with its sheet on the left, that of
// `after` with its own on the right, the cells framed on both; gaps in kOverviewGapColour. An
// empty list gives an empty picture (0 x 0).
IndexedImage ComparisonImage(const LevelSet& before, const IndexedImage& sheetBefore, const LevelSet& after,
                             const IndexedImage& sheetAfter, const std::vector<FramedLevel>& rows);
