// mirk's commands on ROMs, run as a user runs them, against the editor's own rules in process.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "demo/program_bank.h"
#include "level/level_file.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"
#include "tests/support/rom_image.h"
#include "tests/support/run_program.h"
#include "render/tile_pixels.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Offsets count from the start of the file, its 16-byte header included. The region runs from
// 0x2A88 up to but not including 0x400A, which is 0x1582 or 5506 bytes; times 8 that is the 44048
// bits the tests below expect as the maximum.
constexpr std::size_t kLevStrt = 0x2A88;
constexpr std::size_t kRegionLength = 0x400A - 0x2A88;

// Decodes the levels straight from ROM bytes in memory, so a test can compare mirk's output with
// an independent reading. The length is cut to what the ROM holds. `start` is checked against the
// size first because the unsigned subtraction would otherwise wrap round, and a region wholly past
// the end is passed as a null pointer with length 0.
std::unique_ptr<LevelSet> DecodeRegion(const Bytes& rom, std::size_t start, std::size_t length) {
  auto levels = std::make_unique<LevelSet>();
  const std::size_t present = start < rom.size() ? std::min(length, rom.size() - start) : 0;
  levels->Decode(present != 0 ? &rom[start] : nullptr, static_cast<int32_t>(present));
  return levels;
}

// The result is a strip 160 pixels wide and 16 high, three bytes per pixel, with block k starting
// at column 16 * k. `rom` must reach past both the graphic and the palette regions, since only
// their first bytes are named here and no length is passed.
Bytes SheetPixels(const Bytes& rom) {
  Bytes sheet(kSheetPixelBytes);
  DecodeSheetPixels(&rom[kOriginalOffsets.Graphic], &rom[kOriginalOffsets.Palette], sheet.data());
  return sheet;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Art whose pictures can be checked against literal colours: block k shows kLeftRight[k] in its
// left and right halves, but its top left pixel shows the background (palette byte 0, 0x30).
constexpr uint32_t kBackground = 0xFCF8FC;
// Two-bit pixel values for the left and right half of each block; only block 5 has different
// halves. The value picks a byte within the block's sub-palette of four: block 6 has value 3 in
// sub-palette 2, so it shows kPalette[4 * 2 + 3], which is 0x12.
const int kValues[kCellKinds][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 1}, {2, 2}, {1, 2}, {3, 3}, {1, 1}, {1, 1}, {1, 1}};
// Expected colours as 0xRRGGBB, the packing PixelAt returns. They are written out instead of being
// computed from kPalette, so an error in the program's own colour conversion cannot hide in the
// expectation.
const uint32_t kLeftRight[kCellKinds][2] = {
    {0x0000FC, 0x0000FC}, {0xAC1000, 0xAC1000}, {0x007800, 0x007800}, {0xFC3800, 0xFC3800},
    {0x58D858, 0x58D858}, {0x0000FC, 0xAC1000}, {0x0088FC, 0x0088FC}, {0xDC00D4, 0xDC00D4},
    {0x4028C4, 0x4028C4}, {0xFCB800, 0xFCB800}};
