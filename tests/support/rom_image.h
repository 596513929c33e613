#pragma once
// ROM images built from our own levels and graphics, laid out as a set of offsets says, and the
// entries of offsets files.

#include <cstdint>
#include <ostream>
#include <string>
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

// The entry of an offsets file for the ROM file `name` at `index`, as the offsets store writes it:
// "<index>_Name=<name>", then "<index>_<key>=<decimal value>" for each offset.
std::string OffsetsFileEntry(long index, const std::string& name, const RomOffsets& offsets);

inline bool SameOffsets(const RomOffsets& a, const RomOffsets& b) {
  for (const OffsetField& field : kOffsetFields)
    if (a.*field.member != b.*field.member) return false;
  return true;
}

// Offsets in hexadecimal, for the messages of failed tests.
inline std::ostream& operator<<(std::ostream& out, const RomOffsets& o) {
  out << std::hex << "{";
  for (const OffsetField& field : kOffsetFields)
    out << (field.member == kOffsetFields[0].member ? "" : ", ") << o.*field.member;
  return out << "}" << std::dec;
}
