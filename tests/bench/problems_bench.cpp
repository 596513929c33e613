// The checks of a ROM (mirk check, View > Problems): every rule over the 50 levels of the demo
// ROM and of generated ROMs (goal: well under a millisecond), and the editor's recheck after one
// painted cell, beside the budget line's count that the same step makes (goal: under 0.2 ms, so
// that painting never lags).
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
#include "problems/rom_check.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

template <typename Work>
double MedianMicroseconds(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(Microseconds(Clock::now() - start));
  }
  return Median(times);
}

void BenchWholeCheck(const char* name, const std::vector<uint8_t>& rom, const RomOffsets& offsets) {
  const RomBytes bytes = RomBytesOf(rom.data(), rom.size(), offsets);
  std::size_t found = 0;
  const double us = MedianMicroseconds(200, [&] { found = CheckStoredRom(bytes, offsets).size(); });
  std::printf("every rule, 50 levels, %s: %.1f us (%zu findings)\n", name, us, found);
}

}  // namespace

int main() {
  const std::vector<uint8_t> demo = MakeDemoRom();
  BenchWholeCheck("demo ROM", demo, kOriginalOffsets);
  auto levels = std::make_unique<LevelSet>();
  MakeLevels(levels.get(), 7);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 7);
  BenchWholeCheck("generated ROM (expanded)", MakeRomImage(*levels, chr, palette, kExpandedOffsets), kExpandedOffsets);

  // The editor: one painted cell, then the budget line's count and the findings, as the main
  // window asks for both after every step.
  const ScratchFolder folder;
  const std::string path = folder.Path("demo.nes");
  WriteFileBytes(path, demo);
  auto document = std::make_unique<LevelDocument>();
  std::string error;
  if (!document->Open(path, kOriginalOffsets, &error)) {
    std::fprintf(stderr, "cannot open the demo ROM: %s\n", error.c_str());
    return 1;
  }
  document->Problems();
  std::mt19937 random(1);
  std::vector<double> budget, recheck;
  for (int i = 0; i < 2000; ++i) {
    const int level = static_cast<int>(random() % kLevelCount);
    const CellPaint cell{static_cast<int>(random() % kColumns), static_cast<int>(random() % kRows),
                         static_cast<int>(random() % kTileKinds)};
    PaintCells(*document, level, {cell}, "Paint");
    auto start = Clock::now();
    document->Budget(level);
    budget.push_back(Microseconds(Clock::now() - start));
    start = Clock::now();
    document->Problems();
    recheck.push_back(Microseconds(Clock::now() - start));
  }
  std::printf("after one painted cell: budget count %.1f us, findings rechecked %.1f us (medians of 2000)\n",
              Median(budget), Median(recheck));
  return 0;
}
