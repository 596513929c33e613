/*
 * Encodes an RGB image into a byte vector through libpng and then hands the whole buffer to
 * ReplaceFile. Since encoding ends before the disk is touched, a libpng error cannot leave a
 * half-written picture.
 */
#include "cli/png_image.h"

#include <png.h>

#include <cstring>

#include "core/file_io.h"

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng falls back to a stdio flush when given none, which would treat the vector as a FILE.
void FlushNothing(png_structp) {}

// The whole PNG stream in memory; false when libpng gives up.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rows are packed with no padding: at width 10 a row takes 30 bytes and row 2 starts at byte 60.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  // Filled before setjmp and not changed afterwards, so it is still valid after a jump back.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = const_cast<png_bytep>(image.pixels.data() + y * rowBytes);
  }
  // libpng reports errors by longjmp; nothing here owns anything that a jump would leak.
  if (setjmp(png_jmpbuf(png))) {
    // Reached by a jump from any libpng call below; *out may then hold part of a stream, which
    // WritePngFile drops.
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const RgbImage& image, std::string* error) {
  std::vector<uint8_t> encoded;
  if (!EncodePng(image, &encoded)) {
    *error = "cannot encode the picture";
    return false;
  }
  return ReplaceFile(path, encoded.data(), encoded.size(), error) == ReplaceResult::Written;
}
