/*
 * Takes the palette, the CHR bytes and the levels out of a ROM image in memory. ReadImageRegions
 * checks the offsets first, because its casts to unsigned types need non-negative offsets and an
 * ordered region. After that a short image is no error.
 */
#include "rom/rom_image.h"

#include <algorithm>
#include <cstring>

#include "level/bit_reader.h"

namespace {

// Fills buffer[0, size) from the image at offset; what lies beyond its end stays 0.
void CopyRegion(const uint8_t* image, std::size_t imageSize, int64_t offset, uint8_t* buffer, std::size_t size) {
  // Cleared before the range test, so the early return leaves zeros too.
  std::memset(buffer, 0, size);
  if (offset < 0 || static_cast<uint64_t>(offset) >= imageSize) return;
  const std::size_t from = static_cast<std::size_t>(offset);
  std::memcpy(buffer, image + from, std::min(size, imageSize - from));
}

}  // namespace

const char* RegionOffsetsFault(const RomOffsets& offsets) {
  // LevStop equal to LevStrt passes: an empty region is allowed.
  if (offsets.LevStrt < 0 || offsets.Graphic < 0 || offsets.Palette < 0 || offsets.LevStop < offsets.LevStrt) {
    return "the ROM offsets name a negative position or a reversed level data region";
  }
  return nullptr;
}

bool ReadImageRegions(const uint8_t* image, std::size_t size, const RomOffsets& offsets, RomRegions* out,
                      LevelSet* levels, std::string* error) {
  if (const char* fault = RegionOffsetsFault(offsets)) {
    *error = fault;
    return false;
  }
  const int64_t length = int64_t{offsets.LevStop} - offsets.LevStrt;
  out->levelDataLength = static_cast<int32_t>(length);
  CopyRegion(image, size, offsets.Palette, out->palette, kPaletteRegionSize);
  CopyRegion(image, size, offsets.Graphic, out->chr, kChrRegionSize);
  // The region as far as the image holds it; the decoder reads zeros past that.
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(offsets.LevStrt), size);
  // start is capped at size, so size - start cannot wrap: 1000 bytes with LevStrt 1200 give start
  // 1000 and held 0.
  const std::size_t held = std::min<std::size_t>(static_cast<std::size_t>(length), size - start);
  MemorySource levelData(image + start, held);
  levels->Decode(levelData);
  return true;
}
