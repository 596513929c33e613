// Any bytes as a block of cells and as a level's text, as a paste and `mirk import --text` read
// them: a read either is refused with where it goes wrong and leaves its result alone, or gives a
// block of digits 0 to 9 in equal rows of at most 28 by 14 (a level that keeps the sprite rules)
// whose text reads back the same; the block pasted anywhere on a level keeps the sprite rules.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "level/cell_edits.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SaysWhere(const std::string& fault) { return fault.rfind("line ", 0) == 0 || fault.rfind("the ", 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  CellBlock block;
  block.width = -1;
  const std::string fault = ParseBlockText(text, kColumns, kRows, &block);
  if (!fault.empty()) {
    Check(SaysWhere(fault) && block.width == -1 && block.kinds.empty());
  } else {
    Check(block.width >= 1 && block.width <= kColumns && block.height >= 1 && block.height <= kRows);
    Check(block.kinds.size() == static_cast<std::size_t>(block.width * block.height));
    for (uint8_t kind : block.kinds) Check(kind < kCellKinds);
    CellBlock again;
    Check(ParseBlockText(BlockText(block), kColumns, kRows, &again).empty() && again.kinds == block.kinds &&
          again.width == block.width);

    auto levels = std::make_unique<LevelSet>();
    levels->Reset();
    const int x = size > 0 ? data[0] % (kColumns + 4) - 2 : 0;
    const int y = size > 1 ? data[1] % (kRows + 4) - 2 : 0;
    ApplyPaints(*levels, 0, PastePaints(block, {x, y}));
    Check(DescribeGridFault(ShownGrid(*levels, 0)).empty());
  }

  LevelGrid grid{};
  grid[0][0] = 42;
  const std::string levelFault = ParseLevelText(text, &grid);
  if (!levelFault.empty()) {
    Check(SaysWhere(levelFault) && grid[0][0] == 42);
    return 0;
  }
  Check(DescribeGridFault(grid).empty());
  CellBlock rows;
  rows.width = kColumns;
  rows.height = kRows;
  for (const auto& row : grid) rows.kinds.insert(rows.kinds.end(), row.begin(), row.end());
  LevelGrid again{};
  Check(ParseLevelText(BlockText(rows), &again).empty() && again == grid);
  return 0;
}
