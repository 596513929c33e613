// Any ROM file and any offsets the loader accepts: the regions read must be the file's bytes
// where it has them and zeros beyond, and the levels those that decoding the whole level data
// region in memory gives, however long the region.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "rom/rom_offsets.h"
#include "rom/rom_read.h"
#include "level/level_set.h"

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
  auto levels = std::make_unique<LevelSet>();
  std::string error;
  Check(ReadRomRegions("/proc/self/fd/" + std::to_string(fd), offsets, &regions, levels.get(), &error));
  CheckRegion(regions.palette, kPaletteRegionSize, offsets.Palette, file, fileSize);
  CheckRegion(regions.chr, kChrRegionSize, offsets.Graphic, file, fileSize);
  Check(regions.levelDataLength == offsets.LevStop - offsets.LevStrt);

  // The region as far as the file holds it, decoded in memory.
  const int64_t start = std::min<int64_t>(offsets.LevStrt, fileSize);
  const int64_t stop = std::min<int64_t>(offsets.LevStop, fileSize);
  auto whole = std::make_unique<LevelSet>();
  whole->Decode(file + start, static_cast<int32_t>(stop - start));
  Check(std::memcmp(whole.get(), levels.get(), sizeof(LevelSet)) == 0);
  return 0;
}
