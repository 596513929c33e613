// Writes the seed corpus of every fuzz target into <folder>/<target>/: level data regions
// encoded from level sets that use every row coding, level files exported from them, the texts
// of the offsets fields, CHR and palette patterns, and patches. Everything comes from our own code.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/level_grid.h"
#include "level/level_set.h"
#include "patch/patch.h"
#include "tests/support/tiled_data.h"
#include "tiled/tiled_export.h"

namespace fs = std::filesystem;

namespace {

// A small deterministic generator, so the corpus is the same on every machine.
struct Lcg {
  uint32_t state;
  uint8_t Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<uint8_t>(state >> 24);
  }
};

void WriteSeed(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
    std::exit(1);
  }
}

// Level l of the set gets a row pattern per row that, between them, need every row coding,
// and sprites in rows of their own and on shared rows.
void FillPatterns(LevelSet& set, uint32_t seed) {
  Lcg random{seed};
  set.Reset();
  for (int l = 0; l < kLevelCount; ++l) {
    LevelRecord& r = set.Level(l);
    for (int y = 0; y < kRows; ++y) {
      const int pattern = (l + y) % 7;
      for (int x = 0; x < kColumns; ++x) {
        uint8_t kind = 0;
        switch (pattern) {
          case 0: kind = x < 5 ? 2 : 0; break;                          // a short run
          case 1: kind = x % 2 ? 3 : 1; break;                          // two kinds
          case 2: kind = (x == 4 ? 6 : x == 20 ? 1 : 0); break;         // sparse
          case 3: kind = static_cast<uint8_t>("\5\2\7\4"[x % 4]); break;  // four kinds
          case 4: kind = static_cast<uint8_t>(x % 8); break;            // raw
          case 5: kind = static_cast<uint8_t>(random.Next() % 8); break;
          default: kind = static_cast<uint8_t>(x / 7); break;           // four runs
        }
        r.cells[y][x] = kind;
      }
    }
    r.groupCount = static_cast<uint8_t>(1 + l % kMaxGroupSprites);
    for (int s = 0; s < r.groupCount; ++s) {
      r.groupX[s] = static_cast<uint8_t>(random.Next() % kColumns);
      r.groupY[s] = static_cast<uint8_t>(l % 3 == 0 ? 5 : random.Next() % kRows);
    }
    r.singleX = static_cast<uint8_t>(random.Next() % kColumns);
    r.singleY = static_cast<uint8_t>(random.Next() % kRows);
  }
}

