#include "rom/rom_read.h"
#include "rom/rom_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "level/level_set.h"

namespace {

// Byte i of a test file: never 0, so zeros in a region can only come from beyond the file.
uint8_t FileByte(int64_t i) { return static_cast<uint8_t>(i % 251 + 1); }

std::string WriteFile(const std::string& name, std::size_t size) {
  const std::string path = testing::TempDir() + "rom_read_" + name;
  std::vector<char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(FileByte(int64_t(i)));
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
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

struct RegionCase {
  const char* name;
  std::size_t fileSize;
  RomOffsets offsets;
  std::size_t levelBytesHeld;
};

class ReadRomRegionsTest : public testing::TestWithParam<RegionCase> {};

TEST_P(ReadRomRegionsTest, ReadsWhatTheFileHoldsAndZerosBeyond) {
  const RegionCase& c = GetParam();
  const std::string path = WriteFile(c.name, c.fileSize);
  RomRegions regions;
  std::string error;
  ASSERT_TRUE(ReadRomRegions(path, c.offsets, &regions, &error)) << error;
  const auto fileSize = static_cast<int64_t>(c.fileSize);
  ExpectRegion(regions.palette, kPaletteRegionSize, c.offsets.Palette, fileSize, "palette");
  ExpectRegion(regions.chr, kChrRegionSize, c.offsets.Graphic, fileSize, "chr");
  EXPECT_EQ(regions.levelDataLength, c.offsets.LevStop - c.offsets.LevStrt);
  ASSERT_EQ(regions.levelData.size(), c.levelBytesHeld);
  ExpectRegion(regions.levelData.data(), regions.levelData.size(), c.offsets.LevStrt, fileSize,
               "level data");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRomRegionsTest,
    testing::Values(
        RegionCase{"WholeRom", 24592, kOriginalOffsets, 5506},
        // Of a region longer than any stream of 50 levels, only what a stream can span is held.
        RegionCase{"ExpandedRom", 40976, kExpandedOffsets, kLongestStreamBytes},
        // Shorter than Palette + 32: the palette is cut, CHR and levels lie wholly beyond.
        RegionCase{"EndsInPalette", 0x38E + 10, kOriginalOffsets, 0},
        RegionCase{"EndsInLevelData", 0x2A88 + 100, kOriginalOffsets, 100},
        RegionCase{"EmptyFile", 0, kOriginalOffsets, 0},
        RegionCase{"EmptyRegion", 24592, {0x2A88, 0x2A88, 0x5610, 0x38E, 0x663}, 0},
        // Regions near 2 GB: nothing is allocated for them and the read succeeds.
        RegionCase{"NearTwoGigabytes", 4096,
                   {INT32_MAX - 0x10000, INT32_MAX, INT32_MAX - 640, INT32_MAX - 32, 0}, 0},
        RegionCase{"HugeRegionInSmallFile", 4096, {0x800, INT32_MAX, 0, 0x7F0, 0}, 0x800},
        RegionCase{"HugeRegionInLargeFile", 3 << 20, {0x10, INT32_MAX, 0, 0, 0}, kLongestStreamBytes}),
    [](const testing::TestParamInfo<RegionCase>& row) { return std::string(row.param.name); });

TEST(ReadRomRegionsErrors, FailsWithAMessageNamingThePath) {
  const std::string folder = testing::TempDir() + "rom_read_folder.nes";
  mkdir(folder.c_str(), 0755);
  const std::string missing = testing::TempDir() + "rom_read_missing.nes";
  for (const std::string& path : {folder, missing}) {
    RomRegions regions;
    std::string error;
    EXPECT_FALSE(ReadRomRegions(path, kOriginalOffsets, &regions, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(ReadRomRegionsErrors, RefusesOffsetsThatWereNotChecked) {
  const std::string path = WriteFile("unchecked", 1024);
  const RomOffsets bad[] = {{-1, 0x10, 0, 0, 0}, {0x20, 0x10, 0, 0, 0}, {0, 0x10, -640, 0, 0},
                            {0, 0x10, 0, -1, 0}};
  for (const RomOffsets& offsets : bad) {
    RomRegions regions;
    std::string error;
    EXPECT_FALSE(ReadRomRegions(path, offsets, &regions, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

TEST(ReadRomRegionsDecoding, CutRegionDecodesAsIfZerosFollowed) {
  // The file ends 40 bytes into the level data region, well inside level 0's rows.
  const RomOffsets offsets{0x100, 0x100 + 5506, 0, 0x20, 0};
  const std::string path = WriteFile("cut_region", 0x100 + 40);
  RomRegions regions;
  std::string error;
  ASSERT_TRUE(ReadRomRegions(path, offsets, &regions, &error)) << error;
  ASSERT_EQ(regions.levelData.size(), 40u);

  std::vector<uint8_t> padded(static_cast<std::size_t>(regions.levelDataLength), 0);
  std::copy(regions.levelData.begin(), regions.levelData.end(), padded.begin());
  static LevelSet fromCut, fromPadded;
  fromCut.Decode(regions.levelData.data(), static_cast<int32_t>(regions.levelData.size()));
  fromPadded.Decode(padded.data(), regions.levelDataLength);
  for (int level = 0; level < kLevelCount; ++level)
    ASSERT_EQ(0, std::memcmp(fromCut.Record(level), fromPadded.Record(level), kLevelRecordSize))
        << "level " << level + 1;
}

}  // namespace
