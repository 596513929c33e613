// Any CHR and palette bytes make a tile sheet whose every pixel is a colour of the master
// palette, and whose zoomed sheet doubles every pixel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "render/tile_pixels.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsMasterColour(const uint8_t* pixel) {
  static const std::vector<bool> master = [] {
    std::vector<bool> colours(1 << 24);
    for (uint32_t rgb : kMasterPalette) colours[rgb] = true;
    return colours;
  }();
  return master[uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2]];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The palette first, then the CHR bytes; what the input lacks is 0, as for a short ROM.
  auto palette = std::make_unique<uint8_t[]>(kPaletteBytes);
  auto chr = std::make_unique<uint8_t[]>(kChrBytes);
  std::memset(palette.get(), 0, kPaletteBytes);
  std::memset(chr.get(), 0, kChrBytes);
  const std::size_t paletteTaken = std::min(size, kPaletteBytes);
  std::memcpy(palette.get(), data, paletteTaken);
  std::memcpy(chr.get(), data + paletteTaken, std::min(size - paletteTaken, kChrBytes));

  const std::size_t sheetBytes = std::size_t{kSheetWidth} * kSheetHeight * 3;
  const std::size_t zoomBytes = std::size_t{kZoomWidth} * kZoomHeight * 3;
  auto rgb = std::make_unique<uint8_t[]>(sheetBytes);
  auto zoomed = std::make_unique<uint8_t[]>(zoomBytes);
  DecodeSheetPixels(chr.get(), palette.get(), rgb.get());
  ZoomSheetPixels(rgb.get(), zoomed.get());

  for (std::size_t i = 0; i < sheetBytes; i += 3) Check(IsMasterColour(rgb.get() + i));
  auto expected = std::make_unique<uint8_t[]>(zoomBytes);
  for (int y = 0; y < kZoomHeight; ++y)
    for (int x = 0; x < kZoomWidth; ++x)
      for (int c = 0; c < 3; ++c)
        expected[3 * (y * kZoomWidth + x) + c] = rgb[3 * ((y / 2) * kSheetWidth + x / 2) + c];
  Check(std::memcmp(zoomed.get(), expected.get(), zoomBytes) == 0);
  return 0;
}
