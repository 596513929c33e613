// Decoding CHR tiles and palettes into the normal and zoomed sheets.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "render/tile_pixels.h"
#include "tests/support/rom_image.h"

namespace {

struct Sheet {
  std::vector<uint8_t> rgb = std::vector<uint8_t>(kSheetPixelBytes, 0);

  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[3 * (kSheetWidth * y + x)];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

Sheet Decode(const std::array<uint8_t, kChrBytes>& chr, const std::array<uint8_t, kPaletteBytes>& pal) {
  Sheet sheet;
  DecodeSheetPixels(chr.data(), pal.data(), sheet.rgb.data());
  return sheet;
}

// Colour numbers whose master colours all differ, one for each palette byte.
// Byte 0 (0x00) shows as 0x788084.
constexpr uint32_t kByteZeroRgb = 0x788084;
std::array<uint8_t, kPaletteBytes> DistinctPalette() {
  return {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
          0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
          0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x21, 0x22, 0x23, 0x24, 0x25};
}

TEST(TilePixels, PlaneBitsGiveValuesFromTheLeftmostBit) {
  std::array<uint8_t, kChrBytes> chr{};
  chr[0] = 0x80;  // plane 0 of tile 0, row 0
  chr[8] = 0x01;  // plane 1 of the same row
  const auto pal = DistinctPalette();
  const Sheet sheet = Decode(chr, pal);
  // Block 0 uses sub-palette 1 (bytes 4 to 7): value 1 takes byte 5 (0x05), value 2 byte 6
  // (0x06); value 0 takes byte 0.
  const uint32_t expected[8] = {0xAC0028, kByteZeroRgb, kByteZeroRgb, kByteZeroRgb,
                                kByteZeroRgb, kByteZeroRgb, kByteZeroRgb, 0xAC1000};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(sheet.At(x, 0), expected[x]) << "x " << x;
  }
}

TEST(TilePixels, EachBlockTakesItsOwnSubPaletteAndValueZeroTakesByteZero) {
  std::array<uint8_t, kChrBytes> chr{};
  for (int t = 0; t < 40; ++t) {
    for (int r = 0; r < 4; ++r) chr[16 * t + 8 + r] = 0xFF;  // rows 0 to 3: value 2; rows 4 to 7: 0
  }
  const auto pal = DistinctPalette();
  const Sheet sheet = Decode(chr, pal);
  // The colour of pixel value 2 in each block: palette byte 6 (sub-palette 1), 10 (2), 14 (3),
  // 22 (5) or 18 (4).
  const uint32_t valueTwoRgb[10] = {0xAC1000, 0xAC1000, 0xAC1000, 0x006800, 0x006800,
                                    0xAC1000, 0x006800, 0xBCC0C4, 0xAC8000, 0xDC00D4};
  for (int kind = 0; kind < 10; ++kind) {
    for (int x : {0, 7, 8, 15}) {
      for (int y : {0, 8}) {  // top and bottom tiles of the block, row 0 of each
        EXPECT_EQ(sheet.At(16 * kind + x, y), valueTwoRgb[kind]) << kind;
        EXPECT_EQ(sheet.At(16 * kind + x, y + 4), kByteZeroRgb) << kind;
      }
    }
  }
}

TEST(TilePixels, TilesStandColumnByColumnInTheirBlock) {
  // Tile 4k is top left, 4k + 1 bottom left, 4k + 2 top right, 4k + 3 bottom right.
  // Value 3 takes palette byte 7 in block 0 (sub-palette 1), byte 19 in block 9 (sub-palette 4).
  struct Case { int tile, x0, y0; uint32_t filled; };
  for (const Case c : {Case{0, 0, 0, 0x8C1800}, Case{1, 0, 8, 0x8C1800}, Case{2, 8, 0, 0x8C1800},
                       Case{3, 8, 8, 0x8C1800}, Case{37, 144, 8, 0xE40060}, Case{38, 152, 0, 0xE40060}}) {
    std::array<uint8_t, kChrBytes> chr{};
    for (int r = 0; r < 16; ++r) chr[16 * c.tile + r] = 0xFF;  // value 3 everywhere
    const Sheet sheet = Decode(chr, DistinctPalette());
    for (int y = 0; y < kSheetHeight; ++y) {
      for (int x = 0; x < kSheetWidth; ++x) {
        const bool inside = x >= c.x0 && x < c.x0 + 8 && y >= c.y0 && y < c.y0 + 8;
        ASSERT_EQ(sheet.At(x, y), inside ? c.filled : kByteZeroRgb)
            << "tile " << c.tile << " at " << x << "," << y;
      }
    }
  }
}

TEST(TilePixels, ColourNumbersKeepOnlyTheirLowSixBits) {
  struct Case { uint8_t number; uint32_t rgb; };
  for (const Case c : {Case{0x4F, 0x000000}, Case{0x0F, 0x000000}, Case{0x20, 0xFCF8FC},
                       Case{0x30, 0xFCF8FC}, Case{0x60, 0xFCF8FC}, Case{0xD6, 0xFC3800},
                       Case{0x3E, 0x000000}, Case{0x2D, 0x606060}}) {
    std::array<uint8_t, kChrBytes> chr{};
    std::array<uint8_t, kPaletteBytes> pal{};
    pal[0] = c.number;  // an all-zero CHR region shows only palette byte 0
    const Sheet sheet = Decode(chr, pal);
    for (int y = 0; y < kSheetHeight; ++y) {
      for (int x = 0; x < kSheetWidth; ++x) {
        ASSERT_EQ(sheet.At(x, y), c.rgb) << std::hex << int{c.number} << " at " << x << "," << y;
      }
    }
  }
}

TEST(TilePixels, ZoomDoublesEveryPixelBothWays) {
  // Four marked pixels of the normal sheet, among them its corners; everything else black.
  struct Mark { int x, y; uint32_t rgb; };
  std::vector<uint8_t> normal(kSheetPixelBytes, 0);
  for (const Mark m : {Mark{0, 0, 0x112233}, Mark{1, 0, 0x445566}, Mark{17, 3, 0x778899},
                       Mark{159, 15, 0xAABBCC}}) {
    uint8_t* p = &normal[3 * (kSheetWidth * m.y + m.x)];
    p[0] = static_cast<uint8_t>(m.rgb >> 16), p[1] = static_cast<uint8_t>(m.rgb >> 8), p[2] = static_cast<uint8_t>(m.rgb);
  }
  std::vector<uint8_t> zoomed(kZoomPixelBytes, 0xEE);
  ZoomSheetPixels(normal.data(), zoomed.data());
  // Each mark covers the 2 x 2 square whose top left corner is given here.
  const Mark squares[] = {{0, 0, 0x112233}, {2, 0, 0x445566}, {34, 6, 0x778899}, {318, 30, 0xAABBCC}};
  for (int y = 0; y < kZoomHeight; ++y) {
    for (int x = 0; x < kZoomWidth; ++x) {
      uint32_t expected = 0;
      for (const Mark& square : squares)
        if (x >= square.x && x < square.x + 2 && y >= square.y && y < square.y + 2) expected = square.rgb;
      const uint8_t* p = &zoomed[3 * (kZoomWidth * y + x)];
      ASSERT_EQ((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2], expected) << x << "," << y;
    }
  }
}

}  // namespace

