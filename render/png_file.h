#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/indexed_image.h"

// The bytes of the image as a palette PNG file (1, 2, 4 or 8 bits per pixel, as few as its
// palette of 1 to 256 colours allows; no filtering, no interlace).
std::vector<uint8_t> EncodePng(const IndexedImage& image);

// Writes the image's PNG bytes safely: beside the target under a temporary name, renamed over it
// when complete. False with *error otherwise; an existing
// file is then left as it was.
bool WritePngFile(const std::string& path, const IndexedImage& image, std::string* error);
