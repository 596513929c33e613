/*
 * Recognises the layout of a ROM image in memory and decodes its regions and levels.
 */
#include "compare/decoded_rom.h"

#include <algorithm>

#include "rom/rom_image.h"

const OffsetPreset* LayoutOfImage(const PatchBytes& image) {
  // The minimum keeps an image shorter than the header from being read past its end.
  return PresetFitting(image.data(), std::min(image.size(), kLayoutHeaderBytes), static_cast<int64_t>(image.size()));
}

bool DecodeRomImage(PatchBytes image, const RomOffsets& offsets, DecodedRom* rom, std::string* error) {
  if (!ReadImageRegions(image.data(), image.size(), offsets, &rom->regions, &rom->levels, error)) return false;
  // Moved only after the read, which still needs the bytes.
  rom->image = std::move(image);
  rom->offsets = offsets;
  return true;
}
