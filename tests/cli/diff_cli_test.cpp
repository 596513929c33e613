// mirk diff, run as a user runs it: two ROMs, or a ROM and a patch.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "level/cell_edits.h"
#include "level/level_ops.h"
#include "render/level_picture.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Tile cells of a level: those that show no sprite, in a row.
std::vector<CellPoint> TileCells(const LevelSet& levels, int level, int row, std::size_t count) {
  // Cells come from left to right, and fewer than count are returned when the row runs out of
  // plain tiles. GetCell gives a cell under a sprite a kind of kTileKinds or above, which is how
  // such cells are passed over.
  std::vector<CellPoint> cells;
  for (int x = 0; x < kColumns && cells.size() < count; ++x)
    if (levels.GetCell(level, x, row) < kTileKinds) cells.push_back(CellPoint{x, row});
  return cells;
}

// A pattern may use fewer than four numbers, because snprintf ignores surplus arguments; the
// caller that needs two passes 0 for the others.
std::string Line(const char* pattern, int a, int b, int c, int d) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

// The demo ROM, and a copy saved as the editor saves it after known edits: two cells of level 3
// painted, level 10's single sprite moved, level 50 cleared; one CHR byte changed as well.
class MirkDiff : public ::testing::Test {
 protected:
  // Fills expectedLines while making the edits, so each old value is recorded before it is
  // overwritten. Indexes start at 0 and mirk's level numbers at 1: indexes 2, 9 and 49 are levels
  // 3, 10 and 50.
  void SetUp() override {
    original = MakeDemoRom();
    Write("demo.nes", original);
    auto levels = std::make_unique<LevelSet>();
    MakeDemoLevels(levels.get());
    painted = TileCells(*levels, 2, 5, 2);
    for (const CellPoint& cell : painted) {
      const int before = levels->GetCell(2, cell.x, cell.y);
      // Takes the next tile kind, with the last one wrapping to 0, so the new value differs from
      // the old and is still a plain tile.
      const int after = (before + 1) % kTileKinds;
      expectedLines.push_back(Line("  (%d, %d) %d\u2192%d\n", cell.x, cell.y, before, after));
      levels->Level(2).cells[cell.y][cell.x] = static_cast<uint8_t>(after);
    }
    const LevelRecord& ten = levels->Level(9);
    // ten refers to the live record, so the line about the move must be formatted before singleX
    // and singleY are assigned. The target is a plain tile and therefore not the sprite's present
    // cell; at(0) throws if row 7 has none.
    const CellPoint to = TileCells(*levels, 9, 7, 1).at(0);
    expectedLines.push_back(
        Line("  single sprite moved from (%d, %d) to (%d, %d)\n", ten.singleX, ten.singleY, to.x, to.y));
    levels->Level(9).singleX = static_cast<uint8_t>(to.x);
    levels->Level(9).singleY = static_cast<uint8_t>(to.y);
    LevelOp::Clear(49).Apply(*levels);
    EncodedLevels encoded;
    // The stream may take up the whole level data region and no more. If encoding fails, the
    // ASSERT ends the set-up before edited.nes is written.
    ASSERT_TRUE(EncodeForSave(*levels, kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt, &encoded));
    edited = original;
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), edited.begin() + kOriginalOffsets.LevStrt);
    // Inverting all eight bits changes the byte whatever it held. The change lies outside the
    // level data, so it must be reported apart from the levels.
    edited[kOriginalOffsets.Graphic + 3] ^= 0xFF;
    Write("edited.nes", edited);
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }
  void Write(const std::string& name, const Bytes& bytes) const { WriteFileBytes(Path(name), bytes.data(), bytes.size()); }

  // Declared before folder, which is initialised from it.
  ScratchFolder scratch;
  const std::string folder = scratch.path();
  Bytes original;
  Bytes edited;
  // Zero-based cells of level 3, used again to find the entries in the JSON and the frames in the
  // picture.
  std::vector<CellPoint> painted;
  std::vector<std::string> expectedLines;
};

