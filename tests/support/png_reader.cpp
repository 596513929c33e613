/*
 * Decodes a PNG through libpng's simplified API into RGB pixels, noting whether it had a palette
 * and is fully opaque; a failure returns early with no pixels.
 */
#include "tests/support/png_reader.h"

#include <png.h>

#include <cstring>

Picture ReadPng(const std::string& path) {
  Picture picture;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // Read before the next line replaces the file's format with the requested one.
  picture.palette = image.format == (PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP);
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return picture;
  picture.opaque = true;
  picture.pixels.reserve(rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // The end pointer is exclusive, so R, G and B are copied and alpha is left out.
    picture.pixels.insert(picture.pixels.end(), &rgba[i], &rgba[i + 3]);
    picture.opaque = picture.opaque && rgba[i + 3] == 0xFF;
  }
  return picture;
}
