/*
 * Runs mirk's encode and decode commands on files in a scratch folder and compares exit status,
 * messages and written bytes with what LevelSet computes inside the test process. The fixture
 * builds one valid level set; tests may adjust it in memory, and WriteLevels then puts it on disk
 * for the program to read. EncodedInProcess supplies the reference stream and bit total. Refusals
 * are checked twice over: the message must name the file at fault, and no output may appear or
 * change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

class CodecCommands : public ::testing::Test {
 protected:
  // Gives every level its own content, so a level stored in the wrong place shows up in a
  // comparison. Index 4, for example, gets 1, 2, 0, 1 and so on in row 4. The 7 is stored after
  // the pattern because at index 13 both lie in row 13 and the pattern would overwrite it.
  void SetUp() override {
    levels = std::make_unique<LevelSet>();
    levels->Reset();
    for (int l = 0; l < kLevelCount; ++l) {
      LevelRecord& level = levels->Level(l);
      for (int x = 0; x < kColumns; ++x) level.cells[l % kRows][x] = static_cast<uint8_t>((x + l) % 3);
      level.cells[13][l % kColumns] = 7;
    }
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }

  void WriteLevels(const std::string& name) { WriteFileBytes(Path(name), levels->Record(0), kLevelSetSize); }

  // What the editor's encoder writes for the fixture after `passes` encodings.
  Bytes EncodedInProcess(int passes, int32_t* bits) {
    // Works on a copy because Encode rewrites hidden tiles, and the fixture must still match the
    // file on disk. With passes = 3 the loop encodes twice for that effect alone, and the third
    // call fills the buffer.
    LevelSet copy = *levels;
    for (int i = 1; i < passes; ++i) copy.Encode(nullptr, 0);
    Bytes stream(kLongestStreamBytes, 0);
    *bits = copy.Encode(stream.data(), static_cast<int32_t>(stream.size()));
    // Encode returns bits, so the byte count rounds up: 17 bits take (17 + 7) / 8 = 3 bytes.
    stream.resize((*bits + 7) / 8);
    return stream;
  }

  // Must stay above folder, since members are initialised in declaration order and folder takes
  // its value from scratch.
  ScratchFolder scratch;
  const std::string folder = scratch.path();
  std::unique_ptr<LevelSet> levels;
};

TEST_F(CodecCommands, EncodeThenDecodeGivesTheLevelsBack) {
  WriteLevels("levels.bin");
  const ProgramRun encode = RunMirk({"encode", Path("levels.bin"), Path("region.bin")});
  ASSERT_EQ(encode.exitStatus, 0) << encode.err;
  int32_t bits = 0;
  const Bytes expected = EncodedInProcess(1, &bits);
  EXPECT_EQ(encode.out, std::to_string(bits) + "\n");
  EXPECT_EQ(encode.err, "");
  EXPECT_EQ(ReadFileBytes(Path("region.bin")), expected);

  const ProgramRun decode = RunMirk({"decode", Path("region.bin"), Path("again.bin")});
  ASSERT_EQ(decode.exitStatus, 0) << decode.err;
  EXPECT_EQ(decode.out, "");
  const Bytes again = ReadFileBytes(Path("again.bin"));
  ASSERT_EQ(again.size(), kLevelSetSize);
  levels->Encode(nullptr, 0);  // the levels as encoding leaves them, hidden tiles rewritten
  EXPECT_EQ(std::memcmp(again.data(), levels->Record(0), kLevelSetSize), 0);
  // The exact listing also shows that neither command left a temporary file behind.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"again.bin", "levels.bin", "region.bin"}));
}

TEST_F(CodecCommands, DecodingAnEmptyRegionGivesBlankLevels) {
  WriteFileBytes(Path("empty.bin"), "", 0);
  ASSERT_EQ(RunMirk({"decode", Path("empty.bin"), Path("levels.bin")}).exitStatus, 0);
  LevelSet blank;
  // The reference is an in-process decode of zero bytes, not a freshly reset set, so the test asks
  // for agreement with the decoder itself.
  blank.Decode(nullptr, 0);
  const Bytes decoded = ReadFileBytes(Path("levels.bin"));
  ASSERT_EQ(decoded.size(), kLevelSetSize);
  EXPECT_EQ(std::memcmp(decoded.data(), blank.Record(0), kLevelSetSize), 0);
}

TEST_F(CodecCommands, PassesPrintEveryTotalAndWriteTheLastStream) {
  // Group sprites at columns 6, 5 and 4 of a row alternating 1 and 3: the first encoding leaves
  // hidden zeros that make the second one 35 bits longer.
  LevelRecord& level = levels->Level(0);
  for (int x = 0; x < kColumns; ++x) level.cells[5][x] = x % 2 == 0 ? 1 : 3;
  level.groupCount = 3;
  for (int s = 0; s < 3; ++s) {
    level.groupX[s] = static_cast<uint8_t>(6 - s);
    level.groupY[s] = 5;
  }
  WriteLevels("levels.bin");
  const ProgramRun run = RunMirk({"encode", Path("levels.bin"), Path("region.bin"), "--passes", "3"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  int32_t first = 0, third = 0;
  EncodedInProcess(1, &first);
  const Bytes expected = EncodedInProcess(3, &third);
  EXPECT_EQ(third, first + 35);
  // One total is printed per pass, and the second must equal the third: if the first were 1000,
  // the lines would be 1000, 1035 and 1035.
  EXPECT_EQ(run.out, std::to_string(first) + "\n" + std::to_string(third) + "\n" + std::to_string(third) + "\n");
  EXPECT_EQ(ReadFileBytes(Path("region.bin")), expected);
}

TEST_F(CodecCommands, LengthPadsWithZerosOrRefusesWhenTooShort) {
  WriteLevels("levels.bin");
  int32_t bits = 0;
  Bytes expected = EncodedInProcess(1, &bits);
  // Taken before expected is resized. The runs below ask for 100 bytes more than this, exactly
  // this and one byte less, and they use both spellings of the option.
  const std::size_t needed = expected.size();

  const ProgramRun padded = RunMirk({"encode", Path("levels.bin"), Path("region.bin"), "--length=" + std::to_string(needed + 100)});
  ASSERT_EQ(padded.exitStatus, 0) << padded.err;
  expected.resize(needed + 100, 0);
  EXPECT_EQ(ReadFileBytes(Path("region.bin")), expected);

  const ProgramRun exact = RunMirk({"encode", Path("levels.bin"), Path("exact.bin"), "--length", std::to_string(needed)});
  EXPECT_EQ(exact.exitStatus, 0) << exact.err;

  const ProgramRun tooShort = RunMirk({"encode", Path("levels.bin"), Path("short.bin"), "--length", std::to_string(needed - 1)});
  EXPECT_EQ(tooShort.exitStatus, 1);
  EXPECT_NE(tooShort.err.find(Path("short.bin")), std::string::npos) << tooShort.err;
  EXPECT_NE(tooShort.err.find(std::to_string(bits) + " bits"), std::string::npos) << tooShort.err;
  EXPECT_FALSE(FileExists(Path("short.bin")));
}

// One row of the refusal table. spoil gets the bytes of a valid set and puts a single fault into
// them; name becomes part of the test's name, so it must suit an identifier.
struct BadLevelSet {
  const char* name;
  std::function<void(Bytes&)> spoil;
  const char* fault;  // a part of the message
};

class BadLevelSets : public CodecCommands, public ::testing::WithParamInterface<BadLevelSet> {};

TEST_P(BadLevelSets, AreRefusedWithOneLineAndNothingWritten) {
  Bytes bytes(levels->Record(0), levels->Record(0) + kLevelSetSize);
  GetParam().spoil(bytes);
  WriteFileBytes(Path("levels.bin"), bytes.data(), bytes.size());
  // An output that already exists shows that a refused encode leaves it alone, not merely that it
  // creates nothing.
  WriteFileBytes(Path("region.bin"), "old", 3);
  const ProgramRun run = RunMirk({"encode", Path("levels.bin"), Path("region.bin")});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find(Path("levels.bin")), 6u) << run.err;  // after "mirk: "
  EXPECT_NE(run.err.find(GetParam().fault), std::string::npos) << run.err;
  // The first newline being the last character means the message is exactly one line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(ReadFileBytes(Path("region.bin")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"levels.bin", "region.bin"}));
}

constexpr std::size_t kCell = 17;  // byte of cell (0, 0) in a record
// Messages number levels from 1, so index 2 is their level 3. Within a record, byte 0 is the group
// count, byte 1 the first group sprite's column and byte 16 the single sprite's row.
constexpr std::size_t kLevel3 = 2 * kLevelRecordSize;

// Cells are stored row by row, 28 to a row, so cell (4, 2) is byte 17 + 28 * 2 + 4 = 77 of its
// record. The faulty values sit just past their limits: 8 for a cell, 0 and 8 for the count,
// column 28 and row 14 for sprites.
INSTANTIATE_TEST_SUITE_P(
    Encode, BadLevelSets,
    ::testing::Values(
        BadLevelSet{"OneByteShort", [](Bytes& b) { b.pop_back(); }, "20449 bytes instead of 20450"},
        BadLevelSet{"OneByteLong", [](Bytes& b) { b.push_back(0); }, "larger than 20450 bytes"},
        BadLevelSet{"Empty", [](Bytes& b) { b.clear(); }, "0 bytes instead of 20450"},
        BadLevelSet{"CellAboveSeven", [](Bytes& b) { b[kLevel3 + kCell + 28 * 2 + 4] = 8; },
                    "level 3: cell (4, 2) holds 8, above 7"},
        BadLevelSet{"GroupCountZero", [](Bytes& b) { b[kLevel3] = 0; }, "level 3: group count 0 is outside 1 to 7"},
        BadLevelSet{"GroupCountEight", [](Bytes& b) { b[kLevel3] = 8; }, "level 3: group count 8 is outside 1 to 7"},
        BadLevelSet{"GroupSpriteOffTheGrid", [](Bytes& b) { b[kLevel3 + 1] = 28; },
                    "level 3: group sprite 1 at (28, 0) is off the grid"},
        BadLevelSet{"SingleSpriteOffTheGrid", [](Bytes& b) { b[kLevel3 + 16] = 14; },
                    "level 3: single sprite at (0, 14) is off the grid"}),
    [](const ::testing::TestParamInfo<BadLevelSet>& row) { return row.param.name; });

TEST_F(CodecCommands, FreeGroupSlotsAreNotChecked) {
  // The last column is 27, so checking all slots instead of the first groupCount would refuse this
  // set.
  levels->Level(0).groupX[6] = 200;  // slot 6 is free: its bytes mean nothing
  WriteLevels("levels.bin");
  EXPECT_EQ(RunMirk({"encode", Path("levels.bin"), Path("region.bin")}).exitStatus, 0);
}

TEST_F(CodecCommands, MissingAndUnreadableFilesAreNamed) {
  const ProgramRun missing = RunMirk({"decode", Path("nowhere.bin"), Path("levels.bin")});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "mirk: " + Path("nowhere.bin") + ": cannot open (No such file or directory)\n");
  EXPECT_FALSE(FileExists(Path("levels.bin")));

  const ProgramRun folderAsInput = RunMirk({"encode", folder, Path("region.bin")});
  EXPECT_EQ(folderAsInput.exitStatus, 1);
  EXPECT_NE(folderAsInput.err.find("mirk: " + folder + ": cannot read"), std::string::npos) << folderAsInput.err;
  EXPECT_FALSE(FileExists(Path("region.bin")));
}

TEST_F(CodecCommands, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  WriteFileBytes(Path("region.bin"), "", 0);
  WriteFileBytes(Path("levels.bin"), "old", 3);
  // The decoded set takes 20450 bytes, so the write fails at 4096. Writing straight over
  // levels.bin would already have destroyed the old three bytes.
  const ProgramRun run = RunMirk({"decode", Path("region.bin"), Path("levels.bin")}, FileSizeLimited(4096));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + Path("levels.bin") + ": cannot write (File too large)\n");
  EXPECT_EQ(ReadFileBytes(Path("levels.bin")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"levels.bin", "region.bin"}));

  const ProgramRun device = RunMirk({"decode", Path("region.bin"), "/dev/null"});
  EXPECT_EQ(device.exitStatus, 1);
  EXPECT_EQ(device.err, "mirk: /dev/null: cannot write (it is a device)\n");
}

}  // namespace