// Blocks 0, 1, 2 and 5 use sub-palette 1; 3, 4 and 6 sub-palette 2; 7 sub-palette 3; 9
// sub-palette 4; 8 sub-palette 5.
const uint8_t kPalette[kPaletteBytes] = {0x30, 0, 0, 0, 0, 0x01, 0x06, 0x09, 0, 0x16, 0x2A, 0x12, 0, 0x14, 0, 0,
                                         0,    0x28, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Overwrites the palette and all 40 block tiles, 640 bytes, in the ROM image in memory. The file
// on disk keeps the demo art until WriteRom is called, so the tests call that before they run
// mirk.
void PaintBlocks(Bytes& rom) {
  std::copy(std::begin(kPalette), std::end(kPalette), rom.begin() + kOriginalOffsets.Palette);
  for (int kind = 0; kind < kCellKinds; ++kind) {
    for (int t = 0; t < 4; ++t) {  // tiles 0 and 1 of a block are its left half, 2 and 3 its right
      const int value = kValues[kind][t / 2];
      // A tile takes 16 bytes and a block four tiles, so tile 2 of block 5 starts 16 * (4 * 5 + 2)
      // = 352 bytes into the graphics.
      uint8_t* tile = &rom[static_cast<std::size_t>(kOriginalOffsets.Graphic + 16 * (4 * kind + t))];
      for (int row = 0; row < 8; ++row) {
        // A tile is stored as two bit planes: its first eight bytes hold the low bit of each
        // pixel, one byte per row, and the next eight the high bit. Value 2 therefore gives eight
        // bytes of 0 followed by eight of 0xFF.
        tile[row] = value & 1 ? 0xFF : 0;
        tile[8 + row] = value & 2 ? 0xFF : 0;
      }
      // Bit 7 is the leftmost pixel of a row. It has to be cleared in both planes, or a block of
      // value 3 would keep value 1 or 2 there instead of the background's 0. The odd pixel also
      // shows up a block that is drawn flipped or shifted, which plain halves might not.
      if (t == 0) tile[0] &= 0x7F, tile[8] &= 0x7F;
    }
  }
}

// The colour of pixel (x, y) of a block of `kind` in the painted art.
uint32_t BlockPixel(int kind, int x, int y) {
  return x == 0 && y == 0 ? kBackground : kLeftRight[kind][x < 8 ? 0 : 1];
}

// Packs the three bytes of a pixel as 0xRRGGBB. Nothing is checked against the picture's bounds,
// so callers assert the width, height and pixel count before they loop over it.
uint32_t PixelAt(const Picture& picture, int x, int y) {
  const unsigned char* p = &picture.pixels[3 * (std::size_t(y) * picture.width + x)];
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// Each test starts with the demo ROM both in `rom` and in the file at romPath. mirk sees only the
// file and Levels() only the memory, so a test that edits `rom` must call WriteRom to keep them
// equal. Comparing the file with `rom` at the end then shows whether a command changed it.
class RomCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = MakeDemoRom();
    romPath = Path("demo.nes");
    WriteRom();
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }
  void WriteRom() { WriteFileBytes(romPath, rom.data(), rom.size()); }
  std::unique_ptr<LevelSet> Levels() const { return DecodeRegion(rom, kLevStrt, kRegionLength); }

  // Must stay declared before `folder`: members are initialised in the order of their declaration,
  // and `folder` is read from scratch.path().
  ScratchFolder scratch;
  const std::string folder = scratch.path();
  std::string romPath;
  Bytes rom;
};

