#include "level/level_set.h"

#include <cstring>

#include "level/bit_reader.h"
#include "level/bit_stream.h"
#include "level/decode_events.h"

namespace {

// Row modes: the first two bits of every row in the level data region.
constexpr uint8_t kRowModeRun = 0;       // runs of one kind, then a fill value for the rest
constexpr uint8_t kRowModeTwoValue = 1;  // two table entries, one selector bit per column
constexpr uint8_t kRowModeSparse = 2;    // (kind, column) entries on a row of zeros
constexpr uint8_t kRowModeWide = 3;      // sub-flag 0: four-value row, 1: raw row
constexpr uint8_t kWideFourValue = 0;
constexpr uint8_t kWideRaw = 1;

// Field widths in bits.
constexpr int kModeBits = 2;
constexpr int kKindBits = 3;
constexpr int kRunLengthBits = 5;
constexpr int kColumnBits = 5;
constexpr int kCoordinateBits = 5;
constexpr int kGroupCountBits = 3;
constexpr int kTableIndexBits = 2;

// What LevelSet::ChooseRowMode returns: the coding of one row.
constexpr int kChooseRun = 0;
constexpr int kChooseTwoValue = 1;
constexpr int kChooseSparse = 2;
constexpr int kChooseFourValue = 3;
constexpr int kChooseRaw = 4;

// Exact sizes in bits of the row codings (a run row and a sparse row grow per entry).
constexpr int kRunRowBaseBits = 6;     // mode, end flag, fill value
constexpr int kRunEntryBits = 9;       // flag, length, kind
constexpr int kSparseRowBaseBits = 3;  // mode, end flag
constexpr int kSparseEntryBits = 9;    // flag, kind, column
constexpr int kTwoValueRowBits = 36;
constexpr int kFourValueRowBits = 71;
constexpr int kRawRowBits = 87;

// Slots actually held by the record: a count above 7 can only come from a damaged record and must
// not lead the slot loops outside the arrays.
int SlotsInUse(const LevelRecord& record) {
  return record.groupCount < kMaxGroupSprites ? record.groupCount : kMaxGroupSprites;
}

bool OnGrid(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }

// Where a row lies, for the listener of what decoding evens out (none during a load).
struct RowPlace {
  DecodeEvents* events;
  int level;
  int row;
};

void DecodeRow(BitReader& stream, uint8_t* cells, const RowPlace& place) {
  switch (stream.ReadBits(kModeBits)) {
    case kRowModeRun: {
      int k = 0;
      uint8_t more = stream.ReadBit();
      while (more != 0) {
        int length = stream.ReadBits(kRunLengthBits);
        const uint8_t kind = stream.ReadBits(kKindBits);
        more = stream.ReadBit();
        // A stored length of 0 is a full row of 28; whatever of a run does not fit is dropped.
        if (length == 0) length = kColumns;
        if (place.events != nullptr && k + length > kColumns)
          place.events->RunPastRow(place.level, place.row, k, k + length - kColumns);
        for (; length > 0 && k < kColumns; --length) cells[k++] = kind;
      }
      // The fill value is always present, even when the runs already filled the row.
      const uint8_t fill = stream.ReadBits(kKindBits);
      for (; k < kColumns; ++k) cells[k] = fill;
      break;
    }
    case kRowModeTwoValue: {
      uint8_t table[2];
      table[0] = stream.ReadBits(kKindBits);
      table[1] = stream.ReadBits(kKindBits);
      for (int x = 0; x < kColumns; ++x) cells[x] = table[stream.ReadBit()];
      break;
    }
    case kRowModeSparse: {
      std::memset(cells, 0, kColumns);
      uint32_t named = 0;  // the columns entries have named so far, one bit each
      while (stream.ReadBit() != 0) {
        const uint8_t kind = stream.ReadBits(kKindBits);
        const uint8_t column = stream.ReadBits(kColumnBits);
        // Columns 28 to 31 fit the field but not the grid; a later entry for a column wins.
        if (column < kColumns) cells[column] = kind;
        if (place.events == nullptr) continue;
        if (column >= kColumns)
          place.events->SparseColumnOffGrid(place.level, place.row, column);
        else if ((named >> column & 1u) != 0)
          place.events->SparseColumnRepeated(place.level, place.row, column);
        named |= 1u << column;
      }
      break;
    }
    default: {  // kRowModeWide
      if (stream.ReadBit() == kWideRaw) {
        for (int x = 0; x < kColumns; ++x) cells[x] = stream.ReadBits(kKindBits);
      } else {
        uint8_t table[4];
        for (uint8_t& entry : table) entry = stream.ReadBits(kKindBits);
        for (int x = 0; x < kColumns; ++x) cells[x] = table[stream.ReadBits(kTableIndexBits)];
      }
      break;
    }
  }
}

// Reads one sprite's position, limited to the grid, into *x and *y.
void ReadPosition(BitReader& stream, uint8_t* x, uint8_t* y, DecodeEvents* events, int level, int slot) {
  const uint8_t storedX = stream.ReadBits(kCoordinateBits);
  const uint8_t storedY = stream.ReadBits(kCoordinateBits);
  *x = storedX > kColumns - 1 ? uint8_t{kColumns - 1} : storedX;
  *y = storedY > kRows - 1 ? uint8_t{kRows - 1} : storedY;
  if (events != nullptr && (*x != storedX || *y != storedY)) events->SpriteOffGrid(level, slot, storedX, storedY);
}

void DecodeSprites(BitReader& stream, LevelRecord& record, DecodeEvents* events, int level) {
  const uint8_t count = stream.ReadBits(kGroupCountBits);
  record.groupCount = count == 0 ? uint8_t{1} : count;  // a stored 0 means one group sprite
  if (count == 0 && events != nullptr) events->GroupCountZero(level);
  for (int s = 0; s < record.groupCount; ++s)
    ReadPosition(stream, &record.groupX[s], &record.groupY[s], events, level, s);
  ReadPosition(stream, &record.singleX, &record.singleY, events, level, -1);
}

// Cells of kinds 0 to 7 index the code table; the mask only keeps a damaged record inside it.
uint8_t CodeIndex(uint8_t kind) { return static_cast<uint8_t>(kind & (kTileKinds - 1)); }

void EncodeRow(BitStream& stream, int result, const uint8_t* cells, const uint8_t values[4]) {
  uint8_t codes[kTileKinds] = {};
  switch (result) {
    case kChooseRun: {
      stream.WriteBits(kRowModeRun, kModeBits);
      int start = 0;
      for (int j = 1; j < kColumns; ++j) {
        if (cells[j] == cells[start]) continue;
        stream.WriteBit(1);
        stream.WriteBits(static_cast<uint8_t>(j - start), kRunLengthBits);
        stream.WriteBits(cells[start], kKindBits);
        start = j;
      }
      // The last run is always written as the fill value, so no run length is ever 0.
      stream.WriteBit(0);
      stream.WriteBits(cells[start], kKindBits);
      break;
    }
    case kChooseTwoValue:
      codes[CodeIndex(values[1])] = 1;
      stream.WriteBits(kRowModeTwoValue, kModeBits);
      stream.WriteBits(values[0], kKindBits);
      stream.WriteBits(values[1], kKindBits);
      for (int x = 0; x < kColumns; ++x) stream.WriteBit(codes[CodeIndex(cells[x])]);
      break;
    case kChooseSparse:
      stream.WriteBits(kRowModeSparse, kModeBits);
      for (int x = 0; x < kColumns; ++x) {
        if (cells[x] == 0) continue;
        stream.WriteBit(1);
        stream.WriteBits(cells[x], kKindBits);
        stream.WriteBits(static_cast<uint8_t>(x), kColumnBits);
      }
      stream.WriteBit(0);
      break;
    case kChooseFourValue:
      // Later entries win when a kind repeats: entry 3 may be left over from an earlier row and
      // equal one of entries 0 to 2, and its cells must still decode to their own kind.
      codes[CodeIndex(values[1])] = 1;
      codes[CodeIndex(values[2])] = 2;
      codes[CodeIndex(values[3])] = 3;
      stream.WriteBits(kRowModeWide, kModeBits);
      stream.WriteBit(kWideFourValue);
      for (int i = 0; i < 4; ++i) stream.WriteBits(values[i], kKindBits);
      for (int x = 0; x < kColumns; ++x) stream.WriteBits(codes[CodeIndex(cells[x])], kTableIndexBits);
      break;
    default:  // kChooseRaw
      stream.WriteBits(kRowModeWide, kModeBits);
      stream.WriteBit(kWideRaw);
      for (int x = 0; x < kColumns; ++x) stream.WriteBits(cells[x], kKindBits);
      break;
  }
}

void EncodeSprites(BitStream& stream, const LevelRecord& record) {
  stream.WriteBits(record.groupCount, kGroupCountBits);
  for (int s = 0; s < SlotsInUse(record); ++s) {
    stream.WriteBits(record.groupX[s], kCoordinateBits);
    stream.WriteBits(record.groupY[s], kCoordinateBits);
  }
  stream.WriteBits(record.singleX, kCoordinateBits);
  stream.WriteBits(record.singleY, kCoordinateBits);
}

}  // namespace

