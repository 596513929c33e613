#include "render/png_file.h"

#include "core/file_io.h"

bool WritePngFile(const std::string& path, const IndexedImage& image, std::string* error) {
  const std::vector<uint8_t> png = EncodePng(image);
  // A picture is made again by running the command again: it need not wait for the disk.
  return ReplaceFile(path, png.data(), png.size(), error, FlushToDisk::No) == ReplaceResult::Written;
}
