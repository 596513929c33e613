#pragma once

#include <cstddef>
#include <cstdint>

#include "level/level_set.h"

// A block is 2 x 2 tiles of 8 x 8 pixels: 16 x 16 pixels in the tile sheet and as a cell of the
// map view. The tile picker and the current-tile view show it zoomed, twice as large.
constexpr int kBlockSize = 16;
constexpr int kBlockZoom = 2;
constexpr int kZoomedBlockSize = kBlockZoom * kBlockSize;  // 32

// The ten blocks (one per cell kind) side by side: 16 x 16 pixels each in the normal sheet,
// 32 x 32 in the zoomed one. Pixels are RGB, three bytes each, rows from the top without gaps.
constexpr int kSheetWidth = kCellKinds * kBlockSize, kSheetHeight = kBlockSize;           // 160 x 16
constexpr int kZoomWidth = kCellKinds * kZoomedBlockSize, kZoomHeight = kZoomedBlockSize;  // 320 x 32
constexpr std::size_t kChrBytes = 640, kPaletteBytes = 32;
constexpr std::size_t kSheetPixelBytes = std::size_t{kSheetWidth} * kSheetHeight * 3;  // 7680
constexpr std::size_t kZoomPixelBytes = std::size_t{kZoomWidth} * kZoomHeight * 3;     // 30720

// RGB (0xRRGGBB) of every NES colour number 0x00 to 0x3F.
extern const uint32_t kMasterPalette[64];
// The sub-palette (0 to 7) each block is drawn with: tiles use background sub-palettes 1 to 3,
// the group sprite sprite sub-palette 5, the single sprite sprite sub-palette 4.
extern const uint8_t kBlockPalette[10];

// Decodes the 40 two-plane CHR tiles into the 160 x 16 sheet. Block k is made of tiles 4k to
// 4k + 3, placed column by column. Pixel value 0 always takes palette byte 0; colour numbers
// keep only their low six bits. Any input bytes make a sheet.
void DecodeSheetPixels(const uint8_t* chr640, const uint8_t* palette32, uint8_t* rgb);

// Repeats every pixel of the 160 x 16 sheet kBlockZoom times in both directions into the
// 320 x 32 sheet.
void ZoomSheetPixels(const uint8_t* rgb, uint8_t* zoomed);

// The sprites seen through: for each sprite kind (8, then 9) and each tile kind 0 to 7, the
// sprite's block drawn half transparent over the tile's block. Where the sprite's pixel value is
// 0 (transparent, as on the console) the tile shows as it is; elsewhere each channel is the mean
// of the two. Block (sprite - 8) * kTileKinds + tile of a 256 x 16 sheet.
constexpr int kFadedBlocks = 2 * kTileKinds;
constexpr int kFadedWidth = kFadedBlocks * kBlockSize, kFadedHeight = kBlockSize;  // 256 x 16
constexpr std::size_t kFadedPixelBytes = std::size_t{kFadedWidth} * kFadedHeight * 3;
void DecodeFadedSpritePixels(const uint8_t* chr640, const uint8_t* palette32, uint8_t* rgb);

// Repeats every pixel of a width x height RGB picture `scale` times in both directions: no blur,
// and exactly `scale` copies of each pixel at every scale (the toolkit's own nearest-neighbour
// scaling rounds its steps and, at 3x, repeats some pixels twice and others four times).
void ScaleRgbPixels(const uint8_t* rgb, int width, int height, int scale, uint8_t* scaled);