void ResetLevelRecord(LevelRecord& record) {
  std::memset(&record, 0, sizeof record);
  record.groupCount = 1;
  record.singleY = 1;
}

void LevelSet::Reset() {
  for (LevelRecord& record : records) ResetLevelRecord(record);
}

uint8_t* LevelSet::Record(int index) { return reinterpret_cast<uint8_t*>(&records[index]); }

const uint8_t* LevelSet::Record(int index) const {
  return reinterpret_cast<const uint8_t*>(&records[index]);
}

uint8_t LevelSet::GetCell(int level, int x, int y) const {
  if (level < 0 || level >= kLevelCount || !OnGrid(x, y)) return 0;
  const LevelRecord& record = records[level];
  // The single sprite shows before group sprites, and both before the tile hidden under them.
  if (record.singleX == x && record.singleY == y) return kKindSingleSprite;
  for (int i = 0; i < SlotsInUse(record); ++i)
    if (record.groupX[i] == x && record.groupY[i] == y) return kKindGroupSprite;
  return record.cells[y][x];
}

int LevelSet::RemoveGroupSprite(int level, int i) {
  LevelRecord& record = records[level];
  if (i < 0 || i >= SlotsInUse(record)) return 0;
  if (record.groupCount == 1) return 1;  // a level always keeps one group sprite
  record.groupCount = static_cast<uint8_t>(SlotsInUse(record) - 1);
  // The last slot in use moves into the gap; the slot it leaves keeps its old bytes.
  record.groupX[i] = record.groupX[record.groupCount];
  record.groupY[i] = record.groupY[record.groupCount];
  return 0;
}

