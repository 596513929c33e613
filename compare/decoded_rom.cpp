#include "compare/decoded_rom.h"

#include <algorithm>
#include <cstring>

#include "level/bit_reader.h"

namespace {

// Copies image[offset, offset + size) into buffer; what lies beyond the image's end is 0.
void CopyRegion(const PatchBytes& image, int64_t offset, uint8_t* buffer, std::size_t size) {
  std::memset(buffer, 0, size);
  const int64_t length = static_cast<int64_t>(image.size());
  if (offset >= length) return;
  const std::size_t count = static_cast<std::size_t>(std::min<int64_t>(length - offset, static_cast<int64_t>(size)));
  std::memcpy(buffer, image.data() + offset, count);
}

}  // namespace

const OffsetPreset* LayoutOfImage(const PatchBytes& image) {
  return PresetFitting(image.data(), std::min(image.size(), kLayoutHeaderBytes), static_cast<int64_t>(image.size()));
}

bool DecodeRomImage(PatchBytes image, const RomOffsets& offsets, DecodedRom* rom, std::string* error) {
  if (offsets.LevStrt < 0 || offsets.Graphic < 0 || offsets.Palette < 0 || offsets.TstLvlNum < 0 ||
      offsets.LevStop < offsets.LevStrt) {
    *error = "the ROM offsets name a negative position or a reversed level data region";
    return false;
  }
  rom->image = std::move(image);
  rom->offsets = offsets;
  rom->regions.levelDataLength = offsets.LevStop - offsets.LevStrt;
  CopyRegion(rom->image, offsets.Palette, rom->regions.palette, kPaletteRegionSize);
  CopyRegion(rom->image, offsets.Graphic, rom->regions.chr, kChrRegionSize);
  const int64_t length = static_cast<int64_t>(rom->image.size());
  const int64_t start = std::min<int64_t>(offsets.LevStrt, length);
  const int64_t stop = std::min<int64_t>(offsets.LevStop, length);
  MemorySource levelData(rom->image.data() + start, static_cast<std::size_t>(stop - start));
  rom->levels.Decode(levelData);
  return true;
}
