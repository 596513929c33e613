/*
 * Handles pictures stored as one-byte palette indexes: finding or adding a colour, enlarging, and
 * expanding to RGB. New colours go only at the end of a palette, so pixels already written keep
 * their meaning.
 */
#include "render/indexed_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

uint8_t PaletteIndex(IndexedImage* image, uint32_t colour) {
  const auto found = std::find(image->palette.begin(), image->palette.end(), colour);
  if (found != image->palette.end()) return static_cast<uint8_t>(found - image->palette.begin());
  image->palette.push_back(colour);
  return static_cast<uint8_t>(image->palette.size() - 1);
}

IndexedImage ScaleImage(const IndexedImage& image, int scale) {
  IndexedImage scaled;
  scaled.width = image.width * scale;
  scaled.height = image.height * scale;
  scaled.palette = image.palette;
  const std::size_t factor = static_cast<std::size_t>(scale);
  const std::size_t sourceRow = static_cast<std::size_t>(image.width);
  const std::size_t targetRow = sourceRow * factor;
  scaled.pixels.resize(targetRow * static_cast<std::size_t>(scaled.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const uint8_t* source = image.pixels.data() + y * sourceRow;
    uint8_t* row = scaled.pixels.data() + y * factor * targetRow;
    // A pixel is one byte, so memset can repeat it. At scale 3 the row 1 2 becomes 1 1 1 2 2 2,
    // and the next loop copies that finished row twice below itself.
    for (std::size_t x = 0; x < sourceRow; ++x) std::memset(row + x * factor, source[x], factor);
    for (std::size_t k = 1; k < factor; ++k) std::memcpy(row + k * targetRow, row, targetRow);
  }
  return scaled;
}

std::vector<uint8_t> RgbPixels(const IndexedImage& image) {
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Each index must lie within the palette. The colour 0xFF8000 becomes the bytes 255, 128, 0.
    const uint32_t colour = image.palette[image.pixels[i]];
    rgb[3 * i] = static_cast<uint8_t>(colour >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(colour);
  }
  return rgb;
}