TEST_F(RomCommands, DemoIsTheOriginalLayoutWithReadableArtAndValidLevelsWithinBudget) {
  const ProgramRun run = RunMirk({"demo", Path("out.nes")});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const Bytes demo = ReadFileBytes(Path("out.nes"));
  // 16 bytes of header, one 16 KB program bank and one 8 KB character bank: 16 + 16384 + 8192 =
  // 24592. The two 1s after the signature in the header below count those banks.
  ASSERT_EQ(demo.size(), 24592u);
  EXPECT_EQ(demo, rom) << "the demo ROM is the same on every run";
  const Bytes header{'N', 'E', 'S', 0x1A, 1, 1, 0x01 /* vertical mirroring */, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), demo.begin()));
  EXPECT_EQ(demo[0x663], 1);

  // Outside the header and the four regions: our program in the PRG bank, zeros in the CHR bank.
  const RomOffsets& at = kOriginalOffsets;
  // Half-open ranges: the byte at start + length is already outside and must match the program
  // bank or be zero.
  const auto inside = [](std::size_t i, int32_t start, std::size_t length) {
    return i >= static_cast<std::size_t>(start) && i < static_cast<std::size_t>(start) + length;
  };
  for (std::size_t i = 16; i < demo.size(); ++i) {
    // 640 is ten blocks of four tiles of 16 bytes each. These regions are skipped here because
    // their contents are checked by other means, such as the decoded levels and the decoded sheet.
    if (inside(i, at.Palette, 32) || inside(i, at.Graphic, 640) || inside(i, at.LevStrt, kRegionLength) ||
        inside(i, at.TstLvlNum, 1))
      continue;
    // The program bank array has no header in it, so file byte i is its byte i - 16.
    ASSERT_EQ(demo[i], i < 16 + kDemoProgramBankSize ? kDemoProgramBank[i - 16] : 0) << "byte " << i;
  }

  // Ten blocks that differ clearly from each other.
  const Bytes sheet = SheetPixels(demo);
  for (int a = 0; a < kCellKinds; ++a) {
    for (int b = a + 1; b < kCellKinds; ++b) {
      int differing = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Counts pixels, not bytes: memcmp compares the three colour bytes of one pixel, and the
          // test against 0 makes any difference count as 1. Of the 256 pixels in a block, at least
          // 41 must differ for each pair.
          differing += std::memcmp(&sheet[3 * (160 * y + 16 * a + x)], &sheet[3 * (160 * y + 16 * b + x)], 3) != 0;
        }
      }
      EXPECT_GT(differing, 40) << "blocks " << a << " and " << b;
    }
  }

  // The stream decodes to our levels, each a valid level, and fits the region.
  auto decoded = DecodeRegion(demo, kLevStrt, kRegionLength);
  auto designed = std::make_unique<LevelSet>();
  MakeDemoLevels(designed.get());
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& level = decoded->Level(l);
    EXPECT_GE(level.groupCount, 1);
    EXPECT_LE(level.groupCount, 7);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) ASSERT_EQ(decoded->GetCell(l, x, y), designed->GetCell(l, x, y)) << l;
  }
  // With a null buffer Encode is used just for its result, the length of the stream in bits, which
  // may not exceed the 5506 bytes of the region.
  EXPECT_LE(decoded->Encode(nullptr, 0), 44048);
}

TEST_F(RomCommands, RenderDrawsEveryCellWithItsBlock) {
  PaintBlocks(rom);
  WriteRom();
  auto levels = Levels();
  // The first and the last level, so that a slip of one in the level number shows at either end,
  // and both an unscaled and an enlarged picture. The second run writes over the first one's file.
  for (const auto& [level, scale] : {std::pair<int, int>{1, 1}, {50, 3}}) {
    const std::string out = Path("level.png");
    const ProgramRun run = RunMirk({"render", romPath, "--level", std::to_string(level), "--out", out,
                                 "--scale", std::to_string(scale)});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const Picture picture = ReadPng(out);
    EXPECT_TRUE(picture.palette);
    // A level is 28 by 14 cells of 16 by 16 pixels: 448 by 224 before scaling.
    ASSERT_EQ(picture.width, 448 * scale);
    ASSERT_EQ(picture.height, 224 * scale);
    ASSERT_EQ(picture.pixels.size(), std::size_t(448 * 224 * 3 * scale * scale));
    for (int py = 0; py < picture.height; ++py) {
      for (int px = 0; px < picture.width; ++px) {
        const int x = px / scale;
        const int y = py / scale;
        // Undoes the scaling, then splits the position into cell and pixel within the cell. At
        // scale 3, px 100 is art pixel 33, which is column 2, pixel 1 of its block. The command
        // line counts levels from 1 and LevelSet from 0, hence level - 1.
        const int kind = levels->GetCell(level - 1, x / 16, y / 16);
        ASSERT_EQ(PixelAt(picture, px, py), BlockPixel(kind, x % 16, y % 16))
            << "level " << level << " pixel " << px << "," << py;
      }
    }
  }
}

