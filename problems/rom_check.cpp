/*
 * Gathers the findings on a ROM from the bytes as stored, from each decoded level and from the
 * levels' total size. CheckRom runs these checks, and CombineProblems merges their lists, gives
 * warnings their level's bit count and sorts. CheckLevel fills in the bit counts that CheckBudget
 * and CombineProblems read, so it has to run for every level first. Findings count levels from 0
 * and use -1 for the whole file.
 */
#include "problems/rom_check.h"

#include <algorithm>
#include <memory>
#include <string>

#include "level/bit_reader.h"
#include "level/decode_events.h"
#include "rom/rom_read.h"
#include "rom/rom_write.h"

namespace {

// How many of the largest levels the text of a stream too large names.
constexpr int kLargestLevelsNamed = 3;

// Takes the lowest digit first and puts each next one in front: 0x1F gives "F", then "1F". The
// loop runs at least once, so 0 gives "0x0". The value must not be negative.
std::string Hex(int64_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value > 0);
  return "0x" + text;
}

// The particulars follow the rule's fixed text in parentheses. levelBits is not set here;
// CombineProblems does that for warnings.
Problem Make(RuleId rule, int level, std::vector<CellPlace> cells, const std::string& particulars = "") {
  Problem problem;
  problem.rule = rule;
  problem.level = level;
  problem.cells = std::move(cells);
  problem.text = Rule(rule).text;
  if (!particulars.empty()) problem.text += " (" + particulars + ")";
  return problem;
}

// Gives no cells when `from` is already past the last column.
std::vector<CellPlace> RowCells(int row, int from) {
  std::vector<CellPlace> cells;
  for (int x = from; x < kColumns; ++x) cells.push_back({x, row});
  return cells;
}

// Listens to the decoder going through the stored stream, and notes what it evens out.
class StoredStreamCheck : public DecodeEvents {
 public:
  // Findings are appended to the caller's list, which must outlive this object.
  explicit StoredStreamCheck(std::vector<Problem>* problems) : problems_(*problems) {}

  // Dropped cells lie outside the grid and can't be named, so the finding marks the row from the
  // given column to its edge and gives their number in words.
  void RunPastRow(int level, int row, int column, int dropped) override {
    problems_.push_back(Make(RuleId::RunPastRow, level, RowCells(row, column),
                             "row " + std::to_string(row) + ", " + std::to_string(dropped) + " cells dropped"));
  }
  // Such a column has no cell in the grid, so the finding names none and tells the place in words.
  void SparseColumnOffGrid(int level, int row, int column) override {
    problems_.push_back(Make(RuleId::SparseColumnOffGrid, level, {},
                             "row " + std::to_string(row) + ", column " + std::to_string(column)));
  }
  void SparseColumnRepeated(int level, int row, int column) override {
    problems_.push_back(Make(RuleId::SparseRepeated, level, {{column, row}}));
  }
  void GroupCountZero(int level) override { problems_.push_back(Make(RuleId::GroupCountZero, level, {})); }
  // A slot below 0 means the single sprite; group slots count from 0 and are shown from 1. The
  // finding's cell is the stored position pulled back to the last column or row, while the text
  // keeps the position as stored.
  void SpriteOffGrid(int level, int slot, int storedX, int storedY) override {
    const CellPlace cell{std::min(storedX, kColumns - 1), std::min(storedY, kRows - 1)};
    const std::string sprite = slot < 0 ? "the single sprite" : "group sprite " + std::to_string(slot + 1);
    problems_.push_back(Make(RuleId::SpriteOffGrid, level, {cell},
                             sprite + " stored at (" + std::to_string(storedX) + ", " +
                                 std::to_string(storedY) + ")"));
  }
  void LevelEnd(int level, int64_t bits) override {
    levelEnds_[level] = bits;
  }

  // The bit at which the level ends, counted from the start of the whole stream, not the level's
  // own size. It is 0 until LevelEnd has been called for the level.
  int64_t LevelEndBits(int level) const { return levelEnds_[level]; }

