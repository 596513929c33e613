#pragma once

// The bytes of a ROM file that its checks (problems/) look at: the file's size, its first bytes,
// the test level number byte and the level data region as far as the file holds it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rom/rom_offsets.h"

// The most of a level data region a check reads: far more than any stream of 50 levels takes
// (8,132 bytes as the encoder writes them), so that only a hand-made region inside a huge file
// is looked at in part.
constexpr std::size_t kMaxCheckedRegionBytes = std::size_t{16} << 20;

struct RomBytes {
  int64_t fileSize = 0;
  std::vector<uint8_t> header;     // the first kLayoutHeaderBytes, or fewer in a shorter file
  std::vector<uint8_t> levelData;  // the region's bytes the file holds, at most kMaxCheckedRegionBytes
  int testLevelByte = -1;          // -1 when the file ends before it
};

// The length of the level data region's part that a file of `fileSize` bytes holds, at most
// kMaxCheckedRegionBytes.
std::size_t RegionBytesHeld(const RomOffsets& offsets, int64_t fileSize);

// Offsets that CheckOffsets accepted, over a whole file in memory.
RomBytes RomBytesOf(const uint8_t* file, std::size_t size, const RomOffsets& offsets);

// The same read from the file at `path`, by positioned reads of those bytes only
// (rom_bytes_read.cpp: it needs the operating system, which the page's build leaves out). False with the
// fault in *error (the caller names the file) when it cannot be opened or read.
bool ReadRomBytes(const std::string& path, const RomOffsets& offsets, RomBytes* out, std::string* error);
