/*
 * Cuts out of a ROM in memory the parts that its checks look at, each shortened to what the file
 * holds.
 */
#include "rom/rom_bytes.h"

#include <algorithm>

std::size_t RegionBytesHeld(const RomOffsets& offsets, int64_t fileSize) {
  const int64_t end = std::min<int64_t>(offsets.LevStop, fileSize);
  // With LevStrt 100, LevStop 500 and a 300-byte file, end is 300 and 200 bytes are held.
  if (end <= offsets.LevStrt) return 0;
  return static_cast<std::size_t>(std::min<int64_t>(end - offsets.LevStrt, kMaxCheckedRegionBytes));
}

RomBytes RomBytesOf(const uint8_t* file, std::size_t size, const RomOffsets& offsets) {
  RomBytes out;
  out.fileSize = static_cast<int64_t>(size);
  out.header.assign(file, file + std::min(size, kLayoutHeaderBytes));
  const std::size_t held = RegionBytesHeld(offsets, out.fileSize);
  if (held > 0) out.levelData.assign(file + offsets.LevStrt, file + offsets.LevStrt + held);
  if (offsets.TstLvlNum < out.fileSize) out.testLevelByte = file[offsets.TstLvlNum];
  return out;
}