 private:
  std::vector<Problem>& problems_;
  int64_t levelEnds_[kLevelCount] = {};
};

// What lies past the end of the file: the regions a load reads as zeros there.
void CheckRegionsInFile(const RomBytes& bytes, const RomOffsets& offsets, std::vector<Problem>* problems) {
  struct Region {
    RuleId rule;
    int64_t start;
    int64_t end;
  };
  // The ends are exclusive, and they are added up in 64 bits so that a large offset can't
  // overflow.
  const Region regions[] = {
      {RuleId::RegionPastEnd, offsets.LevStrt, offsets.LevStop},
      {RuleId::ChrPastEnd, offsets.Graphic, int64_t{offsets.Graphic} + static_cast<int64_t>(kChrRegionSize)},
      {RuleId::PalettePastEnd, offsets.Palette, int64_t{offsets.Palette} + static_cast<int64_t>(kPaletteRegionSize)},
      {RuleId::TestLevelPastEnd, offsets.TstLvlNum, int64_t{offsets.TstLvlNum} + 1},
  };
  for (const Region& region : regions) {
    // A region that ends exactly where the file does is still inside it. One from 0x100 to 0x200
    // is "partly" past the end of a file of 0x180 bytes, and "wholly" past that of a file of
    // 0x100.
    if (region.end <= bytes.fileSize) continue;
    const char* how = region.start >= bytes.fileSize ? "wholly" : "partly";
    problems->push_back(Make(region.rule, -1, {},
                             std::string(how) + ": " + Hex(region.start) + " to " + Hex(region.end) +
                                 ", the file ends at " + Hex(bytes.fileSize)));
  }
}

void CheckStoredStream(const RomBytes& bytes, const RomOffsets& offsets, std::vector<Problem>* problems) {
  const auto stored = std::make_unique<LevelSet>();
  StoredStreamCheck check(problems);
  MemorySource source(bytes.levelData.data(), bytes.levelData.size());
  // The decoded levels are thrown away; this pass is made for the events that check hears.
  stored->Decode(source, &check);

  const int64_t regionBits = (int64_t{offsets.LevStop} - offsets.LevStrt) * 8;
  for (int level = 0; level < kLevelCount; ++level) {
    if (check.LevelEndBits(level) <= regionBits) continue;
    problems->push_back(Make(RuleId::StreamPastRegion, level, {},
                             "it ends at bit " + std::to_string(check.LevelEndBits(level)) + "; the region holds " +
                                 std::to_string(regionBits)));
    // One finding is enough: the levels after this one end further on still.
    break;
  }

  // Whole bytes after the stream's last bit; what the region holds past the file reads as zeros.
  const std::size_t firstUnused = static_cast<std::size_t>((check.LevelEndBits(kLevelCount - 1) + 7) / 8);
  // A byte used only in part counts as used: a stream of 17 bits takes bytes 0 to 2, so the scan
  // starts at byte 3. When the stream ends past levelData, the loop does nothing.
  std::size_t nonZero = 0;
  for (std::size_t i = firstUnused; i < bytes.levelData.size(); ++i) nonZero += bytes.levelData[i] != 0;
  if (nonZero > 0)
    problems->push_back(Make(RuleId::BytesAfterStream, -1, {},
                             std::to_string(nonZero) + " byte" + (nonZero == 1 ? "" : "s") + " from " +
                                 Hex(int64_t{offsets.LevStrt} + static_cast<int64_t>(firstUnused))));
}

