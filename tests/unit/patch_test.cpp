/*
 * Tests making and applying IPS and BPS patches. Round trips create a patch from a source and a
 * target, apply it and expect the target back. Other tests pin the exact bytes or size of a patch,
 * or read its records with IpsRecords. BpsBuilder writes BPS patches by hand for actions and
 * faults that CreatePatch would not produce, and the refusal table checks that each fault gives
 * its own status and message and leaves the caller's result as it was.
 */
#include "patch/patch.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "demo/demo_rom.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"
#include "patch/bps_patch.h"
#include "patch/changed_stretches.h"
#include "patch/ips_patch.h"

namespace {

constexpr std::size_t kEofOffset = 0x454F46;  // "EOF" read as an IPS offset

// One random draw per byte, so the same seed gives the same bytes and a shorter size gives a
// prefix: Filled(600, 7) is the start of Filled(1000, 7). The cases with a shorter target rely on
// this.
PatchBytes Filled(std::size_t size, uint8_t seed) {
  PatchBytes bytes(size);
  std::mt19937 random(seed);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

PatchBytes Changed(PatchBytes bytes, std::initializer_list<std::size_t> offsets) {
  // Inverting a byte always changes it, whatever it was. Naming an offset twice would restore it.
  for (std::size_t at : offsets) bytes[at] = static_cast<uint8_t>(~bytes[at]);
  return bytes;
}

// The demo ROM with some of its levels edited and saved as the editor saves them.
PatchBytes EditedDemoRom(const PatchBytes& rom, int firstLevel, int count) {
  auto levels = std::make_unique<LevelSet>();
  MakeDemoLevels(levels.get());
  for (int l = firstLevel; l < firstLevel + count; ++l) {
    LevelRecord& level = levels->Level(l);
    for (int x = 0; x < kColumns; ++x) level.cells[3][x] = kDemoBrick;
    level.cells[0][0] = kDemoGold;
  }
  EncodedLevels encoded;
  if (!EncodeForSave(*levels, kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt, &encoded)) return {};
  PatchBytes edited = rom;
  // The encoded levels overwrite the start of the level area; the rest of the ROM stays as it was,
  // as after a save in the editor.
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), edited.begin() + kOriginalOffsets.LevStrt);
  return edited;
}

// Holds functions rather than bytes, so the table costs little to set up and the files, up to 16
// MiB, are built only while their test runs.
struct RoundTrip {
  const char* name;
  std::function<PatchBytes()> source;
  std::function<PatchBytes()> target;
};

