#include "tests/support/row_codings.h"

#include "level/bit_reader.h"

std::vector<RowCoding> ReadRowCodings(const std::vector<uint8_t>& stream) {
  std::vector<RowCoding> rows;
  MemorySource source(stream.data(), stream.size());
  BitReader in(source);
  for (int l = 0; l < kLevelCount; ++l) {
    for (int y = 0; y < kRows; ++y) {
      RowCoding row;
      switch (in.ReadBits(2)) {
        case 0:  // runs: (continue, length, kind)..., then the fill kind
          while (in.ReadBit()) {
            in.ReadBits(5);
            in.ReadBits(3);
          }
          in.ReadBits(3);
          break;
        case 1:  // two-value row: the table, then one bit a cell
          row.entries = 2;
          for (int i = 0; i < 2; ++i) row.table[i] = in.ReadBits(3);
          for (int x = 0; x < kColumns; ++x) in.ReadBit();
          break;
        case 2:  // sparse row: (continue, kind, column)...
          while (in.ReadBit()) {
            in.ReadBits(3);
            in.ReadBits(5);
          }
          break;
        default:
          if (in.ReadBit()) {  // raw row: three bits a cell
            for (int x = 0; x < kColumns; ++x) in.ReadBits(3);
          } else {  // four-value row: the table, then two bits a cell
            row.entries = 4;
            for (int i = 0; i < 4; ++i) row.table[i] = in.ReadBits(3);
            for (int x = 0; x < kColumns; ++x) in.ReadBits(2);
          }
      }
      rows.push_back(row);
    }
    // The sprite section: a group count (0 reads as 1), the group positions, the single sprite.
    int count = in.ReadBits(3);
    if (count == 0) count = 1;
    for (int i = 0; i < 2 * count + 2; ++i) in.ReadBits(5);
  }
  return rows;
}

bool IsSpriteCell(const LevelRecord& level, int x, int y) {
  if (level.singleX == x && level.singleY == y) return true;
  for (int s = 0; s < level.groupCount && s < kMaxGroupSprites; ++s)
    if (level.groupX[s] == x && level.groupY[s] == y) return true;
  return false;
}

uint8_t KindAfterRoundTrip(const LevelRecord& written, const RowCoding& row, int x, int y) {
  const uint8_t kind = written.cells[y][x];
  if (row.entries == 0 || !IsSpriteCell(written, x, y)) return kind;
  for (int i = 0; i < row.entries; ++i)
    if (row.table[i] == kind) return kind;
  return row.table[0];
}
