#include "rom/rom_read.h"
#include "rom/rom_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "tests/support/files.h"
#include "tests/support/long_streams.h"

namespace {

// Byte i of a test file: never 0, so zeros in a region can only come from beyond the file.
uint8_t FileByte(int64_t i) { return static_cast<uint8_t>(i % 251 + 1); }

std::string WriteFile(const ScratchFolder& scratch, std::size_t size) {
  const std::string path = scratch.Path("test.nes");
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = FileByte(int64_t(i));
  WriteFileBytes(path, bytes);
  return path;
}

// The bytes a region must hold: the file's up to its end, zeros after.
void ExpectRegion(const uint8_t* region, std::size_t size, int64_t offset, int64_t fileSize,
                  const char* what) {
  for (std::size_t i = 0; i < size; ++i) {
    const int64_t at = offset + static_cast<int64_t>(i);
    ASSERT_EQ(region[i], at < fileSize ? FileByte(at) : 0) << what << " byte " << i;
  }
}

// The levels the whole region gives: the file's bytes from LevStrt up to LevStop or the file's
// end, decoded in memory.
std::unique_ptr<LevelSet> WholeRegionLevels(const std::string& path, const RomOffsets& offsets) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int64_t start = std::min<int64_t>(offsets.LevStrt, static_cast<int64_t>(file.size()));
  const int64_t stop = std::min<int64_t>(offsets.LevStop, static_cast<int64_t>(file.size()));
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(file.data() + start, static_cast<int32_t>(stop - start));
  return levels;
}

void ExpectSameLevels(const LevelSet& expected, const LevelSet& actual) {
  for (int level = 0; level < kLevelCount; ++level)
    ASSERT_EQ(0, std::memcmp(expected.Record(level), actual.Record(level), kLevelRecordSize))
        << "level " << level + 1;
}

struct RegionCase {
  const char* name;
  std::size_t fileSize;
  RomOffsets offsets;
};

class ReadRomRegionsTest : public testing::TestWithParam<RegionCase> {};

TEST_P(ReadRomRegionsTest, ReadsWhatTheFileHoldsAndZerosBeyond) {
  const RegionCase& c = GetParam();
  ScratchFolder scratch;
  const std::string path = WriteFile(scratch, c.fileSize);
  RomRegions regions;
  auto levels = std::make_unique<LevelSet>();
  std::string error;
  ASSERT_TRUE(ReadRomRegions(path, c.offsets, &regions, levels.get(), &error)) << error;
  const auto fileSize = static_cast<int64_t>(c.fileSize);
  ExpectRegion(regions.palette, kPaletteRegionSize, c.offsets.Palette, fileSize, "palette");
  ExpectRegion(regions.chr, kChrRegionSize, c.offsets.Graphic, fileSize, "chr");
  EXPECT_EQ(regions.levelDataLength, c.offsets.LevStop - c.offsets.LevStrt);
  ExpectSameLevels(*WholeRegionLevels(path, c.offsets), *levels);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRomRegionsTest,
    testing::Values(
        RegionCase{"WholeRom", 24592, kOriginalOffsets},
        RegionCase{"ExpandedRom", 40976, kExpandedOffsets},
        // Shorter than Palette + 32: the palette is cut, CHR and levels lie wholly beyond.
        RegionCase{"EndsInPalette", 0x38E + 10, kOriginalOffsets},
        // The file ends 40 bytes into the region, well inside level 1's rows.
        RegionCase{"EndsInLevelData", 0x2A88 + 40, kOriginalOffsets},
        RegionCase{"EmptyFile", 0, kOriginalOffsets},
        RegionCase{"EmptyRegion", 24592, {0x2A88, 0x2A88, 0x5610, 0x38E, 0x663}},
        // Regions near 2 GB: read no further than the decoder goes, and the read succeeds.
        RegionCase{"NearTwoGigabytes", 4096,
                   {INT32_MAX - 0x10000, INT32_MAX, INT32_MAX - 640, INT32_MAX - 32, 0}},
        RegionCase{"HugeRegionInSmallFile", 4096, {0x800, INT32_MAX, 0, 0x7F0, 0}},
        RegionCase{"HugeRegionInLargeFile", 3 << 20, {0x10, INT32_MAX, 0, 0, 0}}),
    [](const testing::TestParamInfo<RegionCase>& row) { return std::string(row.param.name); });

