// Any ROM file and any offsets the loader accepts: the regions read must be the file's bytes
// where it has them and zeros beyond, and the level data held never more than the file has
// or than 50 levels can span.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rom/rom_offsets.h"
#include "rom/rom_read.h"
#include "rom/rom_write.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

int32_t Offset(const uint8_t* bytes) { return int32_t{bytes[0]} | int32_t{bytes[1]} << 8; }

void CheckRegion(const uint8_t* region, std::size_t size, int64_t offset, const uint8_t* file,
                 int64_t fileSize) {
  for (std::size_t i = 0; i < size; ++i) {
    const int64_t at = offset + static_cast<int64_t>(i);
    Check(region[i] == (at < fileSize ? file[at] : 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Ten bytes of offsets (16 bits each, so that they fall into small files), a byte that may
  // stretch the level data region to 2 GB, then the file.
  constexpr std::size_t kHead = 11;
  if (size < kHead || size > (1 << 16) + kHead) return 0;
  RomOffsets offsets{Offset(data), Offset(data + 2), Offset(data + 4), Offset(data + 6),
                     Offset(data + 8)};
  if (data[10] & 1) offsets.LevStop = INT32_MAX;
  Check(CheckOffsets(&offsets).empty());  // no offset is negative; the region is repaired
  Check(offsets.LevStop > offsets.LevStrt);

  static const int fd = memfd_create("rom", 0);
  Check(fd >= 0);
  const uint8_t* file = data + kHead;
  const auto fileSize = static_cast<int64_t>(size - kHead);
  Check(ftruncate(fd, 0) == 0 && pwrite(fd, file, size - kHead, 0) == fileSize);

  RomRegions regions;
  std::string error;
  Check(ReadRomRegions("/proc/self/fd/" + std::to_string(fd), offsets, &regions, &error));
  CheckRegion(regions.palette, kPaletteRegionSize, offsets.Palette, file, fileSize);
  CheckRegion(regions.chr, kChrRegionSize, offsets.Graphic, file, fileSize);
  Check(regions.levelDataLength == offsets.LevStop - offsets.LevStrt);
  const int64_t held = std::clamp<int64_t>(fileSize - offsets.LevStrt, 0,
                                           std::min<int64_t>(regions.levelDataLength, kLongestStreamBytes));
  Check(static_cast<int64_t>(regions.levelData.size()) == held);
  CheckRegion(regions.levelData.data(), regions.levelData.size(), offsets.LevStrt, file, fileSize);
  return 0;
}
