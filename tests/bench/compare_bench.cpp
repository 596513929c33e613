// A comparison of two ROMs once both are decoded (goal: well under 1 ms): all 50 levels differ,
// their cells, sprites and the bits of both sides counted, as mirk diff reports them; and the
// count the editor makes after every edit while it compares (cells of all 50 levels, no bits),
// and the changed cells of the level shown, as the map view asks at a paint.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "compare/level_diff.h"
#include "tests/support/level_sets.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

template <typename Work>
void Measure(const char* what, int runs, Work work) {
  std::vector<double> times;
  std::size_t sink = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    sink += work();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::printf("%-58s median %8.2f us, worst %8.2f us (%zu)\n", what, Median(times),
              *std::max_element(times.begin(), times.end()), sink / static_cast<std::size_t>(runs));
}

}  // namespace

int main() {
  auto before = std::make_unique<LevelSet>(), after = std::make_unique<LevelSet>();
  MakeLevels(before.get(), 1);
  MakeLevels(after.get(), 2);
  Measure("50 levels that differ, with the bits of both sides", 200,
          [&] { return CellCount(DiffLevels(*before, *after)); });
  Measure("50 levels that differ, cells and sprites only", 200,
          [&] { return CellCount(DiffLevels(*before, *after, false)); });
  Measure("the changed cells of one level", 1000, [&] { return ChangedCells(*before, *after, 7).size(); });
  return 0;
}