// Covers the edges of both formats: empty files, the first and last byte, growing, shrinking with
// and without other changes, changes at the offset that reads as "EOF", and a target of exactly
// the largest size allowed.
const RoundTrip kRoundTrips[] = {
    {"IdenticalFiles", [] { return Filled(1000, 1); }, [] { return Filled(1000, 1); }},
    {"BothEmpty", [] { return PatchBytes(); }, [] { return PatchBytes(); }},
    {"FromEmpty", [] { return PatchBytes(); }, [] { return Filled(300, 2); }},
    {"ToEmpty", [] { return Filled(300, 2); }, [] { return PatchBytes(); }},
    {"OneByte", [] { return Filled(1000, 3); }, [] { return Changed(Filled(1000, 3), {500}); }},
    {"FirstAndLastByte", [] { return Filled(1000, 3); }, [] { return Changed(Filled(1000, 3), {0, 999}); }},
    {"ChangesCloseTogether", [] { return Filled(1000, 4); },
     [] { return Changed(Filled(1000, 4), {100, 102, 105, 109, 114, 120, 127}); }},
    {"Runs",
     [] { return Filled(200000, 5); },
     [] {
       PatchBytes t = Filled(200000, 5);
       std::fill(t.begin() + 10, t.begin() + 14, 0xAA);        // too short to be worth a run
       std::fill(t.begin() + 100, t.begin() + 1000, 0x00);     // a run on its own
       std::fill(t.begin() + 2000, t.begin() + 2100, 0x11);    // a run inside changed bytes
       // The bytes on both sides of the run are changed too, so it sits in the middle of a longer
       // changed stretch.
       t[1999] = static_cast<uint8_t>(~t[1999]);
       t[2100] = static_cast<uint8_t>(~t[2100]);
       // These 145000 bytes exceed the 65535 that a two-byte IPS length can hold, so at least
       // three records are needed.
       std::fill(t.begin() + 5000, t.begin() + 150000, 0x22);  // longer than one IPS record
       return t;
     }},
    {"LongerTarget", [] { return Filled(1000, 6); },
     [] {
       PatchBytes t = Filled(1000, 6);
       t.resize(70000, 0);  // zeros past the source's end are written too
       t.back() = 7;
       return t;
     }},
    {"ShorterTarget", [] { return Filled(1000, 7); }, [] { return Changed(Filled(600, 7), {10}); }},
    {"ShorterTargetOnlyCut", [] { return Filled(1000, 7); }, [] { return Filled(999, 7); }},
    {"ChangeAtEofOffset", [] { return PatchBytes(kEofOffset + 100, 0); },
     [] { return Changed(PatchBytes(kEofOffset + 100, 0), {kEofOffset}); }},
    {"RunFromEofOffset", [] { return PatchBytes(kEofOffset + 100, 0); },
     [] {
       PatchBytes t(kEofOffset + 100, 0);
       std::fill(t.begin() + kEofOffset, t.begin() + kEofOffset + 50, 0x33);
       return t;
     }},
    {"GrowsPastEofOffset", [] { return PatchBytes(kEofOffset, 1); }, [] { return PatchBytes(kEofOffset + 2, 1); }},
    {"WholeSixteenMiB", [] { return PatchBytes(); }, [] { return Filled(kMaxPatchedFileSize, 8); }},
    {"DemoRomAfterEdits", [] { return MakeDemoRom(); }, [] { return EditedDemoRom(MakeDemoRom(), 20, 3); }},
};

class PatchRoundTrip : public ::testing::TestWithParam<std::tuple<PatchFormat, RoundTrip>> {};

