#include "render/level_picture.h"

#include <cstddef>
#include <cstring>

#include "render/tile_pixels.h"

RgbImage SheetImage(const RomRegions& regions) {
  RgbImage sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.pixels.resize(kSheetPixelBytes);
  DecodeSheetPixels(regions.chr, regions.palette, sheet.pixels.data());
  return sheet;
}

RgbImage LevelImage(const LevelSet& levels, int level, const RgbImage& sheet) {
  constexpr std::size_t kBlockRowBytes = 16 * 3;
  RgbImage map;
  map.width = kMapWidth;
  map.height = kMapHeight;
  map.pixels.resize(std::size_t{kMapWidth} * kMapHeight * 3);
  const std::size_t sheetRow = static_cast<std::size_t>(sheet.width) * 3;
  const std::size_t mapRow = std::size_t{kMapWidth} * 3;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const std::size_t kind = levels.GetCell(level, x, y);
      const uint8_t* block = sheet.pixels.data() + kind * kBlockRowBytes;
      uint8_t* cell = map.pixels.data() + static_cast<std::size_t>(y) * 16 * mapRow +
                      static_cast<std::size_t>(x) * kBlockRowBytes;
      for (std::size_t row = 0; row < 16; ++row) {
        std::memcpy(cell + row * mapRow, block + row * sheetRow, kBlockRowBytes);
      }
    }
  }
  return map;
}
