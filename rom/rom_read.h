#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/level_set.h"
#include "rom/rom_offsets.h"

constexpr std::size_t kPaletteRegionSize = 32;
constexpr std::size_t kChrRegionSize = 640;

// The palette and CHR regions a load reads from a ROM file, and the level data region's length.
// Bytes beyond the end of the file read as 0.
struct RomRegions {
  uint8_t palette[kPaletteRegionSize];
  uint8_t chr[kChrRegionSize];
  int32_t levelDataLength;  // LevStop - LevStrt: the region's size, the save's budget
};

// Reads the palette and CHR regions named by offsets, which CheckOffsets has accepted, and
// decodes the 50 levels from the whole level data region into *levels. The region is read piece
// by piece as the decoder goes and no further than it goes, so a region of any length (up to
// 2 GB, inside a large file) costs no more memory than a real one; what lies beyond the end of
// the file reads as 0. Returns false with the fault in *error (the caller names the file) when
// the file cannot be opened or read, is not a regular file, or when the offsets name a negative
// position or a reversed region; *levels is then not meaningful.
bool ReadRomRegions(const std::string& path, const RomOffsets& offsets, RomRegions* out,
                    LevelSet* levels, std::string* error);

// The preset whose layout the file at `path` fits (PresetFitting), or nullptr: when it fits none,
// with *error empty, or when it cannot be read, with the reason in *error. *misfit, when given,
// gets LayoutMisfit's words for a file that can be read.
const OffsetPreset* PresetOfFile(const std::string& path, std::string* error, std::string* misfit = nullptr);