TEST_P(PatchRoundTrip, ApplyingTheCreatedPatchGivesTheTargetBack) {
  const PatchFormat format = std::get<0>(GetParam());
  const RoundTrip& trip = std::get<1>(GetParam());
  const PatchBytes source = trip.source();
  const PatchBytes target = trip.target();
  PatchBytes patch;
  std::string error;
  // Stops the test on failure, since applying a patch that was not made would only add a
  // misleading second error.
  ASSERT_EQ(CreatePatch(format, source, target, &patch, &error), PatchStatus::Ok) << error;
  PatchBytes result;
  ASSERT_EQ(ApplyPatch(source, patch, &result, &error), PatchStatus::Ok) << error;
  EXPECT_TRUE(result == target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatchRoundTrip,
    ::testing::Combine(::testing::Values(PatchFormat::Ips, PatchFormat::Bps), ::testing::ValuesIn(kRoundTrips)),
    [](const ::testing::TestParamInfo<PatchRoundTrip::ParamType>& row) {
      return std::string(std::get<0>(row.param) == PatchFormat::Ips ? "Ips_" : "Bps_") +
             std::get<1>(row.param).name;
    });

PatchBytes Text(const std::string& text) { return PatchBytes(text.begin(), text.end()); }

PatchBytes Ips(const PatchBytes& source, const PatchBytes& target) {
  PatchBytes patch;
  std::string error;
  // ASSERT_EQ returns without a value and so cannot be used in a function that returns one. A
  // failure here is recorded and the test goes on with whatever patch it has.
  EXPECT_EQ(CreatePatch(PatchFormat::Ips, source, target, &patch, &error), PatchStatus::Ok) << error;
  return patch;
}

PatchBytes Bps(const PatchBytes& source, const PatchBytes& target) {
  PatchBytes patch;
  std::string error;
  EXPECT_EQ(CreatePatch(PatchFormat::Bps, source, target, &patch, &error), PatchStatus::Ok) << error;
  return patch;
}

struct IpsRecord {
  std::size_t offset;
  std::size_t size;
  bool rle;
};

// The records of a well-formed IPS patch, in order.
std::vector<IpsRecord> IpsRecords(const PatchBytes& patch) {
  // Does no bounds checks and runs until it meets "EOF" where a record would begin, so it must be
  // given a complete patch.
  std::vector<IpsRecord> records;
  std::size_t at = 5;
  while (PatchBytes(patch.begin() + at, patch.begin() + at + 3) != Text("EOF")) {
    // The offset is three bytes and the size two, highest byte first: 00 01 F4 00 01 is one byte
    // at offset 500.
    IpsRecord record{std::size_t{patch[at]} << 16 | patch[at + 1] << 8 | patch[at + 2],
                     std::size_t{patch[at + 3]} << 8 | patch[at + 4], false};
    at += 5;
    // A size of 0 marks a run: two bytes of length and the one value to repeat follow, three bytes
    // in all.
    if (record.size == 0) {
      record.rle = true;
      record.size = std::size_t{patch[at]} << 8 | patch[at + 1];
      at += 3;
    } else {
      at += record.size;
    }
    records.push_back(record);
  }
  return records;
}

// The scan both writers share, over a 20-byte original: gaps up to longestGap bytes are looked at,
// the rule takes them in or not, and bytes beyond the original's end are always changed.
TEST(ChangedStretches, JoinsTheGapsItsRuleTakesIn) {
  using Stretches = std::vector<std::pair<std::size_t, std::size_t>>;
  const auto belowThree = [](std::size_t gap) { return gap < 3; };
  const auto onlyOne = [](std::size_t gap) { return gap == 1; };
  const PatchBytes original = Filled(20, 5);
  PatchBytes longer = original;
  longer.insert(longer.end(), {1, 2, 3});
  // Stretches are half-open. Changes at 4, 7 and 10 leave gaps of two bytes, which the rule
  // accepts, giving {4, 11}; changes at 4 and 8 leave three, which it turns down. A gap longer
  // than longestGap splits even if the rule would accept it. In the last row the file is merely
  // shorter, which yields no stretch, so a writer must record the new length by other means.
  const struct {
    const char* name;
    PatchBytes modified;
    std::size_t longestGap;
    ChangedStretches::GapRule rule;
    Stretches expected;
  } cases[] = {
      {"unchanged", original, 3, belowThree, {}},
      {"gap below the bound joins", Changed(original, {4, 7, 10}), 3, belowThree, {{4, 11}}},
      {"gap at the bound splits", Changed(original, {4, 8}), 3, belowThree, {{4, 5}, {8, 9}}},
      {"gap beyond the bound splits", Changed(original, {4, 15}), 3, [](std::size_t) { return true; },
       {{4, 5}, {15, 16}}},
      {"rule splits within the bound", Changed(original, {4, 6, 9}), 8, onlyOne, {{4, 7}, {9, 10}}},
      {"unchanged bytes at the end stay out", Changed(original, {0, 18}), 3, belowThree, {{0, 1}, {18, 19}}},
      {"bytes beyond the original", longer, 3, belowThree, {{20, 23}}},
      {"gap before the bytes beyond", Changed(longer, {18}), 3, belowThree, {{18, 23}}},
      {"shortened", PatchBytes(original.begin(), original.begin() + 12), 3, belowThree, {}},
  };
  for (const auto& c : cases) {
    ChangedStretches scan(original, c.modified, c.longestGap, c.rule);
    Stretches found;
    std::size_t start = 0, end = 0;
    while (scan.Next(&start, &end)) found.emplace_back(start, end);
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST(IpsPatch, HoldsOnlyTheChangedBytes) {
  const PatchBytes source = Filled(1000, 3);
  EXPECT_EQ(Ips(source, source), Text("PATCHEOF"));
  PatchBytes oneByte = Text("PATCH");
  // Offset 500 as 00 01 F4, length 1 as 00 01, then the new byte.
  oneByte.insert(oneByte.end(), {0x00, 0x01, 0xF4, 0x00, 0x01, static_cast<uint8_t>(~source[500])});
  oneByte.insert(oneByte.end(), {'E', 'O', 'F'});
  EXPECT_EQ(Ips(source, Changed(source, {500})), oneByte);
}

TEST(IpsPatch, MergesChangesWhoseGapIsShorterThanARecordHeader) {
  const PatchBytes source = Filled(1000, 4);
  const auto records = IpsRecords(Ips(source, Changed(source, {100, 105, 110, 116})));
  // Gaps of 4 bytes join one record, a gap of 5 costs no more than a header and stays apart.
  ASSERT_EQ(records.size(), 2u);
  // The gaps of four after 100 and 105 are copied along, so the first record covers 100 to 110, 11
  // bytes. The change at 116 follows five unchanged bytes, as many as a record header has.
  EXPECT_EQ(records[0].offset, 100u);
  EXPECT_EQ(records[0].size, 11u);
  EXPECT_EQ(records[1].offset, 116u);
}

TEST(IpsPatch, WritesRunsAsRleRecordsWhereShorter) {
  const PatchBytes source(1000, 0);
  PatchBytes target = source;
  std::fill(target.begin() + 10, target.begin() + 13, 5);    // 3 bytes: a literal record is shorter
  std::fill(target.begin() + 100, target.begin() + 200, 6);  // 100 bytes: one RLE record
  const auto records = IpsRecords(Ips(source, target));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].rle);
  EXPECT_TRUE(records[1].rle);
  // As a literal this would take 5 + 100 bytes; a run takes 8, namely three for the offset, two
  // for the zero size, two for the length and one for the value.
  EXPECT_EQ(records[1].size, 100u);
}

TEST(IpsPatch, NoRecordStartsAtTheOffsetThatSpellsEof) {
  const PatchBytes source(kEofOffset + 10, 0);
  // Tries one changed byte at that offset and two from it on, so a writer cannot pass by handling
  // just a single byte.
  for (const PatchBytes& target : {Changed(source, {kEofOffset}), Changed(source, {kEofOffset, kEofOffset + 1})}) {
    const auto records = IpsRecords(Ips(source, target));
    // IpsRecords takes a record at that offset for the end marker and would return nothing, so an
    // empty list is a failure here too.
    ASSERT_FALSE(records.empty());
    for (const IpsRecord& record : records) EXPECT_NE(record.offset, kEofOffset);
  }
}

TEST(IpsPatch, ShortensAFileThroughTheTruncationExtension) {
  const PatchBytes source = Filled(1000, 7);
  const PatchBytes patch = Ips(source, PatchBytes(source.begin(), source.begin() + 600));
  // The three bytes after "EOF" are the new length, 0x000258 = 600. The string needs its explicit
  // length of 11, as it contains a zero byte that would otherwise end it.
  EXPECT_EQ(patch, Text(std::string("PATCHEOF\x00\x02\x58", 11)));
}

TEST(IpsPatch, TruncationNeverLengthensAndOtherBytesAfterEofAreRefused) {
  const PatchBytes source(10, 1);
  PatchBytes result;
  std::string error;
  // The length given is 0x20 = 32, more than the 10 bytes there are, so the file keeps its size.
  ASSERT_EQ(ApplyPatch(source, Text(std::string("PATCHEOF\x00\x00\x20", 11)), &result, &error), PatchStatus::Ok);
  EXPECT_EQ(result, source);
  EXPECT_EQ(ApplyPatch(source, Text("PATCHEOFxy"), &result, &error), PatchStatus::Damaged);
  EXPECT_NE(error.find("follow \"EOF\""), std::string::npos) << error;
}

// A run record of length 0 past the file's end once moved an iterator beyond the result (the
// first row is the fuzzer's finding, kept in tests/fuzz/regressions/patch_apply/, whose later
// record is cut short).
TEST(IpsPatch, ARunOfLengthZeroWritesNothing) {
  const struct {
    const char* name;
    PatchBytes source;
    std::string patch;
    PatchStatus status;
  } cases[] = {
      {"FuzzerFinding", {},
       std::string("PATCH=\xEC\x00\x00\x00\x00\x00\xFD\x25\xA7\xFD\x24\xF2\x50\xEB\x00\x00\x0F\x00\xFD\xA7", 26),
       PatchStatus::Damaged},
      {"PastTheEndOfAnEmptyFile", {}, std::string("PATCH\x3D\xEC\x00\x00\x00\x00\x00xEOF", 16), PatchStatus::Ok},
      {"InsideTheFile", Filled(10, 1), std::string("PATCH\x00\x00\x04\x00\x00\x00\x00xEOF", 16), PatchStatus::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a marker byte: a refused patch must leave it there, and an applied one must
    // replace it with the unchanged source. For the empty source this also shows that a run of no
    // bytes does not lengthen the file up to its offset.
    PatchBytes result{0xEE};
    std::string error;
    EXPECT_EQ(ApplyPatch(c.source, Text(c.patch), &result, &error), c.status) << error;
    EXPECT_EQ(result, c.status == PatchStatus::Ok ? c.source : PatchBytes{0xEE});
  }
}

TEST(BpsPatch, IdenticalFilesNeedOneSourceRead) {
  const PatchBytes source = Filled(1000, 1);
  // magic, three sizes (1000 takes two bytes), one SourceRead of 1000 (two bytes), three CRCs
  EXPECT_EQ(Bps(source, source).size(), 4u + 2 + 2 + 1 + 2 + 12);
}

TEST(BpsPatch, OneChangedByteCostsAFewBytes) {
  const PatchBytes source = Filled(100000, 3);
  // The allowance is eight bytes whatever the file's length, so the unchanged bytes around the
  // change must be read from the source, not stored.
  EXPECT_LE(Bps(source, Changed(source, {50000})).size(), Bps(source, source).size() + 8);
}

TEST(BpsPatch, ARunCostsLessThanItsBytes) {
  const PatchBytes source(100000, 0);
  PatchBytes target = source;
  std::fill(target.begin() + 10, target.begin() + 60000, 9);
  // Of these 40 bytes, 12 are the CRCs at the end, so the 59990 changed bytes must be expressed as
  // a copy that repeats itself.
  EXPECT_LT(Bps(source, target).size(), 40u);
}

// A hand-written BPS patch, to apply the actions our maker never writes.
class BpsBuilder {
 public:
  // Writes the header: the magic, both file sizes and the metadata with its length in front. The
  // sizes are taken as given, so a test can promise a target that its actions do not make.
  BpsBuilder(std::size_t sourceSize, std::size_t targetSize, const std::string& metadata = "") {
    bytes = Text("BPS1");
    Number(sourceSize);
    Number(targetSize);
    Number(metadata.size());
    bytes.insert(bytes.end(), metadata.begin(), metadata.end());
  }
  // Writes seven bits a time, lowest first, with the high bit set on the last byte. Values up to
  // 127 take one byte and up to 16511 two. 1000 is 7 * 128 + 104, so it becomes 0x68, then 7 - 1 =
  // 6 as 0x86.
  void Number(uint64_t value) {
    for (;;) {
      const uint8_t low = value & 0x7F;
      value >>= 7;
      if (value == 0) {
        bytes.push_back(0x80 | low);
        return;
      }
      bytes.push_back(low);
      // Subtracting one for each further byte gives every number a single spelling; a reader has
      // to add it back.
      --value;
    }
  }
  // The low two bits hold the kind and the rest the length less one, so length must be at least 1.
  // Action(2, 3) writes 2 << 2 | 2 = 10.
  void Action(int kind, std::size_t length) { Number((length - 1) << 2 | static_cast<uint64_t>(kind)); }
  // The sign goes into the lowest bit and the size above it: 4 is written as 8, -6 as 13.
  void Signed(int64_t value) {
    Number(value < 0 ? static_cast<uint64_t>(-value) << 1 | 1 : static_cast<uint64_t>(value) << 1);
  }
  PatchBytes Finish(const PatchBytes& source, const PatchBytes& target) {
    PatchBytes out = bytes;
    PutCrc(&out, Crc(source));
    PutCrc(&out, Crc(target));
    // The patch's own CRC comes last because it covers everything before it, including the two
    // CRCs just added.
    PutCrc(&out, Crc(out));
    return out;
  }
  static uint32_t Crc(const PatchBytes& b) {
    return static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size())));
  }
  static void PutCrc(PatchBytes* out, uint32_t crc) {
    // Lowest byte first, the order in which BPS stores its CRCs.
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(crc >> shift));
  }
  PatchBytes bytes;
};