std::vector<uint8_t> EncodeSet(LevelSet& set) {
  const int32_t bits = set.Encode(nullptr, 0);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(bits + 7) / 8, 0);
  set.Encode(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

std::vector<uint8_t> Export(const LevelRecord& record) {
  std::vector<uint8_t> bytes(kLevelFileSize);
  ExportLevelRecord(record, bytes.data());
  return bytes;
}

std::vector<uint8_t> RandomBytes(std::size_t n, uint32_t seed) {
  Lcg random{seed};
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = random.Next();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  auto set = std::make_unique<LevelSet>();

  // Level data regions: the codec's inputs, which the checks of a ROM take too.
  for (const char* target : {"codec", "problems"}) {
    const fs::path codec = root / target;
    set->Reset();
    WriteSeed(codec, "default_levels", EncodeSet(*set));
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      FillPatterns(*set, seed);
      WriteSeed(codec, "patterns_" + std::to_string(seed), EncodeSet(*set));
    }
    WriteSeed(codec, "empty", {});
    WriteSeed(codec, "random", RandomBytes(5506, 7));
  }

  // Level files: exports of patterned levels, and short, empty and overlong files.
  const fs::path levelFile = root / "level_file";
  FillPatterns(*set, 9);
  for (int l = 0; l < kMaxGroupSprites; ++l)
    WriteSeed(levelFile, "level_" + std::to_string(l), Export(set->Level(l)));
  WriteSeed(levelFile, "empty", {});
  WriteSeed(levelFile, "cells_only", std::vector<uint8_t>(392, 0x0F));
  WriteSeed(levelFile, "one_byte_more", RandomBytes(kLevelFileSize + 1, 3));

  // Texts of the offsets fields.
  const fs::path hexOffset = root / "hex_offset";
  const char* texts[] = {"2A88", " 2a88", "0x2A88", "12G4", "-10", "80000000", "-80000000",
                         "7FFFFFFF", "FFFFFFFF", "", "0x", "+0X1f", "\t\n 10", "-0x7fffffff",
                         "00000000000000000000000400A", "4663 ", "x10"};
  int n = 0;
  for (const char* text : texts) {
    const std::string s = text;
    WriteSeed(hexOffset, "text_" + std::to_string(n++), std::vector<uint8_t>(s.begin(), s.end()));
  }

  // Palette (32 bytes) followed by CHR (640 bytes).
  const fs::path tilePixels = root / "tile_pixels";
  std::vector<uint8_t> counting(672);
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i);
  WriteSeed(tilePixels, "counting", counting);
  WriteSeed(tilePixels, "zeros", std::vector<uint8_t>(672, 0));
  WriteSeed(tilePixels, "ones", std::vector<uint8_t>(672, 0xFF));
  WriteSeed(tilePixels, "random", RandomBytes(672, 11));
  WriteSeed(tilePixels, "palette_only", RandomBytes(32, 13));
  // Rows for the deflate stream: two bytes of row length, then the rows.
  const fs::path deflate = root / "deflate";
  std::vector<uint8_t> blocks{0, 8};  // rows of 16 bytes
  for (int i = 0; i < 4000; ++i) blocks.push_back(static_cast<uint8_t>((i / 8 % 3) * 17 + i % 8));
  WriteSeed(deflate, "blocks", blocks);
  WriteSeed(deflate, "random", RandomBytes(3000, 31));
  WriteSeed(deflate, "run", std::vector<uint8_t>(5000, 0x44));
  // ROM files behind ten bytes of 16-bit offsets and a byte that may stretch the region.
  const fs::path romRead = root / "rom_read";
  const auto withOffsets = [](uint16_t levStrt, uint16_t levStop, uint16_t graphic, uint16_t palette,
                              uint16_t testLevel, uint8_t flags, std::vector<uint8_t> file) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : {levStrt, levStop, graphic, palette, testLevel}) {
      bytes.push_back(static_cast<uint8_t>(v));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    bytes.push_back(flags);
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
  };
  WriteSeed(romRead, "original", withOffsets(0x2A88, 0x400A, 0x5610, 0x38E, 0x663, 0, RandomBytes(0x5890, 17)));
  WriteSeed(romRead, "cut", withOffsets(0x2A88, 0x400A, 0x5610, 0x38E, 0x663, 0, RandomBytes(0x3000, 19)));
  WriteSeed(romRead, "huge_region", withOffsets(0x10, 0, 0x100, 0x20, 0x30, 1, RandomBytes(0x4000, 23)));
  WriteSeed(romRead, "reversed", withOffsets(0x200, 0x100, 0, 0x10, 0x20, 0, RandomBytes(0x400, 29)));

  // Patches of both formats behind their source: its length in two bytes, then the source.
  const fs::path patchApply = root / "patch_apply";
  const std::vector<uint8_t> source = RandomBytes(300, 31);
  std::vector<uint8_t> runs = source;
  std::fill(runs.begin() + 20, runs.begin() + 120, 0x5A);
  runs[200] ^= 0xFF;
  std::vector<uint8_t> longer = runs;
  longer.resize(400, 0x11);
  const std::vector<std::vector<uint8_t>> targets = {source, runs, longer, std::vector<uint8_t>(runs.begin(), runs.begin() + 150)};
  int made = 0;
  for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
    for (const std::vector<uint8_t>& target : targets) {
      std::vector<uint8_t> bytes{static_cast<uint8_t>(source.size() >> 8), static_cast<uint8_t>(source.size())};
      bytes.insert(bytes.end(), source.begin(), source.end());
      std::vector<uint8_t> patch;
      std::string error;
      if (CreatePatch(format, source, target, &patch, &error) != PatchStatus::Ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      bytes.insert(bytes.end(), patch.begin(), patch.end());
      WriteSeed(patchApply, "patch_" + std::to_string(made++), bytes);
    }
  }

  // mirk's arguments, separated by NUL bytes.
  const fs::path mirkArgs = root / "mirk_args";
  const std::vector<std::vector<std::string>> commandLines = {
      {"demo.nes", "--level", "7", "--out", "l.mirk"},
      {"demo.nes", "--offsets", "2A88,400A,5610,38E,663"},
      {"--offsets=0x10, 4010 ,-9610,438E,4663", "--all", "--", "--level"},
      {"2A8 8,400A,5610,38E,663", "50", "051", "--preset", "expanded"}};
  n = 0;
  for (const std::vector<std::string>& line : commandLines) {
    std::vector<uint8_t> bytes;
    for (const std::string& arg : line) {
      if (!bytes.empty()) bytes.push_back(0);
      bytes.insert(bytes.end(), arg.begin(), arg.end());
    }
    WriteSeed(mirkArgs, "line_" + std::to_string(n++), bytes);
  }

  // Saves: two bytes of region length, then a stream to decode the levels from.
  const fs::path save = root / "save";
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    FillPatterns(*set, seed);
    std::vector<uint8_t> bytes{0x82, 0x15};  // 5506, the shipped layout's region
    const std::vector<uint8_t> stream = EncodeSet(*set);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    WriteSeed(save, "patterns_" + std::to_string(seed), bytes);
  }
  WriteSeed(save, "too_small", {0x10, 0x00, 0xFF, 0xFF, 0xFF});
  WriteSeed(save, "random", RandomBytes(2000, 31));

  // Configuration files: preferences and offsets entries as the editor writes them, and lines
  // that trouble the toolkit's reader.
  const fs::path config = root / "config";
  const std::vector<std::string> files = {
      "0_SaveTstLvlNumb=0\n0_OffsetDlg=1\n0_Emu=/usr/games/fceux\n",
      "0_Name=other.nes\n0_LevStrt=10888\n1_Name=corpus.nes\n1_LevStrt=16\n1_LevStop=16400\n"
      "1_Graphic=38416\n1_Palette=17294\n1_TstLvlNum=18019\n",
      "=\n=x\n[\n[]\n0_Name=corpus.nes\n0_LevStrt=99999999999\n0_LevStop=0x400A\n",
      "0_SaveTstLvlNumb=7 words\n0_OffsetDlg=-1\n0_Emu=$HOME/\\\"emu\"\n"};
  n = 0;
  for (const std::string& file : files)
    WriteSeed(config, "file_" + std::to_string(n++), std::vector<uint8_t>(file.begin(), file.end()));

  // Tiled maps as mirk writes them and in the other layer formats Tiled writes; one with the
  // tileset embedded, one followed (after a NUL byte) by its external tileset.
  const fs::path tmx = root / "tmx";
  const auto bytesOf = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  FillPatterns(*set, 5);
  for (int l = 0; l < 3; ++l) {
    const LevelGrid grid = ShownGrid(*set, l);
    const std::string map = TmxMapText(grid, l);
    WriteSeed(tmx, "map_" + std::to_string(l), bytesOf(map));
    std::vector<uint32_t> gids;
    for (const auto& row : grid)
      for (uint8_t kind : row) gids.push_back(kind + 1u);
    const std::size_t data = map.find("<data"), end = map.find("</data>") + 7;
    for (const std::string compression : {"", "zlib", "gzip"}) {
      const std::string base64 = map.substr(0, data) + Base64DataOfGids(compression, gids) + map.substr(end);
      WriteSeed(tmx, "base64_" + compression + std::to_string(l), bytesOf(base64));
    }
  }
  std::string embedded = TilesetText();
  embedded = embedded.substr(embedded.find("<tileset")).replace(0, 9, "<tileset firstgid=\"1\" ");
  const std::string map = TmxMapText(ShownGrid(*set, 3), 3);
  WriteSeed(tmx, "embedded", bytesOf(ReplacedOnce(map, "<tileset firstgid=\"1\" source=\"cells.tsx\"/>", embedded)));
  WriteSeed(tmx, "with_tileset", bytesOf(map + std::string(1, '\0') + TilesetText()));

  // Level texts as mirk dump prints them, with and without the "Level N" line and with Windows
  // line ends, and small blocks as a copy puts them on the clipboard.
  const fs::path cellText = root / "cell_text";
  for (int l = 0; l < 3; ++l) {
    const LevelGrid grid = ShownGrid(*set, l);
    std::string rows;
    for (const auto& row : grid) {
      for (uint8_t kind : row) rows += static_cast<char>('0' + kind);
      rows += '\n';
    }
    WriteSeed(cellText, "level_" + std::to_string(l), bytesOf(rows));
    WriteSeed(cellText, "dump_" + std::to_string(l), bytesOf("Level " + std::to_string(l + 1) + "\n" + rows));
    std::string crlf;
    for (char c : rows) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteSeed(cellText, "crlf_" + std::to_string(l), bytesOf(crlf));
  }
  for (const std::string block : {"12\n34\n", "8", "0123456789\n9876543210", "99\r\n88\r\n"})
    WriteSeed(cellText, "block_" + std::to_string(block.size()), bytesOf(block));

  // Editing events, four bytes each (event, x or choice, y or choice, flags): a rectangle
  // dragged, a stroke, a selection copied and pasted flipped, a level swapped, undone and saved.
  const fs::path editSession = root / "edit_session";
  WriteSeed(editSession, "rectangle", {6, 13, 0, 0, 6, 20, 0, 0, 0, 6, 6, 0, 1, 12, 10, 0, 2, 12, 10, 0});
  WriteSeed(editSession, "stroke", {6, 19, 0, 0, 0, 5, 5, 0, 1, 9, 5, 0, 1, 20, 15, 0, 2, 20, 15, 0, 8, 1, 0, 0});
  WriteSeed(editSession, "paste", {6, 15, 0, 0, 0, 4, 4, 0, 1, 10, 8, 0, 2, 10, 8, 0, 9, 0, 0, 0, 12, 1, 3, 9,
                                   10, 0, 0, 0, 6, 17, 0, 0, 6, 18, 0, 0, 0, 14, 6, 0, 13, 1, 0, 0});
  return 0;
}
