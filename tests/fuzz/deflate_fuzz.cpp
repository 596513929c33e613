// Any bytes, cut into rows of any length, compress into a zlib stream that zlib inflates back to
// exactly those bytes, no longer than the bound the writer sizes its buffer for.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/deflate_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes give the row length (0 and lengths beyond the window included).
  const std::size_t rowBytes = static_cast<std::size_t>(data[0]) << 9 | static_cast<std::size_t>(data[1]) << 1;
  data += 2;
  size -= 2;
  const std::vector<uint8_t> stream = DeflatePictureRows(data, size, rowBytes);
  if (stream.size() > 2 + size + size / 8 + 8) std::abort();
  std::vector<uint8_t> back(size + 1);
  uLongf length = back.size();
  if (uncompress(back.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) std::abort();
  if (length != size || (size != 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
