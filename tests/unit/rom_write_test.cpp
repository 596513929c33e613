/*
 * Checks the two steps that put levels into a ROM: encoding a level set within a region's bit
 * budget, and overwriting bytes of the file in place. The encoding tests add cells of known cost
 * to reset levels, so expected sizes follow by arithmetic. The writing tests share a fixture that
 * gives each its own 64-byte file, and read it back after the call.
 */
#include "rom/rom_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "tests/support/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reset levels encode to 3250 bits: 14 empty rows of 3 bits and a 23-bit sprite section each.
// Every lone non-zero cell in a row without sprites adds 9 bits.
constexpr int32_t kResetBits = 3250;

// Fills column 10 of rows 2 to 11, ten cells to a level. Counting restarts at 0 on each call, so a
// call with 6 and then one with 7 add one cell, not seven.
void AddLoneCells(LevelSet* levels, int count) {
  for (int i = 0; i < count; ++i) levels->Level(i / 10).cells[2 + i % 10][10] = 1;
}

TEST(EncodeForSave, AStreamThatFillsTheBudgetExactlyIsSavedOneBitMoreIsNot) {
  LevelSet levels;
  levels.Reset();
  AddLoneCells(&levels, 6);
  EncodedLevels out;
  ASSERT_TRUE(EncodeForSave(levels, 413, &out));
  EXPECT_EQ(out.bits, 413 * 8);
  EXPECT_EQ(out.budget, 413 * 8);
  EXPECT_EQ(out.bytes.size(), 413u);

  // Six cells made 3250 + 6 * 9 = 3304 bits, exactly 413 bytes. The seventh makes 3313, one more
  // than 414 bytes hold. A refusal still reports both sizes but empties the bytes of the earlier
  // call.
  AddLoneCells(&levels, 7);
  EXPECT_FALSE(EncodeForSave(levels, 414, &out));
  EXPECT_EQ(out.bits, 414 * 8 + 1);
  EXPECT_EQ(out.budget, 414 * 8);
  EXPECT_TRUE(out.bytes.empty());
}

TEST(EncodeForSave, GivesTheStreamsBytesWithZeroBitsAfterItsEnd) {
  LevelSet levels;
  levels.Reset();
  EncodedLevels out;
  ASSERT_TRUE(EncodeForSave(levels, 2000, &out));
  EXPECT_EQ(out.bits, kResetBits);
  ASSERT_EQ(out.bytes.size(), std::size_t{(kResetBits + 7) / 8});
  EXPECT_EQ(out.bytes.back() & 0x3F, 0);  // 3250 bits leave 6 unused bits in byte 407

  LevelSet decoded;
  decoded.Decode(out.bytes.data(), static_cast<int32_t>(out.bytes.size()));
  EXPECT_EQ(0, std::memcmp(&decoded, &levels, sizeof levels));
}

TEST(EncodeForSave, AHugeRegionNeedsNoHugeBuffer) {
  LevelSet levels;
  levels.Reset();
  EncodedLevels out;
  ASSERT_TRUE(EncodeForSave(levels, INT32_MAX, &out));
  EXPECT_EQ(out.budget, int64_t{INT32_MAX} * 8);
  EXPECT_EQ(out.bytes.size(), std::size_t{(kResetBits + 7) / 8});
}

TEST(EncodeForSave, TheSecondEncodingIsCheckedAgainstTheBudgetToo) {
  // Three group sprites side by side in a row of alternating kinds: the count leaves zeros under
  // them, so the encoding that follows needs a four-value row instead of a two-value row.
  LevelSet levels;
  levels.Reset();
  LevelRecord& level = levels.Level(0);
  for (int x = 0; x < kColumns; ++x) level.cells[5][x] = x % 2 ? 3 : 1;
  level.groupCount = 3;
  for (int i = 0; i < 3; ++i) {
    level.groupX[i] = static_cast<uint8_t>(6 - i);
    level.groupY[i] = 5;
  }
  // CountLevelBits changes the set it counts, so it runs on a copy and EncodeForSave gets the
  // tiles under the sprites untouched.
  LevelSet probe = levels;
  const int32_t counted = CountLevelBits(probe);
  const int32_t encoded = CountLevelBits(probe);
  ASSERT_EQ(encoded, counted + 35);

  EncodedLevels out;
  // Rounding up to whole bytes leaves at most 7 bits beyond the first count: that count fits, the
  // encoding 35 bits longer does not.
  EXPECT_FALSE(EncodeForSave(levels, (counted + 7) / 8, &out));
  EXPECT_EQ(out.bits, encoded);
  EXPECT_TRUE(out.bytes.empty());
}

TEST(StreamFits, ComparesWithTheRegionsBits) {
  EXPECT_TRUE(StreamFits(80, 10));
  EXPECT_FALSE(StreamFits(81, 10));
  EXPECT_FALSE(StreamFits(1, 0));
  EXPECT_FALSE(StreamFits(1, -5));
  EXPECT_TRUE(StreamFits(kLongestStreamBits, INT32_MAX));
}

class RomWriterTest : public testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(rom, original); }

  Bytes Contents() const { return ReadFileBytes(rom); }

  // Must stay the first member: folder and rom are initialised from it, in declaration order.
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  const std::string rom = scratch.Path("game file.nes");
  const Bytes original = Bytes(64, 0xAA);
  const Bytes three = {1, 2, 3};
};

TEST_F(RomWriterTest, WritesOnlyTheGivenBytesInPlace) {
  ASSERT_EQ(WriteRomBytes(rom, 10, three.data(), 3), RomWriteError::None);
  Bytes expected = original;
  std::copy(three.begin(), three.end(), expected.begin() + 10);
  EXPECT_EQ(Contents(), expected);

  ASSERT_EQ(WriteRomBytes(rom, 61, three.data(), 3), RomWriteError::None);  // up to the last byte
  EXPECT_EQ(Contents().size(), original.size());
}

TEST_F(RomWriterTest, NeverGrowsTheFile) {
  // Offset 62 would end at 65, one byte past the end.
  for (int64_t offset : {62, 64, 1000, -1}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(WriteRomBytes(rom, offset, three.data(), 3), RomWriteError::BeyondEnd);
    EXPECT_EQ(Contents(), original);
  }
}

TEST_F(RomWriterTest, ReportsFilesThatCannotBeOpenedOrWritten) {
  const std::string missing = (folder / "missing.nes").string();
  EXPECT_EQ(WriteRomBytes(missing, 0, three.data(), 3), RomWriteError::Open);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(WriteRomBytes(folder.string(), 0, three.data(), 3), RomWriteError::Open);
  // On Linux this device opens, but writes to it fail with ENOSPC.
  EXPECT_EQ(WriteRomBytes("/dev/full", 10, three.data(), 3), RomWriteError::Write);
}

TEST_F(RomWriterTest, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
  // In a child: a file size limit lets the first 10 of the 20 bytes in, then the write fails.
  const Bytes twenty(20, 0x55);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the limit also raises SIGXFSZ, whose default action would kill the child before the
    // error could be returned.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40, 40};
    // _exit skips the exit handlers and buffered output inherited from the test process. Status 2
    // means that the limit could not be set.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    ::_exit(WriteRomBytes(rom, 30, twenty.data(), twenty.size()) == RomWriteError::Write ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure must be reported";
  EXPECT_EQ(Contents(), original);
}

}  // namespace