void LevelSet::SetCell(int level, int x, int y, int kind, int* oldX, int* oldY) {
  if (kind < 0 || kind >= kCellKinds) return;
  if (level < 0 || level >= kLevelCount || !OnGrid(x, y)) return;
  LevelRecord& record = records[level];

  int slot = -1;
  for (int i = 0; i < SlotsInUse(record); ++i) {
    if (record.groupX[i] == x && record.groupY[i] == y) {
      slot = i;
      break;
    }
  }

  if (kind == kKindSingleSprite) {
    if (slot >= 0 && RemoveGroupSprite(level, slot) != 0) {
      // The only group sprite cannot go: it trades places with the single sprite.
      record.groupX[slot] = record.singleX;
      record.groupY[slot] = record.singleY;
    }
    *oldX = record.singleX;
    *oldY = record.singleY;
    record.singleX = static_cast<uint8_t>(x);
    record.singleY = static_cast<uint8_t>(y);
    return;
  }

  if (kind == kKindGroupSprite) {
    if (slot >= 0 || (record.singleX == x && record.singleY == y)) return;
    if (record.groupCount >= kMaxGroupSprites) {
      // All seven slots are taken: the sprite in the last slot gives way to the new one.
      const int last = kMaxGroupSprites - 1;
      *oldX = record.groupX[last];
      *oldY = record.groupY[last];
      record.groupCount = kMaxGroupSprites;
      RemoveGroupSprite(level, last);
    }
    record.groupX[record.groupCount] = static_cast<uint8_t>(x);
    record.groupY[record.groupCount] = static_cast<uint8_t>(y);
    ++record.groupCount;
    return;
  }

  // A tile kind: it removes a group sprite standing there (unless it is the last one) and always
  // lands in the cell, under any sprite that stays.
  if (slot >= 0) RemoveGroupSprite(level, slot);
  record.cells[y][x] = static_cast<uint8_t>(kind);
}

void LevelSet::Decode(const uint8_t* data, int32_t length) {
  MemorySource source(data, length < 0 ? 0 : static_cast<std::size_t>(length));
  Decode(source);
}

