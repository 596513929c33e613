#include "document/level_document.h"

#include <algorithm>
#include <cstring>

#include "level/level_file.h"

namespace {

const std::string kNoName;

}  // namespace

LevelDocument::LevelDocument()
    : regions(std::make_unique<RomRegions>()), levels(std::make_unique<LevelSet>()) {
  Reset();
}

LevelDocument::~LevelDocument() = default;

bool LevelDocument::Open(const std::string& file, const RomOffsets& romOffsets, std::string* error) {
  auto read = std::make_unique<RomRegions>();
  // Decoded aside, so that a read that fails half-way leaves the levels open before.
  auto decoded = std::make_unique<LevelSet>();
  if (!ReadRomRegions(file, romOffsets, read.get(), decoded.get(), error)) return false;
  EndAllSteps();
  *levels = *decoded;
  regions = std::move(read);
  offsets = romOffsets;
  path = file;
  // Stamped after reading: a change made while it was read shows as one, never the reverse.
  stamp = StampFile(path);
  open = true;
  history.Clear();
  counts.InvalidateAll();
  Changed();
  return true;
}

void LevelDocument::Reset() {
  open = false;
  path.clear();
  stamp = FileStamp{};
  offsets = RomOffsets{};
  *regions = RomRegions{};
  levels->Reset();
  history.Clear();
  counts.InvalidateAll();
  lastTestLevel = 1;
  depth = 0;
  touched.clear();
  Changed();
}

bool LevelDocument::IsModified() const {
  if (history.IsModified()) return true;
  for (const RecordsChange::Before& record : touched) {
    if (std::memcmp(&record.second, &levels->Level(record.first), kLevelRecordSize) != 0) return true;
  }
  return false;
}

void LevelDocument::BeginStep(const std::string& name) {
  if (depth++ == 0) {
    stepName = name;
    touched.clear();
  }
}

void LevelDocument::EndStep() {
  if (depth == 0) return;
  if (--depth > 0) return;
  const bool any = !touched.empty();
  history.Push(RecordsChange(stepName, touched, *levels));
  touched.clear();
  if (any) Changed();
}

void LevelDocument::EndAllSteps() {
  if (depth == 0) return;
  depth = 1;
  EndStep();
}

void LevelDocument::Touch(int level) {
  const auto same = [level](const RecordsChange::Before& record) { return record.first == level; };
  if (std::none_of(touched.begin(), touched.end(), same)) touched.emplace_back(level, levels->Level(level));
  counts.Invalidate(level);
}

LevelRecord& LevelDocument::EditLevel(int level) {
  if (depth == 0) BeginStep("Edit Level");
  Touch(level);
  return levels->Level(level);
}

void LevelDocument::PaintCell(int level, int x, int y, int kind, int* oldX, int* oldY) {
  if (!open || level < 0 || level >= kLevelCount) return;
  BeginStep("Paint");
  Touch(level);
  levels->SetCell(level, x, y, kind, oldX, oldY);
  EndStep();
  if (InStep()) Changed();  // within a stroke too: the budget line follows every cell
}

void LevelDocument::ImportLevel(int level, const uint8_t* bytes, std::size_t size) {
  if (!open || level < 0 || level >= kLevelCount) return;
  BeginStep("Import Level");
  Touch(level);
  ImportLevelRecord(bytes, size, &levels->Level(level));
  EndStep();
}

const char* LevelDocument::LevelOpName(LevelOpKind kind) {
  switch (kind) {
    case LevelOpKind::Copy:
      return "Copy Level";
    case LevelOpKind::Swap:
      return "Swap Levels";
    case LevelOpKind::Move:
      return "Move Level";
    case LevelOpKind::Clear:
      break;
  }
  return "Clear Level";
}