TEST_F(RomCommands, SheetIsTheTenBlocksInKindOrder) {
  PaintBlocks(rom);
  WriteRom();
  const ProgramRun run = RunMirk({"sheet", romPath, "--out", Path("sheet.png"), "--scale", "2"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const Picture picture = ReadPng(Path("sheet.png"));
  EXPECT_TRUE(picture.palette);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 32);
  // At scale 2 a block is 32 pixels wide: x = 75 lies in block 2, and 75 % 32 / 2 = 5 is its pixel
  // column in the unscaled art.
  ASSERT_EQ(picture.pixels.size(), 320u * 32 * 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(PixelAt(picture, x, y), BlockPixel(x / 32, x % 32 / 2, y / 2)) << x << "," << y;
}

TEST_F(RomCommands, InfoPrintsTheBitCalculationAndEveryLevel) {
  const ProgramRun run = RunMirk({"info", romPath});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  auto levels = Levels();
  const int32_t total = levels->Encode(nullptr, 0);
  std::string expectedStart = "Maps compress to " + std::to_string(total) + " bits.\nMaximum is 44048 bits.\n";
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  ASSERT_EQ(run.out.rfind(expectedStart, 0), 0u) << run.out;
  int sum = 0;
  std::size_t at = expectedStart.size();
  for (int l = 0; l < kLevelCount; ++l) {
    int number = 0, bits = 0, groups = 0;
    // sscanf counts only the three numbers it converts, so whatever follows the group count on the
    // line does not affect the result.
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "Level %d: %d bits, %d group sprite", &number, &bits, &groups), 3);
    EXPECT_EQ(number, l + 1);
    EXPECT_EQ(groups, levels->Level(l).groupCount);
    sum += bits;
    // Moves to the start of the next line. If the newline were missing, npos + 1 would wrap to 0
    // and the next scan would meet the "Maps" line and fail, so the loop cannot run past the
    // output.
    at = run.out.find('\n', at) + 1;
  }
  // After the last level the position must be the end of the output, which rules out any further
  // lines.
  EXPECT_EQ(at, run.out.size());
  EXPECT_EQ(sum, total) << "each level's share adds up to the whole stream";
}

TEST_F(RomCommands, DumpShowsTheKindOfEveryCell) {
  auto levels = Levels();
  std::string expected = "Level 3\n";
  for (int y = 0; y < kRows; ++y) {
    // The ten kinds are 0 to 9, so each cell is exactly one digit.
    for (int x = 0; x < kColumns; ++x) expected += static_cast<char>('0' + levels->GetCell(2, x, y));
    expected += '\n';
  }
  const ProgramRun one = RunMirk({"dump", romPath, "--level", "3"});
  ASSERT_EQ(one.exitStatus, 0) << one.err;
  EXPECT_EQ(one.out, expected);
  const ProgramRun all = RunMirk({"dump", romPath});
  ASSERT_EQ(all.exitStatus, 0) << all.err;
  // Every level's text has the same length but for its number. `expected` is for a one-digit
  // level, and levels 10 to 50 are 41 levels, each adding one character.
  EXPECT_EQ(all.out.size(), 50u * expected.size() + 41);  // "Level 10" to "Level 50" have one more digit
  EXPECT_NE(all.out.find(expected), std::string::npos);
}

TEST_F(RomCommands, ExportThenImportCopiesALevelAndSavesOnlyTheStreamsBytes) {
  // A test level number and region bytes after the stream that a save must not touch.
  rom[0x663] = 7;
  auto levels = Levels();
  // Rounds the bits up to whole bytes: 17 bits take (17 + 7) / 8 = 3 bytes. A last byte that is
  // only partly used still belongs to the stream and must not be overwritten by the fill below.
  const std::size_t streamBytes = static_cast<std::size_t>(levels->Encode(nullptr, 0) + 7) / 8;
  levels = Levels();
  // Fills the unused rest of the region with a pattern instead of zeros, so a save that cleared or
  // rewrote the whole region would fail the byte comparison at the end.
  std::fill(rom.begin() + kLevStrt + streamBytes, rom.begin() + kLevStrt + kRegionLength, 0xAA);
  WriteRom();

  const ProgramRun exported = RunMirk({"export", romPath, "--level", "5", "--out", Path("five.mirk")});
  ASSERT_EQ(exported.exitStatus, 0) << exported.err;
  Bytes file(kLevelFileSize);
  // Index 4 is level 5 on the command line; likewise index 8 below is level 9.
  ExportLevelRecord(levels->Level(4), file.data());
  EXPECT_EQ(ReadFileBytes(Path("five.mirk")), file);

  const ProgramRun imported = RunMirk({"import", romPath, "--level", "9", Path("five.mirk")});
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  EXPECT_EQ(imported.out + imported.err, "");

  // The editor's import and save, in process.
  ImportLevelRecord(file.data(), file.size(), &levels->Level(8));
  EncodedLevels encoded;
  ASSERT_TRUE(EncodeForSave(*levels, static_cast<int32_t>(kRegionLength), &encoded));
  // The expected file is the old ROM with only the encoded bytes laid over it. Comparing whole
  // files thus also checks the test level number and everything beyond the new stream.
  Bytes expected = rom;
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), expected.begin() + kLevStrt);
  EXPECT_EQ(ReadFileBytes(romPath), expected);

  auto saved = DecodeRegion(expected, kLevStrt, kRegionLength);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) EXPECT_EQ(saved->GetCell(8, x, y), saved->GetCell(4, x, y));
}

