#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/rgb_image.h"

// Encodes the image as a PNG file (8-bit RGB, no interlace) and writes it safely: beside the
// target under a temporary name, renamed over it when complete. False with *error otherwise;
// an existing file is then left as it was.
bool WritePngFile(const std::string& path, const RgbImage& image, std::string* error);
