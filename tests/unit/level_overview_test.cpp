// The overview of all levels as thumbnails: where each level lies and how a block is reduced.
#include "render/level_overview.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected size in pixels of the whole overview for a number of columns.
struct LayoutCase {
  int columns;
  int width, height;
};

class OverviewLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OverviewLayouts, GridOfThumbnailsWithGapsBetween) {
  const LayoutCase& c = GetParam();
  const OverviewLayout layout(c.columns);
  EXPECT_EQ(layout.width, c.width);
  EXPECT_EQ(layout.height, c.height);
  for (int level = 0; level < kLevelCount; ++level) {
    const int left = layout.Left(level), top = layout.Top(level);
    EXPECT_EQ(layout.LevelAt(left, top), level);
    // A thumbnail is 112 by 56 pixels, four for each of the 28 columns and 14 rows, so this is its
    // bottom right pixel.
    EXPECT_EQ(layout.LevelAt(left + 111, top + 55), level);
    EXPECT_LE(left + 112, layout.width);
    EXPECT_LE(top + 56, layout.height);
  }
}

// Two-pixel gaps lie between thumbnails, not around the edge, so n columns have n - 1 gaps. Seven
// columns need 8 rows, as 50 / 7 is rounded up.
INSTANTIATE_TEST_SUITE_P(Overview, OverviewLayouts,
                         ::testing::Values(LayoutCase{5, 5 * 112 + 4 * 2, 10 * 56 + 9 * 2},
                                           LayoutCase{1, 112, 50 * 56 + 49 * 2},
                                           LayoutCase{7, 7 * 112 + 6 * 2, 8 * 56 + 7 * 2},
                                           LayoutCase{50, 50 * 112 + 49 * 2, 56}));

TEST(OverviewLayout, GapsEmptyPlacesAndOutsideShowNoLevel) {
  const OverviewLayout layout(7);  // 8 rows, the last holding levels 49 and 50 only
  EXPECT_EQ(layout.LevelAt(112, 0), -1) << "the gap right of level 1";
  EXPECT_EQ(layout.LevelAt(113, 10), -1);
  // Thumbnails repeat every 112 + 2 = 114 pixels across, so x = 114 begins the second one, index
  // 1. Downwards they repeat every 58.
  EXPECT_EQ(layout.LevelAt(114, 10), 1);
  EXPECT_EQ(layout.LevelAt(0, 56), -1) << "the gap below level 1";
  EXPECT_EQ(layout.LevelAt(0, 58), 7);
  // Index 49 is 7 * 7 + 0, the first place of the eighth row. The place to its right would be
  // index 50, which does not exist.
  EXPECT_EQ(layout.LevelAt(layout.Left(49) + 10, layout.Top(49) + 10), 49);
  EXPECT_EQ(layout.LevelAt(layout.Left(49) + 114 + 10, layout.Top(49) + 10), -1) << "an empty place";
  EXPECT_EQ(layout.LevelAt(-1, 0), -1);
  EXPECT_EQ(layout.LevelAt(layout.width, 0), -1);
  EXPECT_EQ(layout.LevelAt(0, layout.height), -1);
}

// A sheet whose block k is filled with colour k, except for what a test paints into it.
IndexedImage PlainSheet() {
  // Ten blocks of 16 by 16 side by side, one for each kind from 0 to 9. The palette has 12
  // entries, so colours 10 and 11 are free for tests to paint with.
  IndexedImage sheet;
  sheet.width = 160;
  sheet.height = 16;
  for (uint32_t k = 0; k < 12; ++k) sheet.palette.push_back(0x111111 * k);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 160; ++x) sheet.pixels.push_back(static_cast<uint8_t>(x / 16));
  return sheet;
}

TEST(ThumbnailSheet, EachSquareTakesItsMostFrequentColourTheEarlierOnATie) {
  IndexedImage sheet = PlainSheet();
  // Works on the sheet by reference, so the painting has to come before ThumbnailSheet reads it.
  auto paint = [&sheet](int x, int y, int colour) { sheet.pixels[static_cast<std::size_t>(y * 160 + x)] = static_cast<uint8_t>(colour); };
  // Block 2's top left square: 9 pixels of colour 10 outvote 7 of the block's own.
  for (int i = 0; i < 9; ++i) paint(32 + i % 4, i / 4, 10);
  // Block 3's top left square: 8 against 8; colour 3 comes first in row order.
  for (int i = 8; i < 16; ++i) paint(48 + i % 4, i / 4, 11);
  // Block 4's top left square: 8 against 8; colour 11 comes first.
  for (int i = 0; i < 8; ++i) paint(64 + i % 4, i / 4, 11);

  const IndexedImage thumbnails = ThumbnailSheet(sheet);
  // Each 4 by 4 square becomes one pixel, so 160 by 16 shrinks to 40 by 4.
  ASSERT_EQ(thumbnails.width, 40);
  ASSERT_EQ(thumbnails.height, 4);
  EXPECT_EQ(thumbnails.palette, sheet.palette);
  // Block k begins at thumbnail column 4k, so pixel 8 is block 2's top left square.
  EXPECT_EQ(thumbnails.pixels[8], 10);
  EXPECT_EQ(thumbnails.pixels[12], 3);
  EXPECT_EQ(thumbnails.pixels[16], 11);
  EXPECT_EQ(thumbnails.pixels[9], 2) << "the square beside is block 2's own";
  EXPECT_EQ(thumbnails.pixels[3 * 40 + 39], 9);
}

TEST(OverviewImage, ThumbnailsInPlaceAndTheGapColourAddedAroundThem) {
  auto levels = std::make_unique<LevelSet>();
  levels->Reset();
  LevelRecord& last = levels->Level(49);
  // Each cell of the last level gets kind 5, which tells its thumbnail apart from the zeros of the
  // other levels.
  for (auto& row : last.cells)
    for (uint8_t& cell : row) cell = 5;
  const IndexedImage thumbnails = ThumbnailSheet(PlainSheet());
  const IndexedImage overview = OverviewImage(*levels, thumbnails, 7);
  const OverviewLayout layout(7);
  ASSERT_EQ(overview.width, layout.width);
  ASSERT_EQ(overview.height, layout.height);
  // The gap colour is appended as entry 12, after the sheet's 12 colours, so the thumbnails' pixel
  // values stay valid.
  ASSERT_EQ(overview.palette.size(), 13u);
  EXPECT_EQ(overview.palette[12], kOverviewGapColour);
  const auto at = [&overview](int x, int y) { return overview.pixels[static_cast<std::size_t>(y * overview.width + x)]; };
  EXPECT_EQ(at(0, 0), 8) << "level 1's group sprite";
  // Reset puts the single sprite at cell (0, 1), which begins four pixels down.
  EXPECT_EQ(at(0, 4), 9) << "its single sprite";
  EXPECT_EQ(at(4, 0), 0);
  EXPECT_EQ(at(112, 0), 12);
  // Pixel (20, 20) lies in cell (5, 5), away from the two sprites that cover the tiles in column
  // 0.
  EXPECT_EQ(at(layout.Left(49) + 20, layout.Top(49) + 20), 5);
  EXPECT_EQ(at(layout.width - 1, layout.height - 1), 12) << "an empty place";
}

}  // namespace