TEST(BpsPatch, AppliesAllFourActionsWithCopiesBackAndForth) {
  const PatchBytes source = Text("abcdefgh");
  const PatchBytes target = Text("abXYZefghcdZZZZab");
  BpsBuilder b(source.size(), target.size(), "<meta/>");
  b.Action(0, 2);  // SourceRead "ab"
  b.Action(1, 3);  // TargetRead "XYZ"
  b.bytes.insert(b.bytes.end(), {'X', 'Y', 'Z'});
  // The offset is relative to where the previous SourceCopy ended, starting from 0. This copy runs
  // from 4 to 7, the next from 7 to 8, and the third goes back by 6 to 2. SourceRead does not move
  // this position.
  b.Action(2, 3);  // SourceCopy "efg" from 4
  b.Signed(4);
  b.Action(2, 1);  // SourceCopy "h", straight after
  b.Signed(0);
  b.Action(2, 2);  // SourceCopy "cd", back from 8 to 2
  b.Signed(-6);
  // TargetCopy keeps a position of its own within the output written so far. It reads byte 4 and
  // stands at 5 afterwards.
  b.Action(3, 1);  // TargetCopy "Z" from 4
  b.Signed(4);
  // 5 + 6 = 11 is the last byte written so far. Copying three from there reads bytes this same
  // action has just written, so it must go byte by byte; a block copy could read them too early.
  b.Action(3, 3);  // TargetCopy overlapping itself: "ZZZ"
  b.Signed(6);
  b.Action(3, 2);  // TargetCopy "ab", back from 14 to 0
  b.Signed(-14);
  PatchBytes result;
  std::string error;
  ASSERT_EQ(ApplyPatch(source, b.Finish(source, target), &result, &error), PatchStatus::Ok) << error;
  EXPECT_EQ(result, target);
}