TEST_F(RomCommands, ExportAllThenImportAllKeepsEveryLevel) {
  const std::string dir = Path("levels");
  // The export must fail without creating the folder itself, which is why the test makes it only
  // after this run.
  ASSERT_EQ(RunMirk({"export", romPath, "--all", "--dir", dir}).exitStatus, 1) << "the folder must exist";
  ASSERT_FALSE(FileExists(dir));
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);

  const ProgramRun exported = RunMirk({"export", romPath, "--all", "--dir", dir});
  ASSERT_EQ(exported.exitStatus, 0) << exported.err;
  std::vector<std::string> names;
  for (int i = 0; i < kLevelCount; ++i) names.push_back(LevelFileName(i));
  // The lists are compared position by position, so the names are put in text order, which need
  // not be the order of the levels.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(FolderEntries(dir), names) << "no temporary file is left";
  auto levels = Levels();
  Bytes file(kLevelFileSize);
  ExportLevelRecord(levels->Level(49), file.data());
  EXPECT_EQ(ReadFileBytes(dir + "/Level 50.mirk"), file);

  const ProgramRun imported = RunMirk({"import", romPath, "--all", "--dir", dir});
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  // Here `levels` still holds what was decoded before the import, while `saved` comes from the
  // file mirk has just written, so the cells have made the full trip through fifty files and back.
  auto saved = DecodeRegion(ReadFileBytes(romPath), kLevStrt, kRegionLength);
  for (int l = 0; l < kLevelCount; ++l)
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) ASSERT_EQ(saved->GetCell(l, x, y), levels->GetCell(l, x, y)) << l;
}