void LevelSet::Decode(ByteSource& source, DecodeEvents* events) {
  Reset();
  BitReader stream(source);
  for (int level = 0; level < kLevelCount; ++level) {
    LevelRecord& record = records[level];
    for (int row = 0; row < kRows; ++row) DecodeRow(stream, record.cells[row], RowPlace{events, level, row});
    DecodeSprites(stream, record, events, level);
    if (events != nullptr) events->LevelEnd(level, stream.BitsRead());
  }
}

void LevelSet::MaskSprites(int level, int row, int fill) {
  LevelRecord& record = records[level];
  uint8_t* cells = record.cells[row];
  // One sprite at a time, group slots first and the single sprite last: a sprite next to another
  // sprite copies that cell as it stands at this moment, overwritten or not.
  auto mask = [&](int x) {
    if (x >= kColumns) return;  // only a damaged record holds such a column
    if (fill == 0)
      cells[x] = 0;
    else
      cells[x] = x == 0 ? cells[1] : cells[x - 1];
  };
  for (int s = 0; s < SlotsInUse(record); ++s)
    if (record.groupY[s] == row) mask(record.groupX[s]);
  if (record.singleY == row) mask(record.singleX);
}

int LevelSet::ChooseRowMode(int level, int row, uint8_t values[4]) {
  const uint8_t* cells = records[level].cells[row];
  MaskSprites(level, row, 1);

  // Distinct kinds in order of first appearance; entries past the ones this row reaches keep
  // whatever an earlier row of the same encoding left there.
  values[0] = cells[0];
  int distinct = 1;
  for (int j = 1; j < kColumns; ++j) {
    bool known = false;
    for (int i = 0; i < distinct; ++i) known = known || values[i] == cells[j];
    if (known) continue;
    if (++distinct == 5) break;
    values[distinct - 1] = cells[j];
  }

  int result = kChooseRaw;
  int cost = kRawRowBits;
  if (distinct <= 2) {
    result = kChooseTwoValue;
    cost = kTwoValueRowBits;
  } else if (distinct <= 4) {
    result = kChooseFourValue;
    cost = kFourValueRowBits;
  }

  int runCost = kRunRowBaseBits;
  for (int j = 1; j < kColumns; ++j)
    if (cells[j] != cells[j - 1]) runCost += kRunEntryBits;
  if (runCost < cost) {  // strictly: at 87 bits the raw row wins over the run row
    result = kChooseRun;
    cost = runCost;
  }

  // The sparse row is rated with the sprite cells at 0, and keeps them at 0 if it wins.
  MaskSprites(level, row, 0);
  int sparseCost = kSparseRowBaseBits;
  for (int j = 0; j < kColumns; ++j)
    if (cells[j] != 0) sparseCost += kSparseEntryBits;
  if (sparseCost <= cost) result = kChooseSparse;

  // The final fill reads neighbours that the zeroing has just cleared when they belong to a
  // sprite handled later in the order, so the hidden tiles after a call can differ from those
  // before it, and the next encoding can choose differently.
  if (result == kChooseRun || result == kChooseTwoValue || result == kChooseFourValue)
    MaskSprites(level, row, 1);
  return result;
}

int32_t LevelSet::Encode(uint8_t* buffer, int32_t length, int32_t* levelEnds) {
  BitStream stream(buffer, length < 0 ? 0 : length);
  // One table for the whole call: a row that finds fewer than four kinds leaves the later
  // entries as an earlier row set them, and a four-value row writes them as they are.
  uint8_t values[4] = {0, 0, 0, 0};
  for (int level = 0; level < kLevelCount; ++level) {
    EncodeLevel(stream, level, values);
    if (levelEnds != nullptr) levelEnds[level] = stream.BitCount();
  }
  return stream.BitCount();
}

int32_t LevelSet::LevelBits(int level) {
  BitStream stream(nullptr, 0);
  uint8_t values[4] = {0, 0, 0, 0};
  EncodeLevel(stream, level, values);
  return stream.BitCount();
}

void LevelSet::EncodeLevel(BitStream& stream, int level, uint8_t values[4]) {
  for (int row = 0; row < kRows; ++row) {
    const int result = ChooseRowMode(level, row, values);
    EncodeRow(stream, result, records[level].cells[row], values);
  }
  EncodeSprites(stream, records[level]);
}
