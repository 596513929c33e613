// Sizes of IPS and BPS patches for the demo ROM with one and with fifty edited levels, and the
// times to make one (checking it included) and to apply one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "demo/demo_rom.h"
#include "patch/patch.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"

namespace {

// The demo ROM with `count` levels from `first` on edited and saved as the editor saves them.
PatchBytes Edited(const PatchBytes& rom, int first, int count) {
  auto levels = std::make_unique<LevelSet>();
  MakeDemoLevels(levels.get());
  for (int l = first; l < first + count; ++l) {
    // Levels are zero-based here: `first` 49 with `count` 1 edits only the level that main's table
    // calls level 50.
    LevelRecord& level = levels->Level(l);
    for (int x = 2; x < kColumns - 2; ++x) level.cells[4][x] = kDemoGirder;
    level.cells[1][1] = kDemoGold;
  }
  EncodedLevels encoded;
  // The region's length is the limit the encoding must keep to. On failure the empty result is the
  // signal that main reads as levels that do not fit.
  if (!EncodeForSave(*levels, kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt, &encoded)) return {};
  PatchBytes edited = rom;
  // The encoded bytes overwrite a copy in place, so the result is exactly as long as `rom`.
  // DifferingBytes relies on that equal length.
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), edited.begin() + kOriginalOffsets.LevStrt);
  return edited;
}

// Times each run on its own and takes the middle of the sorted times, so a few slow runs hardly
// move the figure. For 200 runs that is index 100, the upper of the two middle values. `runs` must
// be at least 1, or there is no element to return.
double MedianUs(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The loop runs over the length of `a`, so `b` must be at least as long. Each comparison adds 0 or
// 1.
std::size_t DifferingBytes(const PatchBytes& a, const PatchBytes& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

}  // namespace

int main() {
  const PatchBytes rom = MakeDemoRom();
  struct Edit {
    const char* name;
    int first;
    int count;
  };
  const Edit edits[] = {{"level 50 edited", 49, 1}, {"level 1 edited", 0, 1}, {"all 50 edited", 0, 50}};
  constexpr int kRuns = 200;
  std::printf("demo ROM, %zu bytes; median of %d runs\n", rom.size(), kRuns);
  std::printf("%-16s %9s  %-4s %11s %13s %12s\n", "edit", "differing", "form", "patch bytes", "create+check", "apply");
  for (const Edit& edit : edits) {
    const PatchBytes edited = Edited(rom, edit.first, edit.count);
    if (edited.empty()) {
      std::fprintf(stderr, "the edited levels do not fit\n");
      return 1;
    }
    for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
      PatchBytes patch, result;
      std::string error;
      // This untimed call proves that the patch can be made and fills `patch` for the apply
      // timing. The timed calls below ignore their status.
      if (CreatePatch(format, rom, edited, &patch, &error) != PatchStatus::Ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      const double create = MedianUs(kRuns, [&] { CreatePatch(format, rom, edited, &patch, &error); });
      const double apply = MedianUs(kRuns, [&] { ApplyPatch(rom, patch, &result, &error); });
      std::printf("%-16s %9zu  %-4s %11zu %10.1f us %9.1f us\n", edit.name, DifferingBytes(rom, edited),
                  format == PatchFormat::Ips ? "IPS" : "BPS", patch.size(), create, apply);
    }
  }
  return 0;
}
