// The save path on any levels and any region length: the levels (decoded from the input) are
// encoded as a save encodes them and written into a ROM image in memory; the image must then load
// back to the same levels as shown, keep its length, and hold new bytes only at the stream's
// place. A save that does not fit must leave the image as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "rom/rom_read.h"
#include "rom/rom_write.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// What the editor shows of a level set: every cell as GetCell gives it (sprites over tiles) and
// the sprites' places. Cells under sprites may come back otherwise (the codec's one known loss).
bool SameAsShown(const LevelSet& a, const LevelSet& b) {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& x = a.Level(l);
    const LevelRecord& y = b.Level(l);
    if (x.groupCount != y.groupCount || x.singleX != y.singleX || x.singleY != y.singleY) return false;
    for (int s = 0; s < x.groupCount; ++s)
      if (x.groupX[s] != y.groupX[s] || x.groupY[s] != y.groupY[s]) return false;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column)
        if (a.GetCell(l, column, row) != b.GetCell(l, column, row)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes of region length (up to 64 KB, beyond either layout's), then the levels' stream.
  if (size < 2 || size > (1 << 16)) return 0;
  const int32_t regionLength = int32_t{data[0]} | int32_t{data[1]} << 8;
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(data + 2, static_cast<int32_t>(size - 2));

  // A ROM image: 16 bytes before the region, 16 after it, filled with a pattern.
  const RomOffsets offsets{16, 16 + regionLength, 0, 0, 0};
  std::vector<uint8_t> image(static_cast<std::size_t>(regionLength) + 32);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 37 + 11);
  static const int fd = memfd_create("rom", 0);
  Check(fd >= 0);
  Check(ftruncate(fd, 0) == 0 && pwrite(fd, image.data(), image.size(), 0) == static_cast<ssize_t>(image.size()));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  EncodedLevels encoded;
  const bool fits = EncodeForSave(*levels, regionLength, &encoded);
  Check(fits == StreamFits(encoded.bits, regionLength));
  if (fits) {
    Check(encoded.bytes.size() == static_cast<std::size_t>((encoded.bits + 7) / 8));
    Check(WriteRomBytes(path, offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size()) == RomWriteError::None);
  }

  std::vector<uint8_t> after(image.size() + 1);
  Check(pread(fd, after.data(), after.size(), 0) == static_cast<ssize_t>(image.size()));
  after.resize(image.size());
  for (std::size_t i = 0; i < image.size(); ++i) {
    const bool stream = fits && i >= 16 && i < 16 + encoded.bytes.size();
    Check(after[i] == (stream ? encoded.bytes[i - 16] : image[i]));
  }
  if (!fits) return 0;

  RomRegions regions;
  auto loaded = std::make_unique<LevelSet>();
  std::string error;
  Check(ReadRomRegions(path, offsets, &regions, loaded.get(), &error));
  Check(regions.levelDataLength == regionLength);
  Check(SameAsShown(*levels, *loaded));
  return 0;
}