// A patch that must be turned down, built from the source and target of the test so that just the
// named fault is wrong with it.
struct Refusal {
  const char* name;
  std::function<PatchBytes(const PatchBytes& source, const PatchBytes& target)> patch;
  PatchStatus status;
  const char* message;  // a part of the error text
};

PatchBytes Damage(PatchBytes patch, std::size_t fromEnd) {
  // Counts from 1, the last byte. In a BPS patch the last 12 bytes are CRCs, so 20 reaches the
  // part before them.
  patch[patch.size() - fromEnd] ^= 0x01;
  return patch;
}

// Changes one of the CRCs a BPS patch carries and gives the patch a matching CRC of its own.
PatchBytes ResealedWithCrc(PatchBytes patch, std::size_t crcIndex) {
  // The CRCs take the last 12 bytes: index 0 is the source's and index 1 the target's.
  patch[patch.size() - 12 + 4 * crcIndex] ^= 0x01;
  patch.resize(patch.size() - 4);
  // With a correct CRC for the whole patch, the first check passes and the altered inner CRC is
  // what gets reported.
  BpsBuilder::PutCrc(&patch, BpsBuilder::Crc(patch));
  return patch;
}

// Each row should fail at its own check, so the message is compared as well as the status. The two
// IPS rows past 16 MiB begin below the limit and cross it by their length: 0xFFFFFF + 2 is one
// byte over, and 0xFF0100 + 0xFFFF is 255 over.
const Refusal kRefusals[] = {
    {"BpsForAnotherRom", [](const PatchBytes&, const PatchBytes& t) { return Bps(Filled(4096, 99), t); },
     PatchStatus::WrongSource, "for another ROM"},
    {"BpsForALongerRom",
     [](const PatchBytes& s, const PatchBytes& t) {
       PatchBytes longer = s;
       // One more byte than the 4096 of the test's source, so the size alone shows the mismatch.
       longer.push_back(0);
       return Bps(longer, t);
     },
     PatchStatus::WrongSource, "expects 4097 bytes"},
    {"BpsPatchCrcDamaged", [](const PatchBytes& s, const PatchBytes& t) { return Damage(Bps(s, t), 1); },
     PatchStatus::Damaged, "its CRC32 is"},
    {"BpsBodyDamaged", [](const PatchBytes& s, const PatchBytes& t) { return Damage(Bps(s, t), 20); },
     PatchStatus::Damaged, "its CRC32 is"},
    {"BpsSourceCrcDamaged", [](const PatchBytes& s, const PatchBytes& t) { return ResealedWithCrc(Bps(s, t), 0); },
     PatchStatus::WrongSource, "for another ROM"},
    {"BpsTargetCrcDamaged", [](const PatchBytes& s, const PatchBytes& t) { return ResealedWithCrc(Bps(s, t), 1); },
     PatchStatus::Damaged, "the result's CRC32"},
    {"BpsTargetPast16MiB",
     [](const PatchBytes& s, const PatchBytes& t) {
       // The size in the header is enough for a refusal; no action follows it.
       BpsBuilder b(s.size(), kMaxPatchedFileSize + 1);
       return b.Finish(s, t);
     },
     PatchStatus::TooLarge, "more than 16 MiB"},
    {"BpsActionPastItsTarget",
     [](const PatchBytes& s, const PatchBytes& t) {
       BpsBuilder b(s.size(), 10);
       b.Action(0, 11);
       return b.Finish(s, t);
     },
     PatchStatus::Damaged, "writes past the end"},
    {"BpsTargetCopyOfUnwrittenBytes",
     [](const PatchBytes& s, const PatchBytes& t) {
       BpsBuilder b(s.size(), 10);
       // Nothing has been written yet, so even offset 0 points past the end of the output.
       b.Action(3, 10);
       b.Signed(0);
       return b.Finish(s, t);
     },
     PatchStatus::Damaged, "copies from outside"},
    {"BpsSourceCopyBeforeTheStart",
     [](const PatchBytes& s, const PatchBytes& t) {
       BpsBuilder b(s.size(), 10);
       b.Action(2, 10);
       b.Signed(-1);
       return b.Finish(s, t);
     },
     PatchStatus::Damaged, "copies from outside"},
    {"BpsHugeNumber",
     [](const PatchBytes& s, const PatchBytes& t) {
       BpsBuilder b(s.size(), 10);
       // Twelve groups of seven bits make 84, more than a 64-bit number holds, so decoding must
       // stop instead of wrapping round.
       b.bytes.insert(b.bytes.end(), 12, 0x7F);  // no end bit: ever larger
       b.bytes.push_back(0x80);
       return b.Finish(s, t);
     },
     PatchStatus::Damaged, "malformed"},
    {"BpsFewerBytesThanPromised",
     [](const PatchBytes& s, const PatchBytes& t) {
       BpsBuilder b(s.size(), 10);
       b.Action(0, 9);
       return b.Finish(s, t);
     },
     PatchStatus::Damaged, "make 9 of the 10"},
    {"IpsPast16MiB", [](const PatchBytes&, const PatchBytes&) { return Text(std::string("PATCH\xFF\xFF\xFF\x00\x02xyEOF", 15)); },
     PatchStatus::TooLarge, "past 16 MiB"},
    {"IpsRlePast16MiB",
     [](const PatchBytes&, const PatchBytes&) { return Text(std::string("PATCH\xFF\x01\x00\x00\x00\xFF\xFF" "AEOF", 16)); },
     PatchStatus::TooLarge, "past 16 MiB"},
    {"IpsWithoutEof", [](const PatchBytes& s, const PatchBytes& t) {
       PatchBytes p = Ips(s, t);
       // Takes off the three bytes of "EOF" and leaves the records whole.
       p.resize(p.size() - 3);
       return p;
     },
     PatchStatus::Damaged, "ends before \"EOF\""},
    {"IpsRecordCutShort", [](const PatchBytes&, const PatchBytes&) { return Text(std::string("PATCH\x00\x00\x10\x00\x09" "abcd", 14)); },
     PatchStatus::Damaged, "inside a record"},
    {"Garbage", [](const PatchBytes&, const PatchBytes&) { return Filled(500, 11); }, PatchStatus::NotAPatch,
     "not a patch"},
    {"EmptyFile", [](const PatchBytes&, const PatchBytes&) { return PatchBytes(); }, PatchStatus::NotAPatch,
     "not a patch"},
    {"BpsMagicOnly", [](const PatchBytes&, const PatchBytes&) { return Text("BPS1"); }, PatchStatus::Damaged,
     "too short"},
};

class PatchRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PatchRefusal, IsReportedAndNothingIsMade) {
  const PatchBytes source = Filled(4096, 10);
  const PatchBytes target = Changed(source, {7, 3000});
  // A recognisable value, compared at the end to show that a refusal writes nothing into the
  // caller's buffer.
  PatchBytes result = Text("untouched");
  std::string error;
  EXPECT_EQ(ApplyPatch(source, GetParam().patch(source, target), &result, &error), GetParam().status);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(result, Text("untouched"));
}

INSTANTIATE_TEST_SUITE_P(Table, PatchRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& row) { return row.param.name; });

TEST(PatchApply, EveryCutShortPatchIsRefused) {
  const PatchBytes source = Filled(3000, 12);
  PatchBytes target = Changed(source, {5, 6, 7, 2000});
  // Adds a run, so that the cuts also fall inside a run record and not just inside literal ones.
  std::fill(target.begin() + 100, target.begin() + 400, 0);
  target.resize(3500, 1);  // grown, not cut: an IPS patch cut just after "EOF" loses its truncation unnoticed
  for (const PatchBytes& patch : {Ips(source, target), Bps(source, target)}) {
    // Cuts at every length from 0 up to one byte short, which covers the magic, the header, the
    // middle of a record and the end marker or CRCs.
    for (std::size_t size = 0; size < patch.size(); ++size) {
      PatchBytes result;
      std::string error;
      EXPECT_NE(ApplyPatch(source, PatchBytes(patch.begin(), patch.begin() + size), &result, &error),
                PatchStatus::Ok)
          << "cut to " << size << " of " << patch.size();
    }
  }
}

