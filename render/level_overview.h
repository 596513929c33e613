#pragma once

// All 50 levels in one picture, as thumbnails: a grid of levels in number order, row by row, with
// a thin gap between them. The editor's overview and mirk render --all share it.

#include "level/level_set.h"
#include "render/indexed_image.h"
#include "render/level_picture.h"

// A thumbnail is the map view reduced four times: 4 x 4 pixels a cell, 112 x 56 a level.
constexpr int kThumbnailReduction = 4;
constexpr int kThumbnailBlock = kBlockSize / kThumbnailReduction;
constexpr int kThumbnailWidth = kColumns * kThumbnailBlock;
constexpr int kThumbnailHeight = kRows * kThumbnailBlock;

constexpr int kOverviewGap = 2;             // pixels between two thumbnails
constexpr int kDefaultOverviewColumns = 5;  // 5 x 10 levels
constexpr uint32_t kOverviewGapColour = 0x606060;

// Where each level lies in a grid of `columns` levels (1 to 50) per row. Places of the last row
// beyond level 50 stay empty.
struct OverviewLayout {
  explicit OverviewLayout(int columnCount, int levelPixelsWide = kThumbnailWidth,
                          int levelPixelsHigh = kThumbnailHeight, int gapPixels = kOverviewGap);

  int Left(int level) const { return (level % columns) * (levelWidth + gap); }
  int Top(int level) const { return (level / columns) * (levelHeight + gap); }
  // The level index shown at pixel (x, y), or -1 in a gap, an empty place or outside.
  int LevelAt(int x, int y) const;

  int columns;
  int rows;
  int levelWidth;
  int levelHeight;
  int gap;
  int width;  // of the whole grid, no gap around it
  int height;
};

// The thumbnail sheet: the tile sheet reduced by kThumbnailReduction in both directions, each
// square of pixels becoming one pixel in its most frequent colour.
IndexedImage ThumbnailSheet(const IndexedImage& sheet);

// Every level's thumbnail in a grid of `columns` per row, drawn from the thumbnail sheet; gaps and
// empty places in kOverviewGapColour, which the sheet's palette gains when it lacks it.
IndexedImage OverviewImage(const LevelSet& levels, const IndexedImage& thumbnails, int columns);
