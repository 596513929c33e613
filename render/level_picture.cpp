/*
 * Turns ROM graphics into an indexed tile sheet and draws levels from it. SheetImage decodes to
 * RGB first and then collects the colours into a palette. DrawLevel copies blocks from such a
 * sheet by cell value, and LevelImage gives it a canvas of exactly one level.
 */
#include "render/level_picture.h"

#include <cstddef>
#include <cstring>

#include "render/tile_pixels.h"

IndexedImage SheetImage(const RomRegions& regions) { return SheetImage(regions.chr, regions.palette); }

IndexedImage SheetImage(const uint8_t* chr640, const uint8_t* palette32) {
  uint8_t rgb[kSheetPixelBytes];
  DecodeSheetPixels(chr640, palette32, rgb);
  IndexedImage sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.pixels.resize(std::size_t{kSheetWidth} * kSheetHeight);
  for (std::size_t i = 0; i < sheet.pixels.size(); ++i) {
    const uint8_t* pixel = rgb + 3 * i;
    // Indexes follow the order in which colours first appear, and equal colours share one entry.
    sheet.pixels[i] = PaletteIndex(&sheet, uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2]);
  }
  return sheet;
}

// Copies indexes, not colours: the target's palette must begin with the sheet's. The level must
// fit at (left, top), as nothing is clipped.
void DrawLevel(const LevelSet& levels, int level, const IndexedImage& sheet, IndexedImage* target,
               int left, int top) {
  const std::size_t block = static_cast<std::size_t>(sheet.height);
  const std::size_t sheetRow = static_cast<std::size_t>(sheet.width);
  const std::size_t targetRow = static_cast<std::size_t>(target->width);
  uint8_t* const corner = target->pixels.data() + static_cast<std::size_t>(top) * targetRow + left;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const std::size_t kind = levels.GetCell(level, x, y);
      // Blocks lie side by side in the sheet, each as wide as the sheet is high: with 16-pixel
      // blocks, kind 3 starts at column 48.
      const uint8_t* source = sheet.pixels.data() + kind * block;
      uint8_t* cell = corner + static_cast<std::size_t>(y) * block * targetRow + static_cast<std::size_t>(x) * block;
      for (std::size_t row = 0; row < block; ++row) {
        std::memcpy(cell + row * targetRow, source + row * sheetRow, block);
      }
    }
  }
}

IndexedImage LevelImage(const LevelSet& levels, int level, const IndexedImage& sheet) {
  IndexedImage map;
  map.width = kColumns * sheet.height;
  map.height = kRows * sheet.height;
  map.palette = sheet.palette;
  map.pixels.resize(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
  DrawLevel(levels, level, sheet, &map, 0, 0);
  return map;
}