// Sprites that share a cell: one finding per cell, W4 when the single sprite is among them.
void CheckSharedCells(const LevelRecord& record, int level, std::vector<Problem>* problems) {
  // Slots beyond the stored count are ignored, and a count above kMaxGroupSprites is cut to it.
  const int slots = std::min<int>(record.groupCount, kMaxGroupSprites);
  // A single sprite outside the grid shares no cell as stored, so it gets no W4.
  if (slots > 0 && record.singleX < kColumns && record.singleY < kRows) {
    for (int s = 0; s < slots; ++s) {
      if (record.groupX[s] != record.singleX || record.groupY[s] != record.singleY) continue;
      problems->push_back(Make(RuleId::SpritesShare, level, {{record.singleX, record.singleY}}));
      // One W4 covers the cell, however many group sprites are in it.
      break;
    }
  }
  for (int s = 0; s < slots; ++s) {
    const CellPlace cell{record.groupX[s], record.groupY[s]};
    // Group sprites at the single sprite's place get no W3, even when several of them share it.
    if (cell.x == record.singleX && cell.y == record.singleY) continue;
    int sharing = 1;
    bool first = true;
    for (int t = 0; t < slots; ++t) {
      if (t == s || record.groupX[t] != cell.x || record.groupY[t] != cell.y) continue;
      // Stays true only for the lowest slot in the cell, so the cell is reported once. With slots
      // 0, 2 and 5 in one cell, slot 0 reports "3 of them", and slots 2 and 5 find a lower one and
      // stay silent.
      first = first && t > s;
      ++sharing;
    }
    if (sharing > 1 && first)
      problems->push_back(Make(RuleId::GroupSpritesShare, level, {cell},
                               sharing == 2 ? "" : std::to_string(sharing) + " of them"));
  }
}

void CheckFileFacts(const RomBytes& bytes, std::vector<Problem>* problems) {
  // A negative testLevelByte gets no note.
  if (bytes.testLevelByte >= 0 && bytes.testLevelByte != 1)
    problems->push_back(Make(RuleId::TestLevelNotOne, -1, {}, "it is " + std::to_string(bytes.testLevelByte)));
  if (PresetFitting(bytes.header.data(), bytes.header.size(), bytes.fileSize) == nullptr)
    problems->push_back(Make(RuleId::NoKnownLayout, -1, {}));
}

}  // namespace

// Works from the file's bytes and the offsets alone, so edits to decoded levels don't change these
// findings.
std::vector<Problem> CheckStoredBytes(const RomBytes& bytes, const RomOffsets& offsets) {
  std::vector<Problem> problems;
  CheckRegionsInFile(bytes, offsets, &problems);
  CheckStoredStream(bytes, offsets, &problems);
  CheckFileFacts(bytes, &problems);
  return problems;
}

// Overwrites the scratch's first level and leaves the record alone. The record must not be that
// first level itself, or the comparison below would find no change.
std::vector<Problem> CheckLevel(const LevelRecord& record, int level, LevelSet* scratch, int32_t* bits) {
  std::vector<Problem> problems;
  CheckSharedCells(record, level, &problems);
  // The save counts, then encodes: the tiles under sprites as the second pass leaves them. A
  // level's coding depends on its record alone, so the scratch's first level serves any level.
  scratch->Level(0) = record;
  *bits = scratch->LevelBits(0);
  // The result is dropped; the call is made for what it does to the cells, which are then compared
  // with the record's.
  scratch->LevelBits(0);
  std::vector<CellPlace> rewritten;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      if (scratch->Level(0).cells[y][x] != record.cells[y][x]) rewritten.push_back({x, y});
  if (!rewritten.empty()) {
    // Counted before the call, because the order in which arguments are evaluated is not fixed and
    // the list may already have been moved from.
    const std::size_t n = rewritten.size();
    problems.push_back(Make(RuleId::HiddenTilesRewritten, level, std::move(rewritten),
                            std::to_string(n) + " tile" + (n == 1 ? "" : "s")));
  }
  return problems;
}

