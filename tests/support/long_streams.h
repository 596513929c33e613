#pragma once
// Level data streams longer than any the encoder writes, which the decoder still reads to their
// last bit: the unit, mirk and editor tests check, case by case of one table, that loading a ROM
// decodes all of them. Toolkit-free and header-only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/bit_stream.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"

namespace corpus {

enum class LongRow {
  RepeatedSparseEntries,  // a sparse row that sets column 3 to 5 again and again
  OverlongRuns,           // a run row whose runs of 31 go on long after the row is full
};

// A stream of exactly `bytes` bytes (at least 600): level 1's row 0 holds as many 9-bit entries
// as it takes, every other row is an empty sparse row (one of them an empty run row, to come out
// at the byte), and level 50's single sprite stands at (27, 13) in the stream's last bits, so a
// reader that stops early shows it at (0, 0).
inline std::vector<uint8_t> LongStream(std::size_t bytes, LongRow row) {
  constexpr int64_t kEntryBits = 9;
  constexpr int64_t kEmptySparseRowBits = 3, kEmptyRunRowBits = 6, kOneGroupSpriteBits = 23;
  const bool runs = row == LongRow::OverlongRuns;
  const int64_t fixed = (runs ? kEmptyRunRowBits : kEmptySparseRowBits) + 13 * kEmptySparseRowBits +
                        kOneGroupSpriteBits + 49 * (14 * kEmptySparseRowBits + kOneGroupSpriteBits);
  const int64_t target = static_cast<int64_t>(bytes) * 8;
  const int64_t entries = (target - fixed) / kEntryBits;
  // Eight bits short would leave the last byte empty; an empty run row in place of an empty
  // sparse row takes three of them.
  const bool widerRow = target - fixed - entries * kEntryBits == 8;

  std::vector<uint8_t> stream(bytes, 0);
  BitStream out(stream.data(), static_cast<int32_t>(stream.size()));
  for (int level = 0; level < kLevelCount; ++level) {
    for (int y = 0; y < kRows; ++y) {
      if (level == 0 && y == 0) {
        out.WriteBits(runs ? 0 : 2, 2);
        for (int64_t i = 0; i < entries; ++i) {
          out.WriteBit(1);
          if (runs) {
            out.WriteBits(31, 5);  // a run of 31 of kind 2
            out.WriteBits(2, 3);
          } else {
            out.WriteBits(5, 3);  // kind 5 in column 3
            out.WriteBits(3, 5);
          }
        }
        out.WriteBit(0);
        if (runs) out.WriteBits(6, 3);  // the fill value, read though the row is full
      } else if (level == 0 && y == 1 && widerRow) {
        out.WriteBits(0, 2);  // a run row without runs: fill value 0
        out.WriteBit(0);
        out.WriteBits(0, 3);
      } else {
        out.WriteBits(2, 2);  // a sparse row without entries
        out.WriteBit(0);
      }
    }
    const bool last = level == kLevelCount - 1;
    out.WriteBits(1, 3);  // one group sprite at (1, 1), then the single sprite
    out.WriteBits(1, 5);
    out.WriteBits(1, 5);
    out.WriteBits(last ? 27 : 2, 5);
    out.WriteBits(last ? 13 : 2, 5);
  }
  return stream;
}

// An expanded ROM (the "Expanded" layout) whose level data region starts with `stream`; the rest
// of the region and of the file is filler that decodes to nothing the stream does not say.
inline std::vector<uint8_t> RomWithStream(const std::vector<uint8_t>& stream) {
  const RomOffsets& o = kExpandedOffsets;
  std::vector<uint8_t> rom(static_cast<std::size_t>(o.Graphic) + 640, 0x5A);
  for (std::size_t i = 0; i < stream.size(); ++i) rom[static_cast<std::size_t>(o.LevStrt) + i] = stream[i];
  return rom;
}

struct LongStreamCase {
  const char* name;
  std::size_t bytes;
  LongRow row;
};

// Each row kind one byte either side of the longest stream the encoder can write, well beyond it,
// and filling the whole region of an expanded ROM.
inline constexpr LongStreamCase kLongStreamCases[] = {
    {"RepeatedSparseEntries", 9860, LongRow::RepeatedSparseEntries},
    {"OverlongRuns", 9860, LongRow::OverlongRuns},
    {"SparseOneByteShortOfTheLongestEncoding", kLongestStreamBytes - 1, LongRow::RepeatedSparseEntries},
    {"RunsOneByteShortOfTheLongestEncoding", kLongestStreamBytes - 1, LongRow::OverlongRuns},
    {"SparseOneByteBeyondTheLongestEncoding", kLongestStreamBytes + 1, LongRow::RepeatedSparseEntries},
    {"RunsOneByteBeyondTheLongestEncoding", kLongestStreamBytes + 1, LongRow::OverlongRuns},
    {"SparseTwelveThousandBytes", 12000, LongRow::RepeatedSparseEntries},
    {"RunsFillingTheExpandedRegion", kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt, LongRow::OverlongRuns},
};

// The test name of a case, for INSTANTIATE_TEST_SUITE_P.
struct LongStreamCaseName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace corpus