int LevelDocument::ApplyLevelOp(LevelOpKind kind, int from, int to) {
  if (kind == LevelOpKind::Clear) to = from;
  const auto isLevel = [](int index) { return index >= 0 && index < kLevelCount; };
  if (!open || !isLevel(from) || !isLevel(to)) return -1;
  // The records the operation may change, kept as they were for the step.
  int first = std::min(from, to), last = std::max(from, to);
  if (kind == LevelOpKind::Copy) first = last = to;
  BeginStep(LevelOpName(kind));
  for (int level = first; level <= last; ++level) Touch(level);
  LevelRecord* const records = &levels->Level(0);
  switch (kind) {
    case LevelOpKind::Copy:
      records[to] = records[from];
      break;
    case LevelOpKind::Swap:
      std::swap(records[from], records[to]);
      break;
    case LevelOpKind::Move:
      // The moved level lands on `to`; the ones it passes close up behind it.
      if (from < to) {
        std::rotate(records + from, records + from + 1, records + to + 1);
      } else {
        std::rotate(records + to, records + from, records + from + 1);
      }
      break;
    case LevelOpKind::Clear: {
      LevelRecord& record = records[from];
      std::memset(&record, 0, sizeof record);
      record.groupCount = 1;  // the group sprite at (0, 0), the single sprite at (0, 1)
      record.singleY = 1;
      break;
    }
  }
  EndStep();
  return to;
}

const std::string& LevelDocument::UndoName() const {
  return history.CanUndo() ? history.NextUndo().Name() : kNoName;
}

const std::string& LevelDocument::RedoName() const {
  return history.CanRedo() ? history.NextRedo().Name() : kNoName;
}

int LevelDocument::Undo(int shownLevel) {
  EndAllSteps();
  if (!history.CanUndo()) return -1;
  const RecordsChange& step = history.Undo(*levels);
  for (int level : step.Levels()) counts.Invalidate(level);
  const int show = step.Changes(shownLevel) ? shownLevel : step.Level();
  Changed();
  return show;
}

int LevelDocument::Redo(int shownLevel) {
  EndAllSteps();
  if (!history.CanRedo()) return -1;
  const RecordsChange& step = history.Redo(*levels);
  for (int level : step.Levels()) counts.Invalidate(level);
  const int show = step.Changes(shownLevel) ? shownLevel : step.Level();
  Changed();
  return show;
}

BudgetFigures LevelDocument::Budget(int shownLevel) {
  BudgetFigures figures;
  figures.budget = BitBudget(LevelDataLength());
  figures.total = counts.Total(*levels);
  figures.level = counts.Level(*levels, std::clamp(shownLevel, 0, kLevelCount - 1));
  return figures;
}

int32_t LevelDocument::LevelBits(int level) {
  return counts.Level(*levels, std::clamp(level, 0, kLevelCount - 1));
}

template <typename Encoding>
void LevelDocument::WithRewrite(Encoding encoding) {
  EndAllSteps();
  const auto before = std::make_unique<LevelSet>(*levels);
  encoding(*levels);
  history.TakeRewrite(*before, *levels);
  counts.InvalidateAll();
}

int32_t LevelDocument::CountBits() {
  int32_t bits = 0;
  WithRewrite([&bits](LevelSet& set) { bits = CountLevelBits(set); });
  Changed();
  return bits;
}

SaveResult LevelDocument::SaveLevels() {
  SaveResult result;
  EndAllSteps();
  if (!open || !IsModified()) return result;
  EncodedLevels encoded;
  bool fits = false;
  WithRewrite([&](LevelSet& set) { fits = EncodeForSave(set, LevelDataLength(), &encoded); });
  result.bits = encoded.bits;
  result.budget = encoded.budget;
  if (!fits) {
    result.outcome = SaveResult::Outcome::TooLarge;
  } else {
    result.error = WriteRom(offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size());
    if (result.error == RomWriteError::None) {
      result.outcome = SaveResult::Outcome::Saved;
      history.MarkSaved();
    } else {
      result.outcome = SaveResult::Outcome::WriteFailed;
    }
  }
  Changed();
  return result;
}

RomWriteError LevelDocument::WriteTestLevelNumber(int number) {
  if (!open || number == lastTestLevel) return RomWriteError::None;
  const uint8_t byte = static_cast<uint8_t>(number & 0xFF);
  const RomWriteError error = WriteRom(offsets.TstLvlNum, &byte, 1);
  if (error == RomWriteError::None) lastTestLevel = byte;
  return error;
}

bool LevelDocument::ChangedOnDisk() const { return open && StampFile(path) != stamp; }

void LevelDocument::AcceptDiskState() {
  if (open) stamp = StampFile(path);
}

RomWriteError LevelDocument::WriteRom(int32_t offset, const uint8_t* bytes, std::size_t size) {
  const bool known = !ChangedOnDisk();
  const RomWriteError error = WriteRomBytes(path, offset, bytes, size);
  if (error == RomWriteError::None && known) stamp = StampFile(path);
  return error;
}

void LevelDocument::Changed() {
  if (changed) changed();
}