TEST(PatchCreate, RefusesFilesOver16MiB) {
  PatchBytes patch;
  std::string error;
  // One byte over the limit; the round trips include a target of exactly the limit. It is tried
  // once as the target and once as the source, as both are bounded.
  const PatchBytes big(kMaxPatchedFileSize + 1, 0);
  EXPECT_EQ(CreatePatch(PatchFormat::Ips, PatchBytes(), big, &patch, &error), PatchStatus::TooLarge);
  EXPECT_EQ(CreatePatch(PatchFormat::Bps, big, PatchBytes(), &patch, &error), PatchStatus::TooLarge);
  EXPECT_NE(error.find("16 MiB"), std::string::npos);
}

TEST(PatchFormatFromFileName, TellsTheFormatByTheExtension) {
  // Starts as the other format, so the first check shows that the function sets it.
  PatchFormat format = PatchFormat::Bps;
  EXPECT_TRUE(PatchFormatFromFileName("hack.IPS", &format));
  EXPECT_EQ(format, PatchFormat::Ips);
  EXPECT_TRUE(PatchFormatFromFileName("dir.x/hack.bps", &format));
  EXPECT_EQ(format, PatchFormat::Bps);
  // The last extension alone decides, its case does not matter, and a name without a dot has none,
  // even if it reads "ips".
  for (const char* name : {"hack.ups", "hack", "ips", "hack.ips.txt"}) {
    EXPECT_FALSE(PatchFormatFromFileName(name, &format)) << name;
  }
}

}  // namespace