TEST_F(MirkDiff, TheKnownEditsAreWhatItPrints) {
  const ProgramRun run = RunMirk({"diff", Path("demo.nes"), Path("edited.nes")});
  // Status 1 reports a difference, not a failure, which is why standard error must be empty.
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(run.err, "");
  for (const std::string& line : expectedLines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  std::vector<std::string> levelLines;
  // The first heading is expected at position 0; later matches start at the newline before the
  // heading, which the extra 1 skips. With "\nLevel 10:" found at 120 the colon is at 129, so the
  // text starts at 121 and is 129 - 120 - 1 = 8 characters long.
  for (std::size_t at = run.out.find("Level "); at != std::string::npos; at = run.out.find("\nLevel ", at + 1))
    levelLines.push_back(run.out.substr(at + (at ? 1 : 0), run.out.find(':', at) - at - (at ? 1 : 0)));
  // Comparing the full list also shows that untouched levels get no heading and that levels appear
  // in ascending order.
  EXPECT_EQ(levelLines, (std::vector<std::string>{"Level 3", "Level 10", "Level 50"})) << run.out;
  EXPECT_NE(run.out.find("Level 3: 2 cells differ"), std::string::npos) << run.out;
  char chr[80];
  // The number printed is the byte's offset in the ROM file, not its place within the CHR data.
  std::snprintf(chr, sizeof chr, "Outside the level data 1 byte differs:\n  CHR: 0x%04X\n", kOriginalOffsets.Graphic + 3);
  EXPECT_NE(run.out.find(chr), std::string::npos) << run.out;

  const ProgramRun json = RunMirk({"diff", Path("demo.nes"), Path("edited.nes"), "--json"});
  EXPECT_EQ(json.exitStatus, 1) << json.err;
  EXPECT_EQ(json.out.rfind("{\"same_levels\": false", 0), 0u) << json.out;
  for (const CellPoint& cell : painted) {
    EXPECT_NE(json.out.find(Line("{\"x\": %d, \"y\": %d, ", cell.x, cell.y, 0, 0)), std::string::npos) << json.out;
  }
  EXPECT_NE(json.out.find("{\"change\": \"single moved\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"region\": \"CHR\""), std::string::npos) << json.out;
}

// Three results are told apart: 0 when the level data agrees, even if other bytes differ, 1 when a
// level differs, and 2 when no comparison could be made. The five bytes of small.nes give 2 on
// their own, but once --preset names the layout mirk compares them and reports differences from
// level 1 on.
TEST_F(MirkDiff, ExitStatusSaysWhetherTheLevelsDiffer) {
  Bytes chrOnly = original;
  chrOnly[kOriginalOffsets.Graphic] ^= 1;
  Write("chr.nes", chrOnly);
  Write("small.nes", {'N', 'E', 'S', 0x1A, 1});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
  } cases[] = {
      {{Path("demo.nes"), Path("demo.nes")}, 0, "The level data is the same", ""},
      {{Path("demo.nes"), Path("chr.nes")}, 0, "The level data is the same", ""},
      {{Path("demo.nes"), Path("edited.nes")}, 1, "Level 3:", ""},
      {{Path("demo.nes"), Path("missing.nes")}, 2, "", "mirk: "},
      {{Path("demo.nes"), Path("small.nes")}, 2, "", "mirk: "},
      {{Path("demo.nes"), Path("small.nes"), "--preset", "original"}, 1, "Level 1:", ""},
      {{Path("demo.nes")}, 2, "", "mirk: give two ROMs"},
      {{Path("demo.nes"), Path("edited.nes"), "--frob"}, 2, "", "mirk: unknown option"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"diff"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = RunMirk(args);
    EXPECT_EQ(run.exitStatus, c.status) << c.args.back() << run.err;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.args.back() << run.out;
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.args.back() << run.err;
    // The usage follows wrong usage only, not a file that cannot be read.
    EXPECT_EQ(run.err.find("Usage:") != std::string::npos, std::string(c.err).rfind("mirk: give", 0) == 0 ||
                                                               std::string(c.err).rfind("mirk: unknown", 0) == 0)
        << run.err;
  }
}

// Two output formats and two patch files give four comparisons with the two-ROM run. Equal text
// means the output may not depend on how the second ROM was supplied, its file name included.
TEST_F(MirkDiff, APatchMadeByMirkGivesTheSameDiffAsThePair) {
  for (const std::vector<std::string>& format : {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
    std::vector<std::string> pairArgs = {"diff", Path("demo.nes"), Path("edited.nes")};
    pairArgs.insert(pairArgs.end(), format.begin(), format.end());
    const ProgramRun pair = RunMirk(pairArgs);
    for (const std::string patch : {"x.ips", "x.bps"}) {
      ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path(patch)}).exitStatus, 0);
      std::vector<std::string> args = {"diff", Path("demo.nes"), "--patch", Path(patch)};
      args.insert(args.end(), format.begin(), format.end());
      const ProgramRun run = RunMirk(args);
      EXPECT_EQ(run.exitStatus, 1) << run.err;
      EXPECT_EQ(run.out, pair.out) << patch;
    }
  }
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == original) << "nothing is written";
}

