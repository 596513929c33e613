#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB image: three bytes per pixel, rows from the top without gaps.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Every pixel repeated scale times in both directions.
RgbImage ScaleImage(const RgbImage& image, int scale);

// Encodes the image as a PNG file (8-bit RGB, no interlace) and writes it safely: beside the
// target under a temporary name, renamed over it when complete. False with *error otherwise;
// an existing file is then left as it was.
bool WritePngFile(const std::string& path, const RgbImage& image, std::string* error);
