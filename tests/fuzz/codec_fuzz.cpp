// Any bytes as a level data region: decoding must give a valid level set, and encoding that set
// and decoding the stream again must give it back, bar the one known loss (a sprite's cell in a
// two-value or four-value row whose kind the row's table does not hold comes back as entry 0).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "level/bit_stream.h"
#include "level/level_set.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckValid(const LevelSet& set) {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& r = set.Level(l);
    Check(r.groupCount >= 1 && r.groupCount <= kMaxGroupSprites);
    for (int s = 0; s < kMaxGroupSprites; ++s) {
      if (s < r.groupCount) {
        Check(r.groupX[s] < kColumns && r.groupY[s] < kRows);
      } else {
        Check(r.groupX[s] == 0 && r.groupY[s] == 0);  // free slots keep the cleared bytes
      }
    }
    Check(r.singleX < kColumns && r.singleY < kRows);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) Check(r.cells[y][x] < kTileKinds);
  }
}

// How one row of an encoded stream was written: its mode and the table it carries, if any.
struct RowCoding {
  int entries = 0;  // 2 for a two-value row, 4 for a four-value row, 0 otherwise
  uint8_t table[4] = {};
};

// Walks a stream the encoder wrote and records every row's coding.
std::vector<RowCoding> ReadRowCodings(uint8_t* data, int32_t length) {
  std::vector<RowCoding> rows;
  BitStream in(data, length);
  for (int l = 0; l < kLevelCount; ++l) {
    for (int y = 0; y < kRows; ++y) {
      RowCoding row;
      switch (in.ReadBits(2)) {
        case 0:
          while (in.ReadBit()) {
            in.ReadBits(5);
            in.ReadBits(3);
          }
          in.ReadBits(3);
          break;
        case 1:
          row.entries = 2;
          for (int i = 0; i < 2; ++i) row.table[i] = in.ReadBits(3);
          for (int x = 0; x < kColumns; ++x) in.ReadBit();
          break;
        case 2:
          while (in.ReadBit()) {
            in.ReadBits(3);
            in.ReadBits(5);
          }
          break;
        default:
          if (in.ReadBit()) {
            for (int x = 0; x < kColumns; ++x) in.ReadBits(3);
          } else {
            row.entries = 4;
            for (int i = 0; i < 4; ++i) row.table[i] = in.ReadBits(3);
            for (int x = 0; x < kColumns; ++x) in.ReadBits(2);
          }
      }
      rows.push_back(row);
    }
    int count = in.ReadBits(3);
    if (count == 0) count = 1;
    for (int i = 0; i < 2 * count + 2; ++i) in.ReadBits(5);
  }
  return rows;
}

bool IsSpriteCell(const LevelRecord& r, int x, int y) {
  if (r.singleX == x && r.singleY == y) return true;
  for (int s = 0; s < r.groupCount; ++s)
    if (r.groupX[s] == x && r.groupY[s] == y) return true;
  return false;
}

bool InTable(const RowCoding& row, uint8_t kind) {
  for (int i = 0; i < row.entries; ++i)
    if (row.table[i] == kind) return true;
  return false;
}

void CheckRoundTrip(const LevelSet& written, const LevelSet& decoded,
                    const std::vector<RowCoding>& rows) {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& a = written.Level(l);
    const LevelRecord& b = decoded.Level(l);
    Check(a.groupCount == b.groupCount);
    for (int s = 0; s < a.groupCount; ++s) Check(a.groupX[s] == b.groupX[s] && a.groupY[s] == b.groupY[s]);
    Check(a.singleX == b.singleX && a.singleY == b.singleY);
    for (int y = 0; y < kRows; ++y) {
      const RowCoding& row = rows[l * kRows + y];
      for (int x = 0; x < kColumns; ++x) {
        if (a.cells[y][x] == b.cells[y][x]) continue;
        Check(row.entries != 0 && IsSpriteCell(a, x, y) && !InTable(row, a.cells[y][x]) &&
              b.cells[y][x] == row.table[0]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;  // a region never needs more than a few KB to hold 50 levels
  // An exact copy on the heap, so that a read beyond the region's end is caught.
  std::vector<uint8_t> region(data, data + size);
  auto set = std::make_unique<LevelSet>();
  set->Decode(region.data(), static_cast<int32_t>(region.size()));
  CheckValid(*set);

  // Counting with no buffer gives the total, and makes the same changes to hidden tiles, that
  // the encoding into a buffer does.
  const auto before = std::make_unique<LevelSet>(*set);
  auto counted = std::make_unique<LevelSet>(*set);
  const int32_t countedBits = counted->Encode(nullptr, 0);

  // The encoder never writes more than the published longest stream.
  std::vector<uint8_t> stream(static_cast<std::size_t>(kLongestStreamBytes), 0);
  const int32_t bits = set->Encode(stream.data(), static_cast<int32_t>(stream.size()));
  Check(bits == countedBits && bits > 0 && bits <= kLongestStreamBits);
  Check(std::memcmp(counted.get(), set.get(), sizeof(LevelSet)) == 0);
  CheckValid(*set);

  // Exactly the bytes the stream needs: nothing may be read or written beyond them.
  stream.resize(static_cast<std::size_t>(bits + 7) / 8);
  stream.shrink_to_fit();
  auto decoded = std::make_unique<LevelSet>();
  decoded->Decode(stream.data(), static_cast<int32_t>(stream.size()));
  CheckRoundTrip(*set, *decoded, ReadRowCodings(stream.data(), static_cast<int32_t>(stream.size())));

  // A buffer one byte short holds the stream's first bytes, and the total still counts them all.
  std::vector<uint8_t> shorter(stream.size() - 1, 0);
  Check(before->Encode(shorter.data(), static_cast<int32_t>(shorter.size())) == bits);
  Check(std::memcmp(shorter.data(), stream.data(), shorter.size()) == 0);
  return 0;
}
