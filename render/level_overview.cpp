/*
 * Places all levels in one grid and shrinks the tile sheet they are drawn from. OverviewImage
 * expects a sheet already reduced by ThumbnailSheet, sizes the grid by that sheet's height and
 * lets DrawLevel fill each place. LevelAt goes the other way, from a pixel to a level, with the
 * same spacing as Left and Top.
 */
#include "render/level_overview.h"

#include <algorithm>
#include <cstddef>
#include <vector>


// Members initialise in their declared order, so width and height can use those declared above
// them. Rows round up: 7 columns give (50 + 6) / 7 = 8 rows.
OverviewLayout::OverviewLayout(int columnCount, int levelPixelsWide, int levelPixelsHigh, int gapPixels)
    : columns(columnCount),
      rows((kLevelCount + columnCount - 1) / columnCount),
      levelWidth(levelPixelsWide),
      levelHeight(levelPixelsHigh),
      gap(gapPixels),
      width(columns * levelWidth + (columns - 1) * gap),
      height(rows * levelHeight + (rows - 1) * gap) {}

int OverviewLayout::LevelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const int column = x / (levelWidth + gap), row = y / (levelHeight + gap);
  // A grid step is a level plus its gap: with levels 112 wide and a gap of 2, x = 113 falls in
  // column 0 but past its level, giving -1.
  if (x - column * (levelWidth + gap) >= levelWidth || y - row * (levelHeight + gap) >= levelHeight) return -1;
  const int level = row * columns + column;
  return level < kLevelCount ? level : -1;
}

IndexedImage ThumbnailSheet(const IndexedImage& sheet) {
  // Each square of the sheet becomes one pixel in its most frequent colour; of two equally
  // frequent colours, the one that got there first in row order.
  constexpr int factor = kThumbnailReduction;
  IndexedImage reduced;
  reduced.width = sheet.width / factor;
  reduced.height = sheet.height / factor;
  reduced.palette = sheet.palette;
  reduced.pixels.resize(static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height));
  std::vector<int> counts(sheet.palette.size());
  for (int y = 0; y < reduced.height; ++y) {
    for (int x = 0; x < reduced.width; ++x) {
      // The counts belong to one square, so they start again from zero for the next.
      std::fill(counts.begin(), counts.end(), 0);
      uint8_t most = sheet.pixels[static_cast<std::size_t>(y * factor * sheet.width + x * factor)];
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t colour = sheet.pixels[static_cast<std::size_t>((y * factor + dy) * sheet.width + x * factor + dx)];
          if (++counts[colour] > counts[most]) most = colour;
        }
      }
      reduced.pixels[static_cast<std::size_t>(y * reduced.width + x)] = most;
    }
  }
  return reduced;
}

IndexedImage OverviewImage(const LevelSet& levels, const IndexedImage& thumbnails, int columns) {
  const OverviewLayout layout(columns, kColumns * thumbnails.height, kRows * thumbnails.height);
  IndexedImage overview;
  overview.width = layout.width;
  overview.height = layout.height;
  overview.palette = thumbnails.palette;
  // Added after the copied entries, so the thumbnails' indexes stay valid in the overview.
  const uint8_t gap = PaletteIndex(&overview, kOverviewGapColour);
  overview.pixels.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), gap);
  for (int level = 0; level < kLevelCount; ++level) {
    DrawLevel(levels, level, thumbnails, &overview, layout.Left(level), layout.Top(level));
  }
  return overview;
}
