// The editing tools' cell work on the demo ROM (goal: each well under 1 ms): a flood fill of a
// whole level, painted as one step of the document; a replace counted across all 50 levels with
// the bits they then take, as the Replace Kind dialog shows it before OK; and the preview of a
// 28 x 14 rectangle, as a floating rectangle is redrawn while the pointer moves.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "document/cell_painting.h"
#include "document/level_document.h"
#include "tests/support/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

void Print(const char* what, const std::vector<double>& times) {
  std::printf("%-58s median %8.2f us, worst %8.2f us (goal < 1000 us)\n", what, Median(times), Worst(times));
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
  document->Budget(0);  // the first count takes in all fifty levels, as a load does

  // A level cleared to kind 0, then filled with another kind from its top right cell: the fill
  // covers every cell but the sprites'.
  const CellPaints clear = RectanglePaints(CellRect::Level(), 0);
  std::vector<double> fills;
  for (int round = 0; round < 200; ++round) {
    const int level = round % kLevelCount;
    PaintCells(*document, level, clear, "Rectangle");
    const auto start = Clock::now();
    const CellPaints paints = FloodFillPaints(ShownGrid(document->Levels(), level), {27, 0}, 1 + round % 7);
    const PaintOutcome outcome = PaintCells(*document, level, paints, "Fill");
    document->Budget(level);
    fills.push_back(Microseconds(Clock::now() - start));
    if (outcome.changedCells < kColumns * kRows - 8) {
      std::fprintf(stderr, "the fill covered only %d cells\n", outcome.changedCells);
      return 1;
    }
    // Undone, so that the history stays short: a step's cost that grows with the steps since
    // the last save is the history's, and document_bench measures it.
    document->Undo(level);
    document->Undo(level);
  }
  Print("flood fill of a whole level, painted and counted:", fills);

  document->Open(rom, kOriginalOffsets, &error);
  document->Budget(0);
  std::vector<double> counts;
  for (int round = 0; round < 200; ++round) {
    const auto start = Clock::now();
    const ReplaceCount count = CountReplace(*document, round % 4, 4 + round % 4, -1);
    counts.push_back(Microseconds(Clock::now() - start));
    if (count.bits <= 0) return 1;
  }
  Print("replace counted across 50 levels, with their bits:", counts);

  std::vector<double> previews;
  for (int round = 0; round < 1000; ++round) {
    const auto start = Clock::now();
    const PaintPreview preview =
        PreviewPaints(*document, round % kLevelCount, RectanglePaints(CellRect::Level(), round % kTileKinds));
    previews.push_back(Microseconds(Clock::now() - start));
    if (preview.shown[0][0] >= kCellKinds) return 1;
  }
  Print("preview of a 28 x 14 rectangle with its change in bits:", previews);
  return 0;
}
