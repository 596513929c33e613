/*
 * Builds iNES test images in memory: MakeRomImage encodes the levels into a scratch stream, then
 * writes header, stream, graphics and test level number into one byte vector at the places the
 * offsets name. RandomBytes and MakeGraphics supply repeatable content, and OffsetsFileEntry
 * writes a set of offsets as text.
 */
#include "tests/support/rom_image.h"

#include <algorithm>
#include <random>
#include <stdexcept>

std::vector<uint8_t> RandomBytes(std::size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) {
    // The product wraps modulo 2^32. The top byte is taken because the low bits of such a
    // generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

void MakeGraphics(std::vector<uint8_t>* chr, std::vector<uint8_t>* palette, unsigned seed) {
  std::mt19937 random(seed);
  chr->resize(640);
  for (auto& byte : *chr) byte = static_cast<uint8_t>(random());
  palette->resize(32);
  for (auto& byte : *palette) byte = static_cast<uint8_t>(random() % 0x40);
}

std::vector<uint8_t> MakeRomImage(LevelSet& levels, const std::vector<uint8_t>& chr,
                                  const std::vector<uint8_t>& palette, const RomOffsets& offsets,
                                  std::vector<uint8_t> filler) {
  std::vector<uint8_t> rom = std::move(filler);
  if (rom.empty()) {
    const int64_t end = std::max({int64_t{offsets.LevStop}, int64_t{offsets.Graphic} + 640,
                                  int64_t{offsets.Palette} + 32, int64_t{offsets.TstLvlNum} + 1});
    rom.assign(static_cast<std::size_t>(end), 0);
  }
  const auto put = [&rom](int64_t at, const std::vector<uint8_t>& bytes) {
    // Bytes past the end of a short filler are dropped, so the image keeps its size.
    for (std::size_t i = 0; i < bytes.size() && at + static_cast<int64_t>(i) < static_cast<int64_t>(rom.size()); ++i)
      rom[static_cast<std::size_t>(at) + i] = bytes[i];
  };
  put(0, {'N', 'E', 'S', 0x1A, 2, 1});  // two 16 KB PRG banks, one 8 KB CHR bank
  // No stream of 50 levels is longer than kLongestStreamBytes, whatever the region's length.
  const int32_t length = offsets.LevStop - offsets.LevStrt;
  std::vector<uint8_t> stream(static_cast<std::size_t>(std::min(length, kLongestStreamBytes)), 0);
  const int32_t bits = levels.Encode(stream.data(), static_cast<int32_t>(stream.size()));
  // The check needs a count that includes bits for which `stream`, perhaps as short as the region,
  // had no room.
  if (bits > int64_t{8} * length) throw std::runtime_error("the levels do not fit their region");
  // Rounds up to whole bytes, 13 bits to 2, so filler after the stream stays in the region.
  stream.resize(static_cast<std::size_t>(bits + 7) / 8);
  put(offsets.LevStrt, stream);
  put(offsets.Graphic, chr);
  put(offsets.Palette, palette);
  put(offsets.TstLvlNum, {1});
  return rom;
}

std::string OffsetsFileEntry(long index, const std::string& name, const RomOffsets& offsets) {
  const std::string i = std::to_string(index);
  std::string entry = i + "_Name=" + name + "\n";
  for (const OffsetField& field : kOffsetFields)
    entry += i + "_" + field.key + "=" + std::to_string(offsets.*field.member) + "\n";
  return entry;
}
