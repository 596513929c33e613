/*
 * Enlarges an RGB image by a whole factor: each source row is widened once into the first of its
 * target rows, and that finished row is then copied down to the others.
 */
#include "render/rgb_image.h"

#include <cstddef>
#include <cstring>

RgbImage ScaleImage(const RgbImage& image, int scale) {
  RgbImage scaled;
  scaled.width = image.width * scale;
  scaled.height = image.height * scale;
  const std::size_t factor = static_cast<std::size_t>(scale);
  const std::size_t sourceRow = static_cast<std::size_t>(image.width) * 3;
  const std::size_t targetRow = sourceRow * factor;
  scaled.pixels.resize(targetRow * static_cast<std::size_t>(scaled.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const uint8_t* source = image.pixels.data() + y * sourceRow;
    uint8_t* row = scaled.pixels.data() + y * factor * targetRow;
    for (std::size_t x = 0; x < static_cast<std::size_t>(image.width); ++x) {
      for (std::size_t k = 0; k < factor; ++k) std::memcpy(row + (x * factor + k) * 3, source + x * 3, 3);
    }
    // Starts at 1 because copy 0 is the row just widened; at scale 1 nothing is left to copy.
    for (std::size_t k = 1; k < factor; ++k) std::memcpy(row + k * targetRow, row, targetRow);
  }
  return scaled;
}
