#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/level_set.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"

// The fault of offsets that no read can follow: a negative position or a reversed level data
// region; nullptr when the regions can be read.
const char* RegionOffsetsFault(const RomOffsets& offsets);

// ReadRomRegions for a ROM image held in memory (the browser page's whole file): the palette and
// CHR regions and the 50 levels decoded from the level data region, what lies beyond the image's
// end read as 0. Fails only for offsets that RegionOffsetsFault refuses, with its text in *error.
bool ReadImageRegions(const uint8_t* image, std::size_t size, const RomOffsets& offsets, RomRegions* out,
                      LevelSet* levels, std::string* error);