TEST_F(RomCommands, ImportAllWithAMissingFileWritesNothing) {
  const std::string dir = Path("levels");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(RunMirk({"export", romPath, "--all", "--dir", dir}).exitStatus, 0);
  // Level 17 changed in its file, level 18 missing: nothing at all may reach the ROM.
  Bytes seventeen = ReadFileBytes(dir + "/Level 17.mirk");
  // 392 is 28 by 14, one byte for each cell. The change matters because unchanged files would
  // import to the same levels: a ROM written before the missing file was noticed could then look
  // untouched.
  std::fill(seventeen.begin(), seventeen.begin() + 392, 1);
  WriteFileBytes(dir + "/Level 17.mirk", seventeen.data(), seventeen.size());
  ASSERT_EQ(::unlink((dir + "/Level 18.mirk").c_str()), 0);

  const ProgramRun run = RunMirk({"import", romPath, "--all", "--dir", dir});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + dir + "/Level 18.mirk: cannot open (No such file or directory)\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

TEST_F(RomCommands, ImportThatDoesNotFitIsRefusedWithBothNumbers) {
  // A level data region of 40 bytes: 320 bits.
  const std::vector<std::string> offsets{"--offsets", "2A88,2AB0,5610,38E,663"};
  // Level 1 is exported from the full region, before the levels are decoded again from only 40
  // bytes, so the file holds the complete level.
  Bytes file(kLevelFileSize);
  ExportLevelRecord(Levels()->Level(0), file.data());
  WriteFileBytes(Path("one.mirk"), file.data(), file.size());

  auto levels = DecodeRegion(rom, kLevStrt, 40);
  ImportLevelRecord(file.data(), file.size(), &levels->Level(0));
  EncodedLevels encoded;
  // The refusal still leaves the needed size in encoded.bits, and the expected message below is
  // built from it. For scale, the 50 empty levels in the next test come to 3250 bits, far more
  // than 320.
  ASSERT_FALSE(EncodeForSave(*levels, 40, &encoded));

  std::vector<std::string> args{"import", romPath, "--level", "1", Path("one.mirk")};
  args.insert(args.end(), offsets.begin(), offsets.end());
  const ProgramRun run = RunMirk(args);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + romPath + ": Maps cannot be compressed to a small enough size. Maps compress to " +
                         std::to_string(encoded.bits) + " bits. Maximum is 320 bits.\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

TEST_F(RomCommands, AFiveByteFileReadsAsZerosAndIsRefusedForWriting) {
  const std::string tiny = Path("tiny.nes");
  WriteFileBytes(tiny, "abcde", 5);
  // The preset has to be named, since five bytes match no known layout and would be refused before
  // any region was read.
  const ProgramRun info = RunMirk({"info", tiny, "--preset", "original"});
  ASSERT_EQ(info.exitStatus, 0) << info.err;
  // An empty level takes 65 bits, and 50 * 65 = 3250.
  EXPECT_EQ(info.out.rfind("Maps compress to 3250 bits.\nMaximum is 44048 bits.\nLevel 1: 65 bits, 1 group sprite\n", 0),
            0u)
      << "every region past the end reads as zeros: 50 empty levels";

  Bytes file(kLevelFileSize);
  ExportLevelRecord(Levels()->Level(0), file.data());
  WriteFileBytes(Path("one.mirk"), file.data(), file.size());
  const ProgramRun run = RunMirk({"import", tiny, "--level", "1", Path("one.mirk"), "--preset", "original"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + tiny + ": The level data region lies beyond the end of the ROM file. "
                     "The ROM file was not changed.\n");
  EXPECT_FALSE(FileExists(tiny + " backups")) << "a save that cannot happen makes no backup";
  EXPECT_EQ(Text(ReadFileBytes(tiny)), "abcde");
}

TEST_F(RomCommands, PresetsAndOffsetsReadTheirRegions) {
  // The expanded layout: a 16 KB level bank after the header, everything else 0x4000 further on.
  Bytes expanded(rom.begin(), rom.begin() + 16);
  // Room for the new bank, zero filled; the levels go to its beginning, at file offset 0x10.
  expanded.resize(16 + 0x4000, 0);
  std::copy(rom.begin() + kLevStrt, rom.begin() + kLevStrt + kRegionLength, expanded.begin() + 16);
  // Appends the old file without its header, so a byte at n moves to n + 0x4000: the graphics from
  // 0x5610 to 0x9610, the palettes from 0x38E to 0x438E and the test level number from 0x663 to
  // 0x4663. The copied header still counts one program bank, so until that is changed below the
  // layout has to be named.
  expanded.insert(expanded.end(), rom.begin() + 16, rom.end());
  WriteFileBytes(Path("expanded.nes"), expanded.data(), expanded.size());

  const ProgramRun original = RunMirk({"dump", romPath, "--level", "12"});
  ASSERT_EQ(original.exitStatus, 0) << original.err;
  for (const std::vector<std::string>& choice :
       {std::vector<std::string>{"--preset", "expanded"}, {"--offsets", "10,4010,9610,438E,4663"}}) {
    std::vector<std::string> args{"dump", Path("expanded.nes"), "--level", "12"};
    args.insert(args.end(), choice.begin(), choice.end());
    const ProgramRun run = RunMirk(args);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, original.out);
  }
  // Also covers the form with an equals sign. The region from 0x10 to 0x4010 has 16384 bytes, or
  // 131072 bits.
  const ProgramRun info = RunMirk({"info", Path("expanded.nes"), "--preset=expanded"});
  EXPECT_NE(info.out.find("\nMaximum is 131072 bits.\n"), std::string::npos) << info.out;
  // With two program banks in its header the file is of the expanded layout, which is then taken
  // without being named.
  expanded[4] = 2;
  WriteFileBytes(Path("expanded.nes"), expanded.data(), expanded.size());
  const ProgramRun fitting = RunMirk({"dump", Path("expanded.nes"), "--level", "12"});
  ASSERT_EQ(fitting.exitStatus, 0) << fitting.err;
  EXPECT_EQ(fitting.out, original.out);
  // A stop at or before the start makes a region of one byte, as the offsets dialog does.
  const ProgramRun reversed = RunMirk({"info", romPath, "--offsets", "2A88,0,5610,38E,663"});
  EXPECT_NE(reversed.out.find("\nMaximum is 8 bits.\n"), std::string::npos) << reversed.out;
}

// Without offsets named, a file of neither layout is neither read nor written: random bytes, a
// ROM without its iNES header, and one of the right size whose header counts other banks.
TEST_F(RomCommands, AFileOfNoKnownLayoutIsRefusedUnlessItsOffsetsAreNamed) {
  Bytes headerless(rom.begin() + 16, rom.end());
  // Padded back to the full 24592 bytes, so that the file is refused for its missing header and
  // not merely for its size.
  headerless.resize(rom.size(), 0);
  Bytes threeBanks = rom;
  threeBanks[4] = 3;
  const std::pair<const char*, Bytes> files[] = {
      {"random.nes", RandomBytes(30 * 1024, 7)}, {"headerless.nes", headerless}, {"three.nes", threeBanks}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    WriteFileBytes(path, bytes);
    // One command that would write and one that only reads; both must give the same refusal.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"level", "clear", path, "3"}, {"info", path}}) {
      const ProgramRun run = RunMirk(args);
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err, "mirk: " + path +
                             ": not a ROM of a known layout (an iNES header with one 16 KB program bank "
                             "and 24,592 bytes is original, two banks and 40,976 bytes expanded); name its "
                             "offsets with --preset original|expanded or --offsets "
                             "LEVSTRT,LEVSTOP,GRAPHIC,PALETTE,TSTLVLNUM\n");
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(FileExists(path + " backups"));
  }
  // The same bytes that were just refused are accepted once the layout is named, because the
  // header check only serves to choose a layout.
  const ProgramRun named = RunMirk({"info", Path("three.nes"), "--preset", "original"});
  EXPECT_EQ(named.exitStatus, 0) << named.err;
}

struct BadOffsetsCase {
  std::vector<std::string> options;
  // In the cases below, 2 goes with options that cannot be understood or combined, and 1 with
  // offsets that parse but are negative.
  int exitStatus;
  std::string message;  // part of the first line on standard error
};

class BadOffsets : public RomCommands, public ::testing::WithParamInterface<BadOffsetsCase> {};

TEST_P(BadOffsets, AreRefusedWithTheirMessage) {
  for (const char* command : {"info", "import"}) {
    std::vector<std::string> args{command, romPath};
    // none.mirk does not exist. As the message must still be the one about the offsets, this also
    // pins down that the options are checked before the level file is opened.
    if (std::string(command) == "import") args.insert(args.end(), {"--level", "1", Path("none.mirk")});
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramRun run = RunMirk(args);
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << command;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("mirk: ", 0), 0u);
    // Only the first line is searched, so the message must appear there and not in any text that
    // follows it.
    EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(GetParam().message), std::string::npos) << run.err;
    // The one-line rule applies to status 1 alone; for status 2 the number of lines is left open.
    if (GetParam().exitStatus == 1) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
  }
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

