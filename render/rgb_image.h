#pragma once

#include <cstdint>
#include <vector>

// An 8-bit RGB image: three bytes per pixel, rows from the top without gaps.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Every pixel repeated scale times in both directions.
RgbImage ScaleImage(const RgbImage& image, int scale);