namespace {

// A sprite seen through: the tile where the sprite's pixel value is 0, the mean of both elsewhere.
TEST(TilePixels, FadedSpritesShowTheTileThroughTheirTransparentPixels) {
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 7);
  std::vector<uint8_t> sheet(kSheetPixelBytes), faded(kFadedPixelBytes);
  DecodeSheetPixels(chr.data(), palette.data(), sheet.data());
  DecodeFadedSpritePixels(chr.data(), palette.data(), faded.data());
  int seeThrough = 0, blended = 0;
  for (const int sprite : {kKindGroupSprite, kKindSingleSprite}) {
    for (int tile = 0; tile < kTileKinds; ++tile) {
      const int block = (sprite - kKindGroupSprite) * kTileKinds + tile;
      for (int y = 0; y < kBlockSize; ++y) {
        for (int x = 0; x < kBlockSize; ++x) {
          // Pixel (x, y) of a block lies in tile 4 * kind + 2 * (x / 8) + y / 8, row y % 8.
          const int t = 4 * sprite + 2 * (x / 8) + y / 8, bit = 7 - x % 8;
          const int value = ((chr[16 * t + y % 8] >> bit) & 1) | (((chr[16 * t + 8 + y % 8] >> bit) & 1) << 1);
          for (int c = 0; c < 3; ++c) {
            const int under = sheet[3 * (kSheetWidth * y + kBlockSize * tile + x) + c];
            const int over = sheet[3 * (kSheetWidth * y + kBlockSize * sprite + x) + c];
            const int expected = value == 0 ? under : (under + over) / 2;
            ASSERT_EQ(faded[3 * (kFadedWidth * y + kBlockSize * block + x) + c], expected)
                << "sprite " << sprite << " tile " << tile << " at " << x << "," << y;
          }
          ++(value == 0 ? seeThrough : blended);
        }
      }
    }
  }
  EXPECT_GT(seeThrough, 0);
  EXPECT_GT(blended, 0);
}

TEST(TilePixels, ScalingRepeatsEveryPixelExactlyScaleTimes) {
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};  // 3 x 2
  for (const int scale : {1, 2, 3, 4, 6, 8}) {
    std::vector<uint8_t> scaled(std::size_t{18} * scale * scale);
    ScaleRgbPixels(rgb, 3, 2, scale, scaled.data());
    for (int y = 0; y < 2 * scale; ++y) {
      for (int x = 0; x < 3 * scale; ++x) {
        ASSERT_EQ(scaled[3 * (3 * scale * y + x)], rgb[3 * (3 * (y / scale) + x / scale)])
            << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
