// Time of one save of 50 changed levels as the editor's Save does it: the counting encoding, the
// encoding into the region's buffer and the in-place write into a ROM file on disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "rom/rom_offsets.h"
#include "rom/rom_write.h"
#include "tests/support/level_sets.h"

int main() {
  const RomOffsets offsets = kExpandedOffsets;
  const int32_t regionLength = offsets.LevStop - offsets.LevStrt;
  const std::string rom = (std::filesystem::temp_directory_path() /
                           ("mirk_save_bench_" + std::to_string(::getpid()) + ".nes")).string();
  {
    std::vector<char> image(0x28010, 0);
    std::ofstream(rom, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
  }

  std::mt19937 random(2026);
  LevelSet levels;
  constexpr int kRuns = 200;
  std::vector<double> times;
  int32_t bits = 0;
  for (int run = 0; run < kRuns; ++run) {
    MakeEveryCodingLevels(random, &levels);  // every save writes 50 changed levels
    const auto start = std::chrono::steady_clock::now();
    EncodedLevels encoded;
    if (!EncodeForSave(levels, regionLength, &encoded) ||
        WriteRomBytes(rom, offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size()) !=
            RomWriteError::None) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    bits = encoded.bits;
  }
  std::filesystem::remove(rom);

  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf("save of 50 changed levels (count, encode, write %d bits into the Expanded region)\n",
              bits);
  std::printf("  runs %d  mean %.3f ms  median %.3f ms  max %.3f ms  (goal: well under 10 ms)\n",
              kRuns, sum / kRuns, times[kRuns / 2], times.back());
  return 0;
}
