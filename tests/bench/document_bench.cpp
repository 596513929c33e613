// The document's edit history and bit budget: the memory 10,000 strokes keep, and the time the
// budget line's count takes after one painted cell (goal: under 0.2 ms, so that a drag never
// lags), beside a count of all fifty levels. Then the check for changes on disk, made at every
// window activation, on the demo ROM and on a sparse ROM of 16 GB (it reads only the regions).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "document/cell_painting.h"
#include "document/level_document.h"
#include "tests/support/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Bytes in use: small blocks and the large ones the allocator maps on their own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main() {
  const ScratchFolder folder;
  const std::string rom = folder.Path("demo.nes");
  WriteFileBytes(rom, MakeDemoRom());
  auto document = std::make_unique<LevelDocument>();
  std::string error;
  if (!document->Open(rom, kOriginalOffsets, &error)) {
    std::fprintf(stderr, "cannot open the demo ROM: %s\n", error.c_str());
    return 1;
  }
  std::mt19937 random(1);

  // One count after each painted cell, as the budget line does during a drag. The first count
  // after opening takes in all fifty levels, as a load does.
  std::vector<double> afterCell, allLevels;
  document->Budget(0);
  for (int i = 0; i < 2000; ++i) {
    const int level = static_cast<int>(random() % kLevelCount);
    const CellPaint cell{static_cast<int>(random() % kColumns), static_cast<int>(random() % kRows),
                         static_cast<int>(random() % kTileKinds)};
    PaintCells(*document, level, {cell}, "Paint");
    auto start = Clock::now();
    const BudgetFigures figures = document->Budget(level);
    afterCell.push_back(Microseconds(Clock::now() - start));
    if (figures.total <= 0) return 1;
  }
  for (int i = 0; i < 200; ++i) {
    auto copy = std::make_unique<LevelSet>(document->Levels());
    const auto start = Clock::now();
    if (CountLevelBits(*copy) <= 0) return 1;
    allLevels.push_back(Microseconds(Clock::now() - start));
  }

  // 10,000 strokes of 2 to 12 cells each along a row, each on a random level.
  document->Open(rom, kOriginalOffsets, &error);  // an empty history
  const std::size_t heapBefore = HeapInUse();
  std::size_t cells = 0;
  for (int stroke = 0; stroke < 10000; ++stroke) {
    const int level = static_cast<int>(random() % kLevelCount);
    const int y = static_cast<int>(random() % kRows), length = 2 + static_cast<int>(random() % 11);
    const int x0 = static_cast<int>(random() % (kColumns - length));
    const int kind = static_cast<int>(random() % kCellKinds);
    document->BeginStep("Paint");
    for (int x = x0; x < x0 + length; ++x, ++cells) PaintCells(*document, level, {{x, y, kind}}, "Paint");
    document->EndStep();
  }
  const std::size_t heapAfter = HeapInUse();

  std::printf("budget line count after one painted cell: median %.2f us, 99th percentile %.2f us (%zu cells; goal < 200 us)\n",
              Median(afterCell), Percentile(afterCell, 0.99), afterCell.size());
  std::printf("count of all 50 levels, as a save counts:  median %.2f us\n", Median(allLevels));
  std::printf("history of 10,000 strokes (%zu cells, %zu steps): %.2f MB on the heap, %.2f MB by the steps' own "
              "count, %.0f bytes a stroke\n",
              cells, document->History().Size(), static_cast<double>(heapAfter - heapBefore) / 1e6,
              static_cast<double>(document->History().MemoryBytes()) / 1e6,
              static_cast<double>(heapAfter - heapBefore) / 10000.0);

  for (const off_t size : {off_t{0}, off_t{16} << 30}) {
    if (size != 0 && ::truncate(rom.c_str(), size) != 0) return 1;
    if (!document->Open(rom, kOriginalOffsets, &error)) return 1;
    std::vector<double> checks;
    for (int i = 0; i < 200; ++i) {
      const auto start = Clock::now();
      if (document->ChangedOnDisk()) return 1;
      checks.push_back(Microseconds(Clock::now() - start));
    }
    std::printf("check for changes on disk, ROM of %lld bytes: median %.2f us\n",
                static_cast<long long>(size != 0 ? size : static_cast<off_t>(kDemoRomSize)), Median(checks));
  }
  return 0;
}
