// Any bytes as a level data region: decoding must give a valid level set, and encoding that set
// and decoding the stream again must give it back, bar the one known loss (a sprite's cell in a
// two-value or four-value row whose kind the row's table does not hold comes back as entry 0).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "level/level_set.h"
#include "tests/support/row_codings.h"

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

void CheckRoundTrip(const LevelSet& written, const LevelSet& decoded,
                    const std::vector<RowCoding>& rows) {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& a = written.Level(l);
    const LevelRecord& b = decoded.Level(l);
    Check(a.groupCount == b.groupCount);
    for (int s = 0; s < a.groupCount; ++s) Check(a.groupX[s] == b.groupX[s] && a.groupY[s] == b.groupY[s]);
    Check(a.singleX == b.singleX && a.singleY == b.singleY);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) Check(b.cells[y][x] == KindAfterRoundTrip(a, rows[l * kRows + y], x, y));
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
  CheckRoundTrip(*set, *decoded, ReadRowCodings(stream));

  // A buffer one byte short holds the stream's first bytes, and the total still counts them all.
  std::vector<uint8_t> shorter(stream.size() - 1, 0);
  Check(before->Encode(shorter.data(), static_cast<int32_t>(shorter.size())) == bits);
  Check(std::memcmp(shorter.data(), stream.data(), shorter.size()) == 0);
  return 0;
}