// Numbers are hexadecimal, so -10 is reported as -16. FFFFFFFF is too large for a signed 32-bit
// offset and must be refused as a number, not wrapped round to -1. An empty field between commas
// is reported by its name, while a trailing comma makes a sixth field and fails on the count.
INSTANTIATE_TEST_SUITE_P(
    Mirk, BadOffsets,
    ::testing::Values(
        BadOffsetsCase{{"--offsets", "-10,400A,5610,38E,663"}, 1, "The Level Start offset (LevStrt) is negative: -16."},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,38E,FFFFFFFF"}, 2, "TSTLVLNUM \"FFFFFFFF\" is not a hexadecimal"},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,-1,663"}, 1, "The Palettes offset (Palette) is negative: -1."},
        BadOffsetsCase{{"--offsets", "XYZ,400A,5610,38E,663"}, 2, "LEVSTRT \"XYZ\" is not a hexadecimal number"},
        BadOffsetsCase{{"--offsets", "2A88,,5610,38E,663"}, 2, "LEVSTOP \"\" is not a hexadecimal number"},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,38E"}, 2, "five hexadecimal offsets"},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,38E,663,"}, 2, "five hexadecimal offsets"},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,38E,663,0"}, 2, "five hexadecimal offsets"},
        // One number per field and nothing else: "2A8 8" is not 0x2A8.
        BadOffsetsCase{{"--offsets", "2A8 8,400A,5610,38E,663"}, 2, "LEVSTRT \"2A8 8\" is not a hexadecimal number"},
        BadOffsetsCase{{"--offsets", "2A88,400Ax,5610,38E,663"}, 2, "LEVSTOP \"400Ax\" is not a hexadecimal number"},
        BadOffsetsCase{{"--offsets", "2A88,400A,5610,38E,663;"}, 2, "TSTLVLNUM \"663;\" is not a hexadecimal number"},
        BadOffsetsCase{{"--preset", "huge"}, 2, "--preset takes original or expanded"},
        BadOffsetsCase{{"--preset", "expanded", "--offsets", "10,4010,9610,438E,4663"}, 2, "cannot be used together"}));

