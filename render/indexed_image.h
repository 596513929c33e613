#pragma once

#include <cstdint>
#include <vector>

// A picture of few colours: one palette index per pixel, rows from the top without gaps. The
// game's blocks hold at most 16 colours (the common background colour and three colours of each
// of the five sub-palettes in use), so every picture of levels fits in a small palette.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB of each index, at most 256
  std::vector<uint8_t> pixels;    // width * height indexes into the palette
};

// The index of colour in the image's palette, added at the end when it is not there yet.
uint8_t PaletteIndex(IndexedImage* image, uint32_t colour);

// Every pixel repeated scale times in both directions; the same palette.
IndexedImage ScaleImage(const IndexedImage& image, int scale);

// The picture as 8-bit RGB: three bytes per pixel, rows from the top without gaps.
std::vector<uint8_t> RgbPixels(const IndexedImage& image);