// Streams the decoder reads to their last bit, longer than any the encoder writes, in an
// expanded ROM's region of 16,384 bytes: loading decodes them in full.
class LongStreamTest : public testing::TestWithParam<corpus::LongStreamCase> {};

TEST_P(LongStreamTest, LoadingDecodesTheWholeRegion) {
  const corpus::LongStreamCase& c = GetParam();
  const std::vector<uint8_t> stream = corpus::LongStream(c.bytes, c.row);
  const std::vector<uint8_t> rom = corpus::RomWithStream(stream);
  ScratchFolder scratch;
  const std::string path = scratch.Path("long.nes");
  WriteFileBytes(path, rom);

  RomRegions regions;
  auto levels = std::make_unique<LevelSet>();
  std::string error;
  ASSERT_TRUE(ReadRomRegions(path, kExpandedOffsets, &regions, levels.get(), &error)) << error;
  ExpectSameLevels(*WholeRegionLevels(path, kExpandedOffsets), *levels);
  // The last bits of the stream are level 50's single sprite: one byte less moves it.
  EXPECT_EQ(levels->Level(49).singleX, 27);
  EXPECT_EQ(levels->Level(49).singleY, 13);
  auto cut = std::make_unique<LevelSet>();
  cut->Decode(stream.data(), static_cast<int32_t>(stream.size() - 1));
  EXPECT_NE(cut->Level(49).singleY, 13);
}

INSTANTIATE_TEST_SUITE_P(Streams, LongStreamTest, testing::ValuesIn(corpus::kLongStreamCases),
                         corpus::LongStreamCaseName());

TEST(ReadRomRegionsErrors, FailsWithTheReason) {
  ScratchFolder scratch;
  const std::string folder = scratch.Path("folder.nes");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string pipe = scratch.Path("pipe.nes");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const std::string missing = scratch.Path("missing.nes");
  // A stream given by name, as /dev/stdin names the test's own: a pipe of the test's own whose
  // writer stays open, so that a read would wait for ever.
  int stream[2];
  ASSERT_EQ(::pipe(stream), 0);
  const std::string streamName = "/dev/fd/" + std::to_string(stream[0]);
  const struct {
    std::string path;
    const char* error;
  } cases[] = {{folder, "cannot read (it is a folder)"},
               {pipe, "cannot read (it is a pipe)"},
               {streamName, "cannot read (it is a pipe)"},
               {"/dev/null", "cannot read (it is a device)"},
               {missing, "cannot open (No such file or directory)"}};
  alarm(20);  // a hang ends the test program instead of the whole run
  for (const auto& c : cases) {
    RomRegions regions;
    auto levels = std::make_unique<LevelSet>();
    std::string error;
    EXPECT_FALSE(ReadRomRegions(c.path, kOriginalOffsets, &regions, levels.get(), &error)) << c.path;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  alarm(0);
  ::close(stream[0]);
  ::close(stream[1]);
}

TEST(ReadRomRegionsErrors, RefusesOffsetsThatWereNotChecked) {
  ScratchFolder scratch;
  const std::string path = WriteFile(scratch, 1024);
  const RomOffsets bad[] = {{-1, 0x10, 0, 0, 0}, {0x20, 0x10, 0, 0, 0}, {0, 0x10, -640, 0, 0},
                            {0, 0x10, 0, -1, 0}};
  for (const RomOffsets& offsets : bad) {
    RomRegions regions;
    auto levels = std::make_unique<LevelSet>();
    std::string error;
    EXPECT_FALSE(ReadRomRegions(path, offsets, &regions, levels.get(), &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