TEST_F(RomCommands, FailuresNameTheFileOnOneLineAndLeaveNoFile) {
  const std::string missing = Path("missing.nes");
  const ProgramRun noRom = RunMirk({"render", missing, "--level", "1", "--out", Path("a.png")});
  EXPECT_EQ(noRom.exitStatus, 1);
  EXPECT_EQ(noRom.err, "mirk: " + missing + ": cannot open (No such file or directory)\n");

  const ProgramRun intoFolder = RunMirk({"render", romPath, "--level", "1", "--out", folder});
  EXPECT_EQ(intoFolder.exitStatus, 1);
  EXPECT_EQ(intoFolder.err, "mirk: " + folder + ": cannot write (it is a folder)\n");

  // A disk that fills up: the old picture stays, and no temporary file is left behind.
  WriteFileBytes(Path("old.png"), "old", 3);
  // The limit of 512 bytes stands in for the full disk; the picture, 1792 by 896 pixels at scale
  // 4, must need more than that for the write to fail midway.
  const ProgramRun full = RunMirk({"render", romPath, "--level", "1", "--out", Path("old.png"), "--scale", "4"}, FileSizeLimited(512));
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_EQ(full.err.rfind("mirk: " + Path("old.png") + ": cannot write", 0), 0u) << full.err;
  EXPECT_EQ(Text(ReadFileBytes(Path("old.png"))), "old");

  const ProgramRun noFile = RunMirk({"import", romPath, "--level", "1", Path("none.mirk")});
  EXPECT_EQ(noFile.exitStatus, 1);
  EXPECT_EQ(noFile.err, "mirk: " + Path("none.mirk") + ": cannot open (No such file or directory)\n");
  const ProgramRun folderAsFile = RunMirk({"import", romPath, "--level", "1", folder});
  EXPECT_EQ(folderAsFile.exitStatus, 1);
  EXPECT_EQ(folderAsFile.err, "mirk: " + folder + ": cannot read (it is a folder)\n");

  // The whole folder is listed, so a leftover under any name would show, a.png and a backup folder
  // included.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", "old.png"}));
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

}  // namespace
