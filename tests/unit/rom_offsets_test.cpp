/*
 * Tables of inputs and expected results pin down three functions: the parsing of a typed hex
 * offset, the check of a whole set of ROM offsets, and the choice of a layout from a file's first
 * bytes and size. The parse and check tables feed one shared test body each, and every row becomes
 * a test named by its first field. A failed parse must leave its output untouched, while the
 * offset check works in place and may change what it is given.
 */
#include "rom/rom_offsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct ParseCase {
  const char* name;
  const char* text;
  bool parsed;
  int32_t value;  // when parsed
};

// In rows with parsed false the value field is a filler that the test body doesn't read.
class ParseHexOffsetTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHexOffsetTest, ReadsLikeWcstolBase16WithinSigned32Bits) {
  const ParseCase& c = GetParam();
  // No row expects 12345, so a parse that reports success without storing a result fails too.
  int32_t value = 12345;
  EXPECT_EQ(ParseHexOffset(c.text, &value), c.parsed);
  EXPECT_EQ(value, c.parsed ? c.value : 12345) << "a failed parse leaves the value alone";
}

// The range applies to the signed result: "80000000" is 2147483648, one past INT32_MAX, yet
// "-80000000" fits exactly. "10000000000000000" is 2 to the 64th, which would wrap to 0 in 64
// bits, while leading zeros may run to any length shown here. One digit is enough: "0xG" stops
// after its 0 and gives 0, but "-" and "- 5" have no digit straight after the sign and fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHexOffsetTest,
    testing::Values(ParseCase{"LeadingBlank", " 2a88", true, 0x2A88},
                    ParseCase{"Prefix", "0x2A88", true, 0x2A88},
                    ParseCase{"StopsAtNonDigit", "12G4", true, 0x12},
                    ParseCase{"Minus", "-10", true, -16},
                    ParseCase{"Empty", "", false, 0},
                    ParseCase{"BeyondSigned32", "80000000", false, 0},
                    ParseCase{"TwosComplementDoesNotParseBack", "FFFFFFFF", false, 0},
                    ParseCase{"Largest", "7FFFFFFF", true, INT32_MAX},
                    ParseCase{"Smallest", "-80000000", true, INT32_MIN},
                    ParseCase{"BelowSmallest", "-80000001", false, 0},
                    ParseCase{"ManyDigits", "000000000000000000001F", true, 0x1F},
                    ParseCase{"HugeDoesNotWrap", "10000000000000000", false, 0},
                    ParseCase{"PlusAndPrefix", "\t+0X1f", true, 0x1F},
                    ParseCase{"PrefixWithoutDigitsIsZero", "0xG", true, 0},
                    ParseCase{"SignAlone", "-", false, 0},
                    ParseCase{"BlankAfterSign", "- 5", false, 0},
                    ParseCase{"Word", "abc", true, 0xABC},
                    ParseCase{"NotHex", "xyz", false, 0}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

struct CheckCase {
  const char* name;
  RomOffsets in;
  const char* refusedKey;  // nullptr: accepted
  RomOffsets out;          // when accepted
};

class CheckOffsetsTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckOffsetsTest, RefusesNegativeOffsetsAndRepairsTheLevelRegion) {
  const CheckCase& c = GetParam();
  // A copy, because the check repairs the offsets in place and the row is const.
  RomOffsets offsets = c.in;
  const std::string message = CheckOffsets(&offsets);
  if (c.refusedKey) {
    EXPECT_NE(message.find(c.refusedKey), std::string::npos) << message;
    EXPECT_NE(message.find("negative"), std::string::npos) << message;
    // Refused rows carry an empty out, so the comparisons below must not run for them.
    return;
  }
  // An empty message means accepted, also when LevStop had to be moved.
  EXPECT_EQ(message, "");
  EXPECT_EQ(offsets.LevStrt, c.out.LevStrt);
  EXPECT_EQ(offsets.LevStop, c.out.LevStop);
  EXPECT_EQ(offsets.Graphic, c.out.Graphic);
  EXPECT_EQ(offsets.Palette, c.out.Palette);
  EXPECT_EQ(offsets.TstLvlNum, c.out.TstLvlNum);
}