// Needs the bit count of every level. Returns one finding for the whole file, or none when the
// levels fit, an exact fit included.
std::vector<Problem> CheckBudget(const int32_t bits[kLevelCount], const RomOffsets& offsets) {
  int64_t total = 0;
  for (int level = 0; level < kLevelCount; ++level) total += bits[level];
  const int64_t budget = BitBudget(offsets.LevStop - offsets.LevStrt);
  if (total <= budget) return {};
  int order[kLevelCount];
  for (int i = 0; i < kLevelCount; ++i) order[i] = i;
  // Sorts level indices, not the counts, so each count can still be traced to its level. Equal
  // sizes keep the lower level first: 500, 900 and 900 bits give levels 2, 3 and 1.
  std::stable_sort(order, order + kLevelCount, [&](int a, int b) { return bits[a] > bits[b]; });
  std::string largest;
  for (int i = 0; i < kLargestLevelsNamed; ++i)
    largest += std::string(i == 0 ? "" : ", ") + "level " + std::to_string(order[i] + 1) + " " +
               std::to_string(bits[order[i]]) + " bits";
  return {Make(RuleId::LevelsTooLarge, -1, {},
               std::to_string(total) + " bits, " + std::to_string(total - budget) + " more than the region's " +
                   std::to_string(budget) + "; the largest: " + largest)};
}

// Copies the findings, so the parts stay as they were and can be combined again.
std::vector<Problem> CombineProblems(const std::vector<const std::vector<Problem>*>& parts,
                                     const int32_t bits[kLevelCount]) {
  std::vector<Problem> problems;
  for (const std::vector<Problem>* part : parts) problems.insert(problems.end(), part->begin(), part->end());
  // Findings on the whole file have level -1, which must not be used as an index into bits.
  for (Problem& problem : problems)
    if (problem.Of().severity == Severity::Warning && problem.level >= 0) problem.levelBits = bits[problem.level];
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
    // Level -1 puts the findings on the whole file first. Within a level, RuleId's order gives
    // errors, then warnings, then notes, and the stable sort keeps findings of one rule in the
    // order they were found.
    if (a.level != b.level) return a.level < b.level;
    return a.rule < b.rule;
  });
  return problems;
}

// The levels may differ from those stored in bytes: the stored stream is checked from bytes, the
// cells and the budget from levels.
std::vector<Problem> CheckRom(const RomBytes& bytes, const RomOffsets& offsets, const LevelSet& levels) {
  const std::vector<Problem> stored = CheckStoredBytes(bytes, offsets);
  std::vector<std::vector<Problem>> perLevel(kLevelCount);
  int32_t bits[kLevelCount];
  const auto scratch = std::make_unique<LevelSet>();
  for (int level = 0; level < kLevelCount; ++level)
    perLevel[level] = CheckLevel(levels.Level(level), level, scratch.get(), &bits[level]);
  const std::vector<Problem> budget = CheckBudget(bits, offsets);
  // Holds pointers, not copies. perLevel got its full size at the start and must not grow from
  // here on, or they would dangle.
  std::vector<const std::vector<Problem>*> parts = {&stored, &budget};
  for (const std::vector<Problem>& part : perLevel) parts.push_back(&part);
  return CombineProblems(parts, bits);
}
std::vector<Problem> CheckStoredRom(const RomBytes& bytes, const RomOffsets& offsets) {
  const auto levels = std::make_unique<LevelSet>();
  MemorySource source(bytes.levelData.data(), bytes.levelData.size());
  // Decodes without a listener; CheckRom goes through the same bytes again with one, so what the
  // decoder evens out is reported once.
  levels->Decode(source);
  return CheckRom(bytes, offsets, *levels);
}

// Counts findings, not cells: one that names several cells adds 1.
ProblemCounts CountProblems(const std::vector<Problem>& problems) {
  ProblemCounts counts;
  for (const Problem& problem : problems) {
    switch (problem.Of().severity) {
      case Severity::Error:
        ++counts.errors;
        break;
      case Severity::Warning:
        ++counts.warnings;
        break;
      default:
        ++counts.notes;
    }
  }
  return counts;
}
