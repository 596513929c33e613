#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rom/rom_offsets.h"

constexpr std::size_t kPaletteRegionSize = 32;
constexpr std::size_t kChrRegionSize = 640;

// The three regions a load reads from a ROM file. Bytes beyond the end of the file read as 0.
struct RomRegions {
  uint8_t palette[kPaletteRegionSize];
  uint8_t chr[kChrRegionSize];
  // Only the bytes of the level data region that the file holds, and of those no more than the
  // longest stream of 50 levels (kLongestStreamBytes): a region named far beyond the file's end or
  // far into a huge file costs nothing. Decoding these bytes gives the levels the whole region
  // would give, because the bit stream reads zeros past its buffer and stops after level 49.
  std::vector<uint8_t> levelData;
  int32_t levelDataLength;  // LevStop - LevStrt: the region's size, the save's budget
};

// Reads the palette, CHR and level data regions named by offsets, which CheckOffsets has
// accepted. Returns false with a message in *error when the file cannot be opened or read,
// or when the offsets name a negative position or a reversed region.
bool ReadRomRegions(const std::string& path, const RomOffsets& offsets, RomRegions* out,
                    std::string* error);
