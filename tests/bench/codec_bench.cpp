// Time of one full decode and one full encode of a 50-level set: median of many runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "level/level_set.h"
#include "tests/support/level_sets.h"

namespace {

// Each call of work is timed on its own, so one slow run shifts the median little. Needs runs of
// at least 1, as an empty list has no middle element; with 501 runs, index 250 has 250 times on
// either side.
template <typename Work>
double MedianMicroseconds(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[runs / 2];
}

}  // namespace

int main() {
  constexpr int kRuns = 501;
  auto levels = std::make_unique<LevelSet>();
  std::mt19937 random(1);
  MakeEveryCodingLevels(random, levels.get());
  std::vector<uint8_t> region(kLongestStreamBytes, 0);
  int32_t bits = 0;
  const double encode = MedianMicroseconds(kRuns, [&] {
    // Clearing the whole buffer is part of the timed work, so the encode figure includes it.
    std::fill(region.begin(), region.end(), 0);
    bits = levels->Encode(region.data(), static_cast<int32_t>(region.size()));
  });
  const double count = MedianMicroseconds(kRuns, [&] { bits = levels->Encode(nullptr, 0); });
  // Rounds up to whole bytes: 17 bits give 24 / 8 = 3.
  const int32_t bytes = (bits + 7) / 8;
  auto decoded = std::make_unique<LevelSet>();
  // Reads the stream that the last encode run left in region, so it has to come after the encode
  // timing.
  const double decode = MedianMicroseconds(kRuns, [&] { decoded->Decode(region.data(), bytes); });

  std::printf("level set of 50 levels, stream of %d bits (%d bytes); median of %d runs\n", bits, bytes, kRuns);
  std::printf("decode        %8.1f us\n", decode);
  std::printf("encode        %8.1f us\n", encode);
  std::printf("count bits    %8.1f us\n", count);
  return 0;
}
