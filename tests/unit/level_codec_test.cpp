/*
 * Checks that level sets survive the trip into a packed bit stream and back, bit by bit for rows
 * and sprite sections and cell by cell for whole sets. One table of row cases drives both
 * directions: its bits are decoded into cells, and the cases the encoder can write are encoded
 * back into bits. Encode changes its own input by rewriting the tiles hidden under sprites, so a
 * total can depend on earlier calls, and tests that compare two encodings copy the set first.
 * Random bytes, a short buffer and a damaged record then test the bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "tests/support/level_sets.h"
#include "tests/support/row_codings.h"
#include "tests/unit/bit_text.h"

namespace {

// A row of cells written as 28 digits, column 0 first.
std::string RowDigits(const uint8_t* cells) {
  std::string digits;
  for (int x = 0; x < kColumns; ++x) digits += static_cast<char>('0' + cells[x]);
  return digits;
}

// ASSERT_EQ returns from this helper only: on a wrong length the cells stay as they were and the
// calling test runs on.
void SetRow(uint8_t* cells, const std::string& digits) {
  ASSERT_EQ(digits.size(), static_cast<std::size_t>(kColumns));
  for (int x = 0; x < kColumns; ++x) cells[x] = static_cast<uint8_t>(digits[x] - '0');
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Each digit as a 3-bit field.
std::string KindFields(const std::string& digits) {
  std::string bits;
  for (char d : digits) {
    const int v = d - '0';
    // Highest bit first, as the stream holds its fields: '6' becomes "110 ". The blank only
    // separates fields. A digit above 7 would lose its top bit.
    bits += std::string{static_cast<char>('0' + (v >> 2 & 1)), static_cast<char>('0' + (v >> 1 & 1)),
                        static_cast<char>('0' + (v & 1)), ' '};
  }
  return bits;
}

const std::string kZeros = std::string(28, '0');

// Blanks in the bits only set the fields apart. A case with encoderWritesIt false is a stream the
// decoder must accept although the encoder would code the same cells otherwise: 28 threes come out
// as "00 0 011", not as a run of length 0.
struct RowCase {
  const char* name;
  std::string bits;   // the row as it lies in the stream
  std::string cells;  // the row it decodes to
  bool encoderWritesIt;  // whether the encoder turns these cells into exactly these bits
};

// The leading two bits choose the coding. 00 is runs: 6 bits plus 9 for each run of length and
// kind, with the closing kind filling the rest. 01 is two kinds and a bit per cell, 36 bits. 10 is
// sparse: 3 bits plus 9 for each kind and column placed on zeros. 11 0 is a table of four kinds
// and two bits per cell, 71 bits; 11 1 is raw, 87 bits.
std::vector<RowCase> RowCases() {
  // The cheapest coding wins, and raw wins its tie with runs: 1112223334445551112223334455 has ten
  // runs, the last of which can be the fill, so runs cost 6 + 9 * 9 = 87 bits, the same as raw.
  // The overlong run shows that entries are still read once the row is full: 31 ones are cut at
  // 28, and the run of five twos after them is consumed without effect.
  return {
      {"RunRow", "00 1 00101 010 0 000", "22222" + std::string(23, '0'), true},
      {"RunLengthZeroFillsTheRow", "00 1 00000 011 0 101", std::string(28, '3'), false},
      {"TwoValueRow", "01 001 011" + Repeat(" 0 1", 14), Repeat("13", 14), true},
      {"SparseRow", "10 1 110 00100 1 001 10100 0", "0000600000000000000010000000", true},
      {"FourValueRow", "11 0 101 010 111 100" + Repeat(" 00 01 10 11", 7), Repeat("5274", 7), true},
      {"RawRow", "11 1 " + KindFields(Repeat("01234567", 3) + "0123"), Repeat("01234567", 3) + "0123",
       true},
      {"OverlongRunIsCutAtTheRowEnd", "00 1 11111 001 1 00101 010 0 110", std::string(28, '1'), false},
      {"FillValueCoversWhatRunsLeave", "00 1 01010 100 0 011", std::string(10, '4') + std::string(18, '3'),
       false},
      {"SparseColumnOffTheGridIsIgnored", "10 1 101 11110 0", kZeros, false},
      {"LaterSparseEntryWins", "10 1 011 00111 1 101 00111 0", "0000000500000000000000000000", false},
      {"OneKindIsARunRow", "00 0 100", std::string(28, '4'), true},
      {"AllZerosIsAnEmptySparseRow", "10 0", kZeros, true},
      {"RunRowAtEightySevenBitsLosesToRaw", "11 1 " + KindFields("1112223334445551112223334455"),
       "1112223334445551112223334455", true},
      {"ThreeKindsMakeAFourValueRow", "11 0 101 010 111 000" + Repeat(" 00 01 10", 9) + " 00",
       Repeat("527", 9) + "5", true},
  };
}

// A level set whose level 0 has no sprite in rows 0 to 12, so row 0 opens the stream.
void ResetWithSpritesInLastRow(LevelSet& levels) {
  levels.Reset();
  // A sprite in a row under test would make the encoder rewrite the cell beneath it, and the row
  // would no longer be coded from the cells the test set.
  levels.Level(0).groupY[0] = 13;
  levels.Level(0).singleX = 1;
  levels.Level(0).singleY = 13;
}

std::vector<RowCase> EncoderRowCases() {
  std::vector<RowCase> cases;
  for (const RowCase& c : RowCases())
    if (c.encoderWritesIt) cases.push_back(c);
  return cases;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so a new case needs such a name.
std::string CaseName(const ::testing::TestParamInfo<RowCase>& row) { return row.param.name; }

// Decoding and encoding have separate fixtures because each suite is instantiated with its own
// list: decoding takes the whole table, encoding only the cases marked encoderWritesIt.
class RowDecoding : public ::testing::TestWithParam<RowCase> {};
class RowEncoding : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowDecoding, GivesItsCells) {
  const RowCase& c = GetParam();
  // A second row, 7 in column 0, shows that the first one was read to its last bit.
  const std::vector<uint8_t> bytes = BytesFromBits(c.bits + " 10 1 111 00000 0");
  LevelSet levels;
  levels.Decode(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(RowDigits(levels.Level(0).cells[0]), c.cells);
  EXPECT_EQ(RowDigits(levels.Level(0).cells[1]), "7" + std::string(27, '0'));
}

TEST_P(RowEncoding, WritesTheCheapestCoding) {
  const RowCase& c = GetParam();
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  SetRow(levels.Level(0).cells[0], c.cells);
  std::vector<uint8_t> buffer(kLongestStreamBytes, 0);
  levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
  const std::string expected = StripBlanks(c.bits) + "100";  // row 1 is an empty sparse row
  // Only the start of the stream is compared. The three bits of row 1 are included so that a
  // surplus or missing bit at the end of row 0 shows up.
  EXPECT_EQ(BitsFromBytes(buffer, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowDecoding, ::testing::ValuesIn(RowCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Rows, RowEncoding, ::testing::ValuesIn(EncoderRowCases()), CaseName);

// Fourteen empty sparse rows of three bits make 42 bits, the shortest way to get past a level's
// cells to its sprite section.
const std::string kEmptyRows = Repeat("10 0 ", 14);
// A 3-bit group count, then 5 bits of column and 5 of row for each group sprite, then the single
// sprite: here 2, (3,12), (20,12) and (10,11), which is 3 + 3 * 10 = 33 bits.
const std::string kSpriteSection = "010 00011 01100 10100 01100 01010 01011";

TEST(LevelDecoder, ReadsTheSpriteSection) {
  const std::vector<uint8_t> bytes = BytesFromBits(kEmptyRows + kSpriteSection);
  LevelSet levels;
  levels.Decode(bytes.data(), static_cast<int32_t>(bytes.size()));
  const LevelRecord& level = levels.Level(0);
  EXPECT_EQ(level.groupCount, 2);
  EXPECT_EQ(level.groupX[0], 3);
  EXPECT_EQ(level.groupY[0], 12);
  EXPECT_EQ(level.groupX[1], 20);
  EXPECT_EQ(level.groupY[1], 12);
  EXPECT_EQ(level.singleX, 10);
  EXPECT_EQ(level.singleY, 11);
}

// The first level has count 0 and a group position of (31,31), which must become one sprite at
// (27,13). The second level follows directly, so its values come out right only if count 0
// consumed exactly one position. Its seven sprites at (4,5) each give 4 * 100 + 5 = 405.
TEST(LevelDecoder, GroupCountZeroReadsOnePositionAndOffGridPositionsAreClamped) {
  const std::vector<uint8_t> bytes =
      BytesFromBits(kEmptyRows + "000 11111 11111 00010 00011" + kEmptyRows + "111" + Repeat(" 00100 00101", 7) +
                    " 00001 00001");
  LevelSet levels;
  levels.Level(0).groupX[1] = 9;  // decoding replaces everything, free slots included
  levels.Decode(bytes.data(), static_cast<int32_t>(bytes.size()));
  const LevelRecord& first = levels.Level(0);
  EXPECT_EQ(first.groupCount, 1);
  EXPECT_EQ(first.groupX[0], 27);
  EXPECT_EQ(first.groupY[0], 13);
  EXPECT_EQ(first.singleX, 2);
  EXPECT_EQ(first.singleY, 3);
  for (int s = 1; s < kMaxGroupSprites; ++s) EXPECT_EQ(first.groupX[s] | first.groupY[s], 0) << s;
  const LevelRecord& second = levels.Level(1);
  EXPECT_EQ(second.groupCount, 7);
  for (int s = 0; s < kMaxGroupSprites; ++s) EXPECT_EQ(second.groupX[s] * 100 + second.groupY[s], 405) << s;
  EXPECT_EQ(second.singleX, 1);
  EXPECT_EQ(second.singleY, 1);
}

// The result is what a stream of zero bits stands for: 00 0 000 is a row filled with kind 0, and
// count 000 is one group sprite at (0,0).
TEST(LevelDecoder, EmptyRegionGivesBlankLevels) {
  LevelSet levels;
  levels.Decode(nullptr, 0);
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& level = levels.Level(l);
    EXPECT_EQ(level.groupCount, 1);
    EXPECT_EQ(level.groupX[0] | level.groupY[0] | level.singleX | level.singleY, 0);
    for (const auto& row : level.cells) EXPECT_EQ(RowDigits(row), kZeros);
    // Both the group sprite and the single sprite lie on this cell; 9 is the single sprite, which
    // is reported first.
    EXPECT_EQ(levels.GetCell(l, 0, 0), 9);
  }
}

TEST(LevelDecoder, StopsAfterTheLastLevel) {
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  std::vector<uint8_t> bytes(kLongestStreamBytes, 0);
  const int32_t bits = levels.Encode(bytes.data(), static_cast<int32_t>(bytes.size()));
  bytes.resize((bits + 7) / 8);
  const std::size_t tail = bytes.size();
  bytes.resize(tail + 64, 0xFF);
  // Sets the unused low bits of the last stream byte. With 13 bits in two bytes, bits 13 to 15 are
  // set through the masks 0x04, 0x02 and 0x01. Together with the 64 bytes of 0xFF, a decoder that
  // reads on past the last level meets ones instead of harmless zeros.
  for (int32_t b = bits; b < static_cast<int32_t>(tail) * 8; ++b) bytes[b / 8] |= static_cast<uint8_t>(0x80 >> (b % 8));
  LevelSet decoded;
  decoded.Decode(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(std::memcmp(decoded.Record(0), levels.Record(0), kLevelSetSize), 0);
}

TEST(LevelEncoder, WritesTheSpriteSectionAsItStands) {
  LevelSet levels;
  levels.Reset();
  LevelRecord& level = levels.Level(0);
  level.groupCount = 2;
  level.groupX[0] = 3;
  level.groupY[0] = 12;
  level.groupX[1] = 20;
  level.groupY[1] = 12;
  level.singleX = 10;
  level.singleY = 11;
  std::vector<uint8_t> buffer(kLongestStreamBytes, 0);
  levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
  EXPECT_EQ(BitsFromBytes(buffer, 42 + 33), StripBlanks(kEmptyRows + kSpriteSection));
}

struct HiddenTileCase {
  const char* name;
  char rowKind;
  std::string bits;
  uint8_t hiddenAfter;
};

class HiddenTile : public ::testing::TestWithParam<HiddenTileCase> {};

// The 6 under the sprite must not cost anything. Left in a row of ones it would need two runs, 6 +
// 2 * 9 = 24 bits; once it is replaced by its left neighbour the row takes 6. The record itself is
// checked too, since the encoder changes it and not just the stream.
TEST_P(HiddenTile, IsRewrittenByEveryEncoding) {
  const HiddenTileCase& c = GetParam();
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  LevelRecord& level = levels.Level(0);
  level.singleX = 4;
  level.singleY = 0;
  SetRow(level.cells[0], std::string(28, c.rowKind));
  level.cells[0][4] = 6;
  std::vector<uint8_t> buffer(kLongestStreamBytes, 0);
  levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
  EXPECT_EQ(BitsFromBytes(buffer, StripBlanks(c.bits).size()), StripBlanks(c.bits));
  EXPECT_EQ(level.cells[0][4], c.hiddenAfter);
  EXPECT_EQ(levels.GetCell(0, 4, 0), 9);
}

INSTANTIATE_TEST_SUITE_P(SingleSprite, HiddenTile,
                         ::testing::Values(HiddenTileCase{"InRowOfKindOne", '1', "00 0 001", 1},
                                           HiddenTileCase{"InRowOfZeros", '0', "10 0", 0}),
                         [](const ::testing::TestParamInfo<HiddenTileCase>& row) { return row.param.name; });

TEST(LevelEncoder, MaskSpritesCopiesTheLeftNeighbourOrColumnOne) {
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  LevelRecord& level = levels.Level(0);
  SetRow(level.cells[4], "7356" + std::string(24, '2'));
  level.groupCount = 2;
  level.groupX[1] = 0;
  level.groupY[1] = 4;
  level.singleX = 3;
  level.singleY = 4;
  // With 1 as the last argument, hidden cells take a neighbour's kind: column 3 takes the 5 of
  // column 2, and column 0, having no left neighbour, takes the 3 of column 1. With 0 they are
  // cleared instead. The group sprite in slot 0 lies in row 13 and plays no part.
  levels.MaskSprites(0, 4, 1);
  EXPECT_EQ(RowDigits(level.cells[4]).substr(0, 5), "33552");
  levels.MaskSprites(0, 4, 0);
  EXPECT_EQ(RowDigits(level.cells[4]).substr(0, 5), "03502");
}

TEST(LevelEncoder, FourValueRowCarriesEntryThreeFromAnEarlierRow) {
  // Row 0 has five or more kinds (a raw row) and leaves its first four in the table; row 1 has
  // three, so entry 3 is still row 0's fourth kind, which repeats one of row 1's entries: that
  // kind then takes index 3, whichever entry it repeats.
  const struct {
    const char* name;
    std::string rawRow;
    std::string row;
    std::string bits;  // row 1 as written
  } cases[] = {
      {"repeats entry 0", Repeat("01253467", 3) + "0125", Repeat("527", 9) + "5",
       "11 0 101 010 111 101" + Repeat(" 11 01 10", 9) + " 11"},
      {"repeats entry 1", Repeat("01273456", 3) + "0127", Repeat("572", 9) + "5",
       "11 0 101 111 010 111" + Repeat(" 00 11 10", 9) + " 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSet levels;
    ResetWithSpritesInLastRow(levels);
    LevelRecord& level = levels.Level(0);
    SetRow(level.cells[0], c.rawRow);
    SetRow(level.cells[1], c.row);
    std::vector<uint8_t> buffer(kLongestStreamBytes, 0);
    levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
    const std::string expected = StripBlanks(c.bits);
    // Row 0 is raw and takes exactly 87 bits, so row 1 starts there.
    EXPECT_EQ(BitsFromBytes(buffer, 87 + expected.size()).substr(87), expected);
    LevelSet decoded;
    decoded.Decode(buffer.data(), static_cast<int32_t>(buffer.size()));
    EXPECT_EQ(RowDigits(decoded.Level(0).cells[1]), RowDigits(level.cells[1]));
  }
}

// Encodes the same set again and again, as successive saves do, and returns the totals.
std::vector<int32_t> Totals(LevelSet& levels, int calls) {
  std::vector<int32_t> totals;
  // Counting without a buffer still rewrites hidden tiles in the set, so each total reflects the
  // calls before it.
  for (int i = 0; i < calls; ++i) totals.push_back(levels.Encode(nullptr, 0));
  return totals;
}

TEST(LevelEncoder, FirstCallLeavesZerosThatMakeTheNextCallDearer) {
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  LevelRecord& level = levels.Level(0);
  SetRow(level.cells[5], Repeat("13", 14));
  level.groupCount = 3;
  // Right to left on purpose: a hidden cell is then filled before the hidden neighbour it copies
  // from.
  const int columns[] = {6, 5, 4};
  for (int s = 0; s < 3; ++s) {
    level.groupX[s] = static_cast<uint8_t>(columns[s]);
    level.groupY[s] = 5;
  }
  std::vector<uint8_t> buffer(kLongestStreamBytes, 0);
  const int32_t first = levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
  // Clearing columns 4 to 6 and then copying left neighbours in list order gives this row: 6
  // copies the 0 in 5, 5 copies the 0 in 4, and only 4 gets the 3 of column 3.
  EXPECT_EQ(RowDigits(level.cells[5]).substr(0, 8), "13133003");
  LevelSet decoded;
  decoded.Decode(buffer.data(), static_cast<int32_t>(buffer.size()));
  // The two-value row has no entry for kind 0, so the zeros left in columns 5 and 6 come back as
  // 1. Record and stream thus differ under sprites.
  EXPECT_EQ(RowDigits(decoded.Level(0).cells[5]).substr(0, 8), "13133113");

  const std::vector<int32_t> later = Totals(levels, 2);
  // The leftover zeros give the row three kinds, 0, 1 and 3, so it moves from the two-value coding
  // at 36 bits to the four-value coding at 71.
  EXPECT_EQ(later[0], first + 71 - 36);
  EXPECT_EQ(later[1], later[0]);
}

TEST(LevelEncoder, SuccessiveCallsGoFromRawToFourValueToTwoValue) {
  LevelSet levels;
  ResetWithSpritesInLastRow(levels);
  LevelRecord& level = levels.Level(0);
  // Kinds 5, 6 and 7 occur only in columns 4, 10 and 16, all under sprites. The row starts with
  // five kinds and needs 87 bits raw; rewriting the hidden cells brings it to 71 and then 36 bits,
  // where it stays.
  SetRow(level.cells[7], Repeat("12", 14));
  level.cells[7][4] = 5;
  level.cells[7][10] = 6;
  level.cells[7][16] = 7;
  level.groupCount = 6;
  const int columns[] = {5, 4, 11, 10, 17, 16};
  for (int s = 0; s < 6; ++s) {
    level.groupX[s] = static_cast<uint8_t>(columns[s]);
    level.groupY[s] = 7;
  }
  const std::vector<int32_t> totals = Totals(levels, 4);
  EXPECT_EQ(totals[1], totals[0] - (87 - 71));
  EXPECT_EQ(totals[2], totals[1] - (71 - 36));
  EXPECT_EQ(totals[3], totals[2]);
}

TEST(LevelCodecProperty, DecodingWhatEncodeWroteGivesBackTheLevels) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 150; ++round) {
    LevelSet levels;
    MakeEveryCodingLevels(random, &levels);
    // One to three encodings in turn, since hidden tiles may differ after each; the stream checked
    // below is that of the last call.
    const int calls = 1 + round % 3;
    std::vector<uint8_t> buffer;
    int32_t bits = 0;
    for (int call = 0; call < calls; ++call) {
      // Copied before each call so that counting and writing start from the same hidden tiles.
      LevelSet counted = levels;
      const int32_t counting = counted.Encode(nullptr, 0);
      buffer.assign(kLongestStreamBytes, 0);
      bits = levels.Encode(buffer.data(), static_cast<int32_t>(buffer.size()));
      ASSERT_EQ(counting, bits);  // counting is a full encoding that stores nothing
      ASSERT_EQ(std::memcmp(counted.Record(0), levels.Record(0), kLevelSetSize), 0);
    }
    buffer.resize((bits + 7) / 8);
    const std::vector<RowCoding> codings = ReadRowCodings(buffer);
    LevelSet decoded;
    decoded.Decode(buffer.data(), static_cast<int32_t>(buffer.size()));
    for (int l = 0; l < kLevelCount; ++l) {
      const LevelRecord& in = levels.Level(l);
      const LevelRecord& out = decoded.Level(l);
      ASSERT_EQ(out.groupCount, in.groupCount);
      // Only slots in use are compared: the stream does not carry the others, and decoding sets
      // them to 0.
      for (int s = 0; s < in.groupCount; ++s) {
        ASSERT_EQ(out.groupX[s], in.groupX[s]);
        ASSERT_EQ(out.groupY[s], in.groupY[s]);
      }
      ASSERT_EQ(out.singleX, in.singleX);
      ASSERT_EQ(out.singleY, in.singleY);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
          // A hidden cell may decode to another kind than the record holds, depending on the row's
          // coding, so the expected kind is worked out from both. Codings run level by level: row
          // 3 of level 2 is entry 2 * 14 + 3 = 31.
          ASSERT_EQ(out.cells[y][x], KindAfterRoundTrip(in, codings[l * kRows + y], x, y))
              << "round " << round << " level " << l << " cell " << x << "," << y;
        }
      }
    }
  }
}

TEST(LevelEncoder, ShortBufferGetsTheStreamStartAndTheFullTotal) {
  std::mt19937 random(7);
  LevelSet levels;
  MakeEveryCodingLevels(random, &levels);
  // Taken before the first encoding, which would otherwise change the hidden tiles and perhaps the
  // total of the second.
  LevelSet copy = levels;
  std::vector<uint8_t> full(kLongestStreamBytes, 0);
  const int32_t bits = levels.Encode(full.data(), static_cast<int32_t>(full.size()));
  const std::size_t needed = (bits + 7) / 8;
  std::vector<uint8_t> shorter(needed, 0xAA);
  // The vector is one byte longer than the size passed, so a write past that size hits the 0xAA
  // marker and is caught below.
  EXPECT_EQ(copy.Encode(shorter.data(), static_cast<int32_t>(needed - 1)), bits);
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end() - 1, full.begin()));
  EXPECT_EQ(shorter.back(), 0xAA);
}

TEST(LevelDecoder, AnyBytesDecodeToLevelsInRange) {
  std::mt19937 random(99);
  for (int round = 0; round < 400; ++round) {
    // Round 0 is empty, other even rounds have at most 63 bytes and run out early, and odd rounds
    // have up to 8999.
    const std::size_t size = round == 0 ? 0 : random() % (round % 2 == 0 ? 64 : 9000);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    LevelSet levels;
    levels.Decode(bytes.data(), static_cast<int32_t>(size));
    for (int l = 0; l < kLevelCount; ++l) {
      const LevelRecord& level = levels.Level(l);
      ASSERT_GE(level.groupCount, 1);
      ASSERT_LE(level.groupCount, 7);
      for (int s = 0; s < kMaxGroupSprites; ++s) {
        ASSERT_LT(level.groupX[s], kColumns);
        ASSERT_LT(level.groupY[s], kRows);
        if (s >= level.groupCount) {
          ASSERT_EQ(level.groupX[s] | level.groupY[s], 0);
        }
      }
      ASSERT_LT(level.singleX, kColumns);
      ASSERT_LT(level.singleY, kRows);
      for (const auto& row : level.cells)
        for (uint8_t cell : row) ASSERT_LT(cell, kTileKinds);
    }
  }
}

}  // namespace

namespace {

// Records come in from files too; one that breaks every range must not lead any operation
// outside the set (the sanitizer run watches this).
TEST(LevelSetDamagedRecord, StaysInsideTheSet) {
  auto levels = std::make_unique<LevelSet>();
  levels->Reset();
  // Level 49 is the last of the set, so an index taken unchecked from this record, such as a count
  // or column of 255, would lead past the end of the allocation.
  std::memset(levels->Record(49), 0xFF, kLevelRecordSize);
  EXPECT_GT(levels->Encode(nullptr, 0), 0);
  EXPECT_EQ(levels->GetCell(49, 27, 13), 0xFF);  // no sprite lies on the grid
  int oldX = -1, oldY = -1;
  levels->SetCell(49, 3, 3, 8, &oldX, &oldY);
  levels->SetCell(49, 27, 13, 2, &oldX, &oldY);
  // Kind 9 moves the single sprite, here from (255,255), so the old position must not be used as a
  // cell index unchecked.
  levels->SetCell(49, 5, 5, 9, &oldX, &oldY);
  EXPECT_EQ(levels->GetCell(49, 5, 5), 9);
  EXPECT_EQ(levels->GetCell(50, 0, 0), 0);  // outside the set: nothing is read
  EXPECT_EQ(levels->GetCell(0, 28, 0), 0);
}

}  // namespace