// Covers damaged patches, a patch for another ROM and inputs that are too large, missing or no
// file at all. In huge.ips the record starts at 0xFFFFF0 and repeats one byte 0xFFFF times, so it
// would end at 16777200 + 65535 = 16842735, past the 16777216 bytes of 16 MiB.
TEST_F(MirkDiff, HostilePatchesAreRefusedNamingTheFileAndNothingIsWritten) {
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path("x.bps")}).exitStatus, 0);
  Bytes bps = ReadFileBytes(Path("x.bps"));
  Write("cut.bps", Bytes(bps.begin(), bps.begin() + static_cast<long>(bps.size() / 2)));
  Write("junk.ips", Bytes(100, 0xAB));
  // A BPS patch carries a checksum of the ROM it was made from, so one flipped bit is enough for a
  // refusal. The message must then name the ROM, because the patch itself is intact.
  Bytes other = original;
  other[100] ^= 1;
  Write("other.nes", other);
  // An IPS record that would grow the file past 16 MiB: refused before anything that large is made.
  Write("huge.ips", {'P', 'A', 'T', 'C', 'H', 0xFF, 0xFF, 0xF0, 0, 0, 0xFF, 0xFF, 1, 'E', 'O', 'F'});
  Write("big.ips", {'P', 'A', 'T', 'C', 'H'});
  ASSERT_EQ(truncate(Path("big.ips").c_str(), 40 << 20), 0);  // sparse, larger than any patch read
  ASSERT_EQ(mkdir(Path("folder.bps").c_str(), 0700), 0);
  // Listed once all inputs are in place and before the first run, so an out.png or a leftover
  // temporary file would show up at the end.
  const std::vector<std::string> before = FolderEntries(folder);
  const struct {
    const char* rom;
    const char* patch;
    const char* named;  // the file the message names
  } cases[] = {{"demo.nes", "cut.bps", "cut.bps"},       {"demo.nes", "junk.ips", "junk.ips"},
               {"other.nes", "x.bps", "other.nes"},      {"demo.nes", "huge.ips", "huge.ips"},
               {"demo.nes", "big.ips", "big.ips"},       {"demo.nes", "folder.bps", "folder.bps"},
               {"demo.nes", "missing.ips", "missing.ips"}};
  for (const auto& c : cases) {
    const ProgramRun run = RunMirk({"diff", Path(c.rom), "--patch", Path(c.patch), "--render", Path("out.png")});
    EXPECT_EQ(run.exitStatus, 2) << c.patch << run.err;
    EXPECT_EQ(run.out, "") << c.patch;
    EXPECT_EQ(run.err.rfind("mirk: " + Path(c.named) + ": ", 0), 0u) << run.err;
  }
  EXPECT_EQ(FolderEntries(folder), before);
}

TEST_F(MirkDiff, RenderDrawsBothSidesWithTheChangedCellsFramed) {
  const ProgramRun run = RunMirk({"diff", Path("demo.nes"), Path("edited.nes"), "--render", Path("diff.png")});
  ASSERT_EQ(run.exitStatus, 1) << run.err;
  ASSERT_EQ(RunMirk({"render", Path("edited.nes"), "--level", "3", "--out", Path("three.png")}).exitStatus, 0);
  const Picture picture = ReadPng(Path("diff.png"));
  const Picture three = ReadPng(Path("three.png"));
  constexpr int kGap = 4;
  ASSERT_EQ(picture.width, 2 * kMapWidth + kGap);
  // Three levels differ, giving three rows with a gap between them and none after the last: 3 *
  // kMapHeight + 8. The sizes are asserted first because the loop below works out pixel positions
  // from them.
  ASSERT_EQ(picture.height, 3 * (kMapHeight + kGap) - kGap);
  // The right half of the first row is level 3 of the edited ROM but for the frames, each pixel of
  // which is the one colour.
  const auto framed = [this](int x, int y) {
    for (const CellPoint& cell : painted) {
      const int cx = x - cell.x * kBlockSize, cy = y - cell.y * kBlockSize;
      if (cx >= 0 && cy >= 0 && cx < kBlockSize && cy < kBlockSize &&
          (cx == 0 || cy == 0 || cx == kBlockSize - 1 || cy == kBlockSize - 1))
        return true;
    }
    return false;
  };
  std::vector<unsigned char> frameColour;
  int differing = 0;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      // Pixels take three bytes each, row by row; adding kMapWidth + kGap skips the left map and
      // the gap.
      const unsigned char* shown = &picture.pixels[3 * (std::size_t(y) * picture.width + kMapWidth + kGap + x)];
      const unsigned char* level = &three.pixels[3 * (std::size_t(y) * three.width + x)];
      if (!framed(x, y)) {
        // Mismatches are counted and asserted once after the loop, so a shifted picture gives one
        // failure, not one per pixel.
        differing += !std::equal(shown, shown + 3, level);
        continue;
      }
      // The first framed pixel sets the colour that the others must match, so the test does not
      // depend on which colour mirk picks.
      if (frameColour.empty()) frameColour.assign(shown, shown + 3);
      EXPECT_TRUE(std::equal(shown, shown + 3, frameColour.begin())) << x << ", " << y;
    }
  }
  EXPECT_EQ(differing, 0);
  // An empty colour would mean no framed pixel was met and the checks in the loop had proved
  // nothing about the frames.
  ASSERT_FALSE(frameColour.empty());

  // With no differing level there is nothing to draw: mirk says so on standard error, keeps status
  // 0 and makes no picture.
  const ProgramRun same = RunMirk({"diff", Path("demo.nes"), Path("demo.nes"), "--render", Path("same.png")});
  EXPECT_EQ(same.exitStatus, 0);
  EXPECT_NE(same.err.find("no level differs"), std::string::npos) << same.err;
  EXPECT_FALSE(FileExists(Path("same.png")));
}

}  // namespace
