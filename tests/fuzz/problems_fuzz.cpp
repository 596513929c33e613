// Any bytes as a level data region (the decoder's inputs): the rules' findings name only real
// levels and cells on the grid, the same on every run; and the stream the encoder writes of the
// levels those bytes decode to gives none of the stored stream's warnings.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "level/level_set.h"
#include "problems/rom_check.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A ROM of the expanded layout's header and size whose level data region holds `region`.
RomBytes Rom(const uint8_t* region, std::size_t size) {
  RomBytes bytes;
  bytes.fileSize = kOffsetPresets[1].fileSize;
  bytes.header = {'N', 'E', 'S', 0x1A, 2};
  const std::size_t held = std::min<std::size_t>(size, static_cast<std::size_t>(kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt));
  bytes.levelData.assign(region, region + held);
  bytes.testLevelByte = 1;
  return bytes;
}

bool SameFindings(const std::vector<Problem>& a, const std::vector<Problem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].rule != b[i].rule || a[i].level != b[i].level || !(a[i].cells == b[i].cells) || a[i].text != b[i].text ||
        a[i].levelBits != b[i].levelBits)
      return false;
  return true;
}

bool FromStoredStream(RuleId rule) {
  switch (rule) {
    case RuleId::GroupCountZero:
    case RuleId::SpriteOffGrid:
    case RuleId::SparseColumnOffGrid:
    case RuleId::SparseRepeated:
    case RuleId::RunPastRow:
    case RuleId::StreamPastRegion:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const RomBytes bytes = Rom(data, size);
  const std::vector<Problem> problems = CheckStoredRom(bytes, kExpandedOffsets);
  for (const Problem& problem : problems) {
    Check(problem.level >= -1 && problem.level < kLevelCount);
    Check(static_cast<std::size_t>(problem.rule) < kRuleCount);
    Check(problem.Of().severity != Severity::Error);  // every region lies inside the file
    for (const CellPlace& cell : problem.cells) Check(cell.x >= 0 && cell.x < kColumns && cell.y >= 0 && cell.y < kRows);
  }
  Check(SameFindings(problems, CheckStoredRom(bytes, kExpandedOffsets)));

  auto levels = std::make_unique<LevelSet>();
  levels->Decode(bytes.levelData.data(), static_cast<int32_t>(bytes.levelData.size()));
  std::vector<uint8_t> stream(kLongestStreamBytes, 0);
  levels->Encode(stream.data(), static_cast<int32_t>(stream.size()));
  for (const Problem& problem : CheckStoredRom(Rom(stream.data(), stream.size()), kExpandedOffsets))
    Check(!FromStoredStream(problem.rule));
  return 0;
}
