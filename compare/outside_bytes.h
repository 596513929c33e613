#pragma once

// The bytes two ROM images differ in outside their level data regions, in stretches named by the
// region they lie in: the iNES header, the CHR tiles, the palette, the test level number byte, or
// none (an offset is all there is to say).

#include <cstdint>
#include <string>
#include <vector>

#include "compare/decoded_rom.h"

enum class RomRegion { Other, Header, Chr, Palette, TestLevelNumber };

// "iNES header", "CHR", "palette", "test level number"; "" for Other.
const char* RegionName(RomRegion region);

struct ByteStretch {
  int64_t start;  // offset of the first byte that differs, in the second image
  int64_t end;    // one past the last
  RomRegion region;
};

// More stretches than this are counted, not listed: a hostile pair of 16 MiB images that differ in
// every other byte would otherwise make millions of them.
constexpr std::size_t kMaxListedStretches = 1000;

struct OutsideChanges {
  // Both images read at the same offsets: every byte outside the level data region is compared,
  // and a byte that only one of them holds differs. Otherwise only the named regions are, each at
  // its own image's offsets (the layouts move everything else).
  bool sameOffsets = true;
  int64_t sizeBefore = 0;
  int64_t sizeAfter = 0;
  int64_t bytes = 0;                  // bytes that differ
  std::vector<ByteStretch> stretches;  // in order, at most kMaxListedStretches
  std::size_t unlisted = 0;           // stretches beyond those
};

OutsideChanges DiffOutsideLevels(const DecodedRom& before, const DecodedRom& after);