// A stop at or below the start becomes start + 1: 0x50 and 0x100 after a start of 0x100 both give
// 0x101. With the start at INT32_MAX that sum would overflow, so the stop stays at INT32_MAX and
// the region is empty.
INSTANTIATE_TEST_SUITE_P(
    Offsets, CheckOffsetsTest,
    testing::Values(
        CheckCase{"Original", kOriginalOffsets, nullptr, kOriginalOffsets},
        CheckCase{"StopBelowStart", {0x100, 0x50, 1, 2, 3}, nullptr, {0x100, 0x101, 1, 2, 3}},
        CheckCase{"StopAtStart", {0x100, 0x100, 1, 2, 3}, nullptr, {0x100, 0x101, 1, 2, 3}},
        CheckCase{"StartAtTopOfRange", {INT32_MAX, 5, 1, 2, 3}, nullptr,
                  {INT32_MAX, INT32_MAX, 1, 2, 3}},
        CheckCase{"NegativeStart", {-1, 0x400A, 1, 2, 3}, "LevStrt", {}},
        CheckCase{"NegativeStop", {0x10, -5, 1, 2, 3}, "LevStop", {}},
        CheckCase{"NegativeGraphic", {0x10, 0x20, -1, 2, 3}, "Graphic", {}},
        CheckCase{"NegativePalette", {0x10, 0x20, 1, INT32_MIN, 3}, "Palette", {}},
        CheckCase{"NegativeTestLevelNumber", {0x10, 0x20, 1, 2, -16}, "TstLvlNum", {}}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// The value is shown in decimal: -16 here, where hex would read -10.
TEST(CheckOffsetsTest, MessageNamesTheValue) {
  RomOffsets offsets{0x10, 0x20, 1, 2, -16};
  const std::string message = CheckOffsets(&offsets);
  EXPECT_NE(message.find("Level Number"), std::string::npos) << message;
  EXPECT_NE(message.find("-16"), std::string::npos) << message;
}

}  // namespace

namespace {

// A file is of a layout when its iNES header counts the layout's program banks and its size is
// the layout's; anything else fits none.
TEST(PresetFitting, TheHeadersBanksAndTheFilesSize) {
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
    int64_t size;
    const char* preset;  // nullptr: none
  };
  // The fifth byte counts the program banks of 16,384 bytes. With the 16-byte header and 8,192
  // bytes of CHR, one bank makes 24,592 bytes and two make 40,976.
  const std::vector<uint8_t> one = {'N', 'E', 'S', 0x1A, 1, 1, 0, 0};
  const std::vector<uint8_t> two = {'N', 'E', 'S', 0x1A, 2, 1};
  const Case cases[] = {
      {"one bank, 24,592 bytes", one, 24592, "original"},
      {"two banks, 40,976 bytes", two, 40976, "expanded"},
      {"one bank, expanded size", one, 40976, nullptr},
      {"two banks, original size", two, 24592, nullptr},
      {"one byte short", one, 24591, nullptr},
      {"three banks", {'N', 'E', 'S', 0x1A, 3}, 40976, nullptr},
      {"no signature", {'N', 'E', 'Z', 0x1A, 1}, 24592, nullptr},
      {"header cut short", {'N', 'E', 'S', 0x1A}, 24592, nullptr},
      {"empty", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The empty row passes length 0 and a data() pointer that may be null, so the length has to
    // decide before a byte is read.
    const OffsetPreset* fitting = PresetFitting(c.header.data(), c.header.size(), c.size);
    // Building a std::string from a null pointer is undefined, so both sides turn a missing layout
    // into "none" first.
    EXPECT_EQ(fitting == nullptr ? std::string("none") : std::string(fitting->option),
              c.preset == nullptr ? std::string("none") : std::string(c.preset))
        << c.name;
  }
}

}  // namespace
