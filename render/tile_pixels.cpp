/*
 * Turns CHR and palette bytes into RGB pixels, and enlarges RGB pixels by repeating them.
 * DecodeSheetPixels does the decoding through the two tables below; DecodeFadedSpritePixels builds
 * on its sheet and goes back to the CHR bits only to learn which sprite pixels are transparent.
 * The caller supplies the input and output buffers at full size, since no function here checks a
 * length.
 */
#include "render/tile_pixels.h"

#include <cstring>

const uint32_t kMasterPalette[64] = {
    0x788084, 0x0000FC, 0x0000C4, 0x4028C4, 0x94008C, 0xAC0028, 0xAC1000, 0x8C1800,
    0x503000, 0x007800, 0x006800, 0x005800, 0x004058, 0x000000, 0x000000, 0x000000,
    0xBCC0C4, 0x0078FC, 0x0088FC, 0x6848FC, 0xDC00D4, 0xE40060, 0xFC3800, 0xE46018,
    0xAC8000, 0x00B800, 0x00A800, 0x00A848, 0x008894, 0x000000, 0x000000, 0x000000,
    0xFCF8FC, 0x38C0FC, 0x6888FC, 0x9C78FC, 0xFC78FC, 0xFC589C, 0xFC7858, 0xFCA048,
    0xFCB800, 0xBCF818, 0x58D858, 0x58F89C, 0x00E8E4, 0x606060, 0x000000, 0x000000,
    0xFCF8FC, 0xA4E8FC, 0xBCB8FC, 0xDCB8FC, 0xFCB8FC, 0xF4C0E0, 0xF4D0B4, 0xFCE0B4,
    0xFCD884, 0xDCF878, 0xB8F878, 0xB0F0D8, 0x00F8FC, 0xC8C0C0, 0x000000, 0x000000,
};

const uint8_t kBlockPalette[10] = {1, 1, 1, 2, 2, 1, 2, 3, 5, 4};

namespace {

constexpr int kTileCount = 40;
constexpr int kTileBytes = 16;  // 8 bytes of plane 0, then 8 bytes of plane 1

// The 2-bit value of pixel (x, y) of block `kind`: its four tiles lie column by column.
int BlockPixelValue(const uint8_t* chr, int kind, int x, int y) {
  // Tiles run down the left column, then down the right: for kind 8, pixel (9, 3) lies in tile 4 *
  // 8 + 2 * 1 + 0 = 34, at row 3, column 1.
  const int t = 4 * kind + 2 * (x / 8) + y / 8;
  const int r = y % 8, c = x % 8;
  return (((chr[kTileBytes * t + 8 + r] >> (7 - c)) & 1) << 1) | ((chr[kTileBytes * t + r] >> (7 - c)) & 1);
}

}  // namespace

void DecodeSheetPixels(const uint8_t* chr, const uint8_t* pal, uint8_t* rgb) {
  for (int t = 0; t < kTileCount; ++t) {
    // Tile 7 goes to x0 = 24, y0 = 8: the lower right quarter of block 1, which spans x 16 to 31.
    const int x0 = 8 * (t / 2), y0 = 8 * (t % 2);
    const int subPalette = kBlockPalette[t / 4];
    for (int r = 0; r < 8; ++r) {
      const uint8_t plane0 = chr[kTileBytes * t + r];
      const uint8_t plane1 = chr[kTileBytes * t + 8 + r];
      for (int c = 0; c < 8; ++c) {
        const int value = (((plane1 >> (7 - c)) & 1) << 1) | ((plane0 >> (7 - c)) & 1);
        // Value 0 bypasses the sub-palette, so all blocks share one backdrop colour; block 8 with
        // value 2 reads pal[4 * 5 + 2] = pal[22].
        const uint8_t number = value == 0 ? pal[0] : pal[4 * subPalette + value];
        const uint32_t colour = kMasterPalette[number & 0x3F];
        uint8_t* pixel = rgb + 3 * (kSheetWidth * (y0 + r) + x0 + c);
        pixel[0] = static_cast<uint8_t>(colour >> 16);
        pixel[1] = static_cast<uint8_t>(colour >> 8);
        pixel[2] = static_cast<uint8_t>(colour);
      }
    }
  }
}

void ZoomSheetPixels(const uint8_t* rgb, uint8_t* zoomed) {
  for (int y = 0; y < kZoomHeight; ++y) {
    for (int x = 0; x < kZoomWidth; ++x) {
      std::memcpy(zoomed + 3 * (kZoomWidth * y + x),
                  rgb + 3 * (kSheetWidth * (y / kBlockZoom) + x / kBlockZoom), 3);
    }
  }
}

void DecodeFadedSpritePixels(const uint8_t* chr, const uint8_t* pal, uint8_t* rgb) {
  uint8_t sheet[kSheetPixelBytes];
  DecodeSheetPixels(chr, pal, sheet);
  for (int block = 0; block < kFadedBlocks; ++block) {
    // With eight tile kinds, block 11 is the second sprite (11 / 8 = 1) over tile 3 (11 % 8).
    const int sprite = kKindGroupSprite + block / kTileKinds, tile = block % kTileKinds;
    for (int y = 0; y < kBlockSize; ++y) {
      for (int x = 0; x < kBlockSize; ++x) {
        const uint8_t* under = sheet + 3 * (kSheetWidth * y + kBlockSize * tile + x);
        const uint8_t* over = sheet + 3 * (kSheetWidth * y + kBlockSize * sprite + x);
        uint8_t* pixel = rgb + 3 * (kFadedWidth * y + kBlockSize * block + x);
        // Asks the CHR bits, not the decoded colour: an opaque sprite pixel may have the same RGB
        // as the backdrop and must still be blended.
        const bool seeThrough = BlockPixelValue(chr, sprite, x, y) == 0;
        for (int channel = 0; channel < 3; ++channel) {
          // The sum is taken as int, so two channels of 252 give 504 / 2 = 252 without wrapping.
          pixel[channel] = seeThrough ? under[channel] : static_cast<uint8_t>((under[channel] + over[channel]) / 2);
        }
      }
    }
  }
}

void ScaleRgbPixels(const uint8_t* rgb, int width, int height, int scale, uint8_t* scaled) {
  // Widened before multiplying, so that a large picture does not overflow int.
  const std::size_t scaledWidth = static_cast<std::size_t>(width) * static_cast<std::size_t>(scale);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height) * static_cast<std::size_t>(scale); ++y) {
    uint8_t* row = scaled + 3 * scaledWidth * y;
    const uint8_t* source = rgb + 3 * static_cast<std::size_t>(width) * (y / static_cast<std::size_t>(scale));
    for (std::size_t x = 0; x < scaledWidth; ++x) std::memcpy(row + 3 * x, source + 3 * (x / static_cast<std::size_t>(scale)), 3);
  }
}
