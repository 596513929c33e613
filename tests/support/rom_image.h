#pragma once
// ROM images built from our own levels and graphics, laid out as a set of offsets says.

#include <cstdint>
#include <vector>

#include "level/level_set.h"
#include "rom/rom_offsets.h"

// Bytes made from `seed` by a small linear congruential generator: the same on every machine.
std::vector<uint8_t> RandomBytes(std::size_t count, uint32_t seed);

// 640 CHR bytes and 32 palette bytes (colour numbers 0x00 to 0x3F) made from `seed`.
void MakeGraphics(std::vector<uint8_t>* chr, std::vector<uint8_t>* palette, unsigned seed);

// A ROM image laid out as `offsets` says: an iNES header, `levels` encoded at the start of the
// level data region, the CHR and palette bytes, test level number 1. Without `filler` the image
// ends with its last region and every other byte is 0; with it, the image is `filler` with the
// header and regions written over it, cut where it ends. Throws when the levels do not fit
// their region.
std::vector<uint8_t> MakeRomImage(LevelSet& levels, const std::vector<uint8_t>& chr,
                                  const std::vector<uint8_t>& palette,
                                  const RomOffsets& offsets = kExpandedOffsets,
                                  std::vector<uint8_t> filler = {});
