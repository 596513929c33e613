// Time of exporting all 50 levels of the demo ROM as Tiled maps (cells.png, cells.tsx, the 50
// maps and the world, made in memory and written into a folder) and of reading the 50 maps back
// (each with its external tileset) into the levels: median of many runs. The goal of both is
// well under 50 ms. Then the time of reading a hostile map that names one large tileset many times.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/file_set.h"
#include "demo/demo_rom.h"
#include "level/level_grid.h"
#include "render/level_picture.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tiled/tiled_export.h"
#include "tiled/tmx_reader.h"

namespace {

template <typename Work>
double MedianMilliseconds(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[runs / 2];
}

std::string ReadFileText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main() {
  constexpr int kRuns = 31;
  const std::vector<uint8_t> rom = MakeDemoRom();
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(&rom[static_cast<std::size_t>(kOriginalOffsets.LevStrt)],
                 kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt);
  const IndexedImage sheet = SheetImage(&rom[static_cast<std::size_t>(kOriginalOffsets.Graphic)],
                                        &rom[static_cast<std::size_t>(kOriginalOffsets.Palette)]);
  ScratchFolder folder;

  std::size_t bytes = 0;
  const double make = MedianMilliseconds(kRuns, [&] {
    const std::vector<FileToWrite> files = TiledFolderFiles(*levels, sheet, folder.path());
    bytes = 0;
    for (const FileToWrite& file : files) bytes += file.bytes.size();
  });
  bool written = true;
  const double exportAll = MedianMilliseconds(kRuns, [&] {
    std::string failedFile, error;
    written = ReplaceFilesTogether(TiledFolderFiles(*levels, sheet, folder.path()), &failedFile, &error,
                                   FlushToDisk::No) && written;
  });
  bool read = true;
  const double importAll = MedianMilliseconds(kRuns, [&] {
    for (int i = 0; i < kLevelCount; ++i) {
      LevelGrid grid;
      std::string error;
      read = ReadTmxLevel(folder.Path(TmxFileName(i)), &grid, &error) && read;
      LevelFromGrid(grid, &levels->Level(i));
    }
  });
  // A hostile map naming one large tileset (about 960 KB) over and over: 16 times, the most a map
  // may name, and 1,000 times, which is refused unread.
  const std::string reference = "<tileset firstgid=\"1\" source=\"cells.tsx\"/>";
  std::string tileset = ReadFileText(folder.Path(kTilesetFileName));
  const std::string padding = "<property name=\"note\" value=\"" + std::string(960000, 'x') + "\"/>\n";
  tileset.insert(tileset.find("<property name=\"kind\""), padding);
  WriteFileText(folder.Path(kTilesetFileName), tileset);
  const std::string map = ReadFileText(folder.Path(TmxFileName(0)));
  const std::size_t at = map.find(reference);
  const auto writeRepeated = [&](const std::string& name, std::size_t count) {
    std::string references;
    for (std::size_t i = count; i > 1; --i)
      references += "<tileset firstgid=\"" + std::to_string(10 * i + 1) + "\" source=\"cells.tsx\"/>";
    WriteFileText(folder.Path(name), std::string(map).insert(at, references));
  };
  writeRepeated("sixteen.tmx", kMaxTilesets);
  writeRepeated("thousand.tmx", 1000);
  bool sixteenRead = false, thousandRefused = false;
  const double sixteen = MedianMilliseconds(kRuns, [&] {
    LevelGrid grid;
    std::string error;
    sixteenRead = ReadTmxLevel(folder.Path("sixteen.tmx"), &grid, &error);
  });
  const double thousand = MedianMilliseconds(kRuns, [&] {
    LevelGrid grid;
    std::string error;
    thousandRefused = !ReadTmxLevel(folder.Path("thousand.tmx"), &grid, &error);
  });
  if (!written || !read || !sixteenRead || !thousandRefused) {
    std::fprintf(stderr, "tiled_bench: the export or the import failed\n");
    return 1;
  }
  std::printf("the demo ROM's 50 levels as Tiled maps (%zu bytes in 53 files); median of %d runs\n", bytes, kRuns);
  std::printf("make the files in memory      %7.2f ms\n", make);
  std::printf("export (make and write all)   %7.2f ms   goal: well under 50 ms\n", exportAll);
  std::printf("import (read and check all)   %7.2f ms   goal: well under 50 ms\n", importAll);
  std::printf("one map naming a 960 KB tileset 16 times      %7.2f ms   goal: well under a second\n", sixteen);
  std::printf("one map naming it 1,000 times (refused)       %7.2f ms   goal: well under a second\n", thousand);
  return 0;
}
