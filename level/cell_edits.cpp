/*
 * Turns tool input into lists of cells to paint, and turns blocks and levels into text and back.
 * The tools only build a CellPaints list; ApplyPaints then sends such a list through
 * LevelSet::SetCell in order and compares the level before and after. Rectangles are cut to the
 * level before a loop indexes a grid with them, while lines and pastes test each cell. Both
 * parsers share ParseRows, which fills a block of its own, and they write the caller's result only
 * when no fault was found.
 */
#include "level/cell_edits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool OnLevel(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }

// a * b / c rounded to the nearest integer, halves away from zero; c > 0.
int RoundedRatio(int a, int b, int c) {
  const int product = a * b;
  // Integer division drops the fraction, so half of c is added first, with everything doubled to
  // keep that half whole. 1 * 3 / 2 gives (6 + 2) / 4 = 2; for -3 the sign is taken out before
  // dividing, which gives -2.
  return product >= 0 ? (2 * product + c) / (2 * c) : -((-2 * product + c) / (2 * c));
}

// The area to work in: `within`'s part on the level, else the whole level.
CellRect Area(const CellRect* within) { return within != nullptr ? within->OnLevel() : CellRect::Level(); }

// The cells of `area` whose flag is set, in row order.
CellPaints MarkedPaints(const bool (&marked)[kRows][kColumns], const CellRect& area, int kind) {
  CellPaints paints;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (marked[y][x]) paints.push_back({x, y, kind});
  return paints;
}

// How a character that is not a digit reads in a message: itself when printable, else its code.
std::string DescribeCharacter(char c) {
  // A plain char may be signed: byte 0xE9 would then be negative and print as FFFFFFE9.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char code[16];
  std::snprintf(code, sizeof code, "character 0x%02X", byte);
  return code;
}

std::string At(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

}  // namespace

CellRect CellRect::Spanning(CellPoint a, CellPoint b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  // Both corners belong to the rectangle, hence the + 1: (5, 2) and (3, 4) give x 3, y 2, width 3,
  // height 3.
  return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
}

CellRect CellRect::OnLevel() const {
  if (Empty()) return {};
  const int left = std::max(x, 0), top = std::max(y, 0);
  // right and bottom lie one past the last cell. With x = 26 and width 5, right is min(31, 28) =
  // 28, which leaves a width of 2.
  const int right = std::min(x + width, kColumns), bottom = std::min(y + height, kRows);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

CellPaints RectanglePaints(const CellRect& rect, int kind) {
  const CellRect area = rect.OnLevel();
  CellPaints paints;
  paints.reserve(static_cast<std::size_t>(std::max(area.width * area.height, 0)));
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) paints.push_back({x, y, kind});
  return paints;
}

CellPaints LinePaints(CellPoint from, CellPoint to, int kind) {
  // Drawn from the end that comes first in reading order, then turned round when needed: a line
  // covers the same cells whichever way it was dragged.
  const bool reversed = from.y > to.y || (from.y == to.y && from.x > to.x);
  // RoundedRatio takes halves away from zero, so the direction would decide the cell. From (0, 0)
  // to (2, 1) the middle cell is (1, 1); worked out from (2, 1) back to (0, 0) it would be (1, 0).
  if (reversed) std::swap(from, to);
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  CellPaints paints;
  for (int i = 0; i <= steps; ++i) {
    // A line of one cell has no steps, and RoundedRatio must not divide by 0.
    const int x = steps == 0 ? from.x : from.x + RoundedRatio(i, dx, steps);
    const int y = steps == 0 ? from.y : from.y + RoundedRatio(i, dy, steps);
    // Cells are dropped only after the whole path is worked out, so the part on the level keeps
    // the same cells as the full line.
    if (OnLevel(x, y)) paints.push_back({x, y, kind});
  }
  if (reversed) std::reverse(paints.begin(), paints.end());
  return paints;
}

CellPaints FloodFillPaints(const LevelGrid& shown, CellPoint start, int kind, const CellRect* within) {
  const CellRect area = Area(within);
  // This also keeps the read of shown below within the grid, since area never reaches past the
  // level.
  if (!area.Contains(start)) return {};
  const uint8_t target = shown[start.y][start.x];
  if (target == kind) return {};
  bool marked[kRows][kColumns] = {};
  // The cells still to be looked at are held in a stack here, not in recursive calls, so a large
  // area cannot exhaust the call stack.
  std::vector<CellPoint> pending{start};
  marked[start.y][start.x] = true;
  while (!pending.empty()) {
    const CellPoint cell = pending.back();
    pending.pop_back();
    const CellPoint neighbours[] = {{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}};
    for (const CellPoint next : neighbours) {
      // Contains has to come first: a neighbour may have x = -1 or y = kRows, which must not index
      // the arrays.
      if (!area.Contains(next) || marked[next.y][next.x] || shown[next.y][next.x] != target) continue;
      // Marked when pushed, not when popped, so a cell reached from several sides enters pending
      // once.
      marked[next.y][next.x] = true;
      pending.push_back(next);
    }
  }
  // The stack visits cells in no useful order; collecting them from the flags gives row order.
  return MarkedPaints(marked, area, kind);
}

CellPaints ReplacePaints(const LevelGrid& shown, int from, int to, const CellRect* within) {
  if (from == to) return {};
  const CellRect area = Area(within);
  bool marked[kRows][kColumns] = {};
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) marked[y][x] = shown[y][x] == from;
  return MarkedPaints(marked, area, to);
}

void CellBlock::FlipHorizontally() {
  for (int y = 0; y < height; ++y) {
    const auto row = kinds.begin() + static_cast<std::ptrdiff_t>(y * width);
    // The end of one row is the start of the next, so each reversal stays within its own row.
    std::reverse(row, row + width);
  }
}

void CellBlock::FlipVertically() {
  // The rows are swapped from the outside in. With height 3, rows 0 and 2 change places and row 1
  // stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(kinds.begin() + static_cast<std::ptrdiff_t>(top * width),
                     kinds.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                     kinds.begin() + static_cast<std::ptrdiff_t>(bottom * width));
  }
}

CellBlock CopyBlock(const LevelGrid& shown, const CellRect& rect) {
  // The block takes the size of the cut rectangle, not of rect: one at x = 26 with width 4 gives a
  // block 2 wide.
  const CellRect area = rect.OnLevel();
  CellBlock block;
  if (area.Empty()) return block;
  block.width = area.width;
  block.height = area.height;
  block.kinds.reserve(static_cast<std::size_t>(area.width * area.height));
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) block.kinds.push_back(shown[y][x]);
  return block;
}

CellPaints PastePaints(const CellBlock& block, CellPoint topLeft) {
  CellPaints paints;
  for (int y = 0; y < block.height; ++y) {
    for (int x = 0; x < block.width; ++x) {
      const int cellX = topLeft.x + x, cellY = topLeft.y + y;
      // The block is read with its own x and y, so the cells that remain keep their places: with
      // topLeft.x = -1, block column 1 lands in level column 0.
      if (OnLevel(cellX, cellY)) paints.push_back({cellX, cellY, block.At(x, y)});
    }
  }
  return paints;
}

std::string BlockText(const CellBlock& block) {
  std::string text;
  if (block.Empty()) return text;
  // The extra column is for each row's line end.
  text.reserve(static_cast<std::size_t>((block.width + 1) * block.height));
  for (int y = 0; y < block.height; ++y) {
    for (int x = 0; x < block.width; ++x) text += static_cast<char>('0' + block.At(x, y));
    text += '\n';
  }
  return text;
}

namespace {

std::string Cells(int count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

// ParseBlockText from `pos` on, where the text's line `firstLine` starts.
std::string ParseRows(const std::string& text, std::size_t pos, int firstLine, int maxWidth, int maxHeight,
                      CellBlock* block) {
  // Filled here and moved into *block at the very end, so a fault in a later row leaves the
  // caller's block as it was.
  CellBlock read;
  int rows = 0;
  while (pos < text.size()) {
    const int line = firstLine + rows++;
    std::size_t end = text.find('\n', pos);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    // The '\r' is taken off only when a '\n' follows. In "12\r\n" end goes from 3 to 2; a '\r'
    // that ends the text stays in the row and is reported as a character.
    if (end > pos && text[end - 1] == '\r' && end < text.size()) --end;  // "\r\n"
    const int cells = static_cast<int>(end - pos);
    if (cells == 0) return At(line, 1) + "the line is empty";
    if (rows > maxHeight) return At(line, 1) + "more than " + std::to_string(maxHeight) + " lines";
    for (int column = 1; column <= cells; ++column) {
      const char c = text[pos + static_cast<std::size_t>(column) - 1];
      // Text handed on as a C string (a clipboard, a shell) would end here unseen.
      if (c == '\0') return At(line, column) + "the text is cut short by a NUL byte";
      if (c < '0' || c > '9') return At(line, column) + DescribeCharacter(c) + " is not a cell kind (0 to 9)";
      // Tested after the character itself, so the leftmost fault is the one named: a letter in
      // column 3 comes before a line that is too long.
      if (column > maxWidth) return At(line, column) + "more than " + Cells(maxWidth) + " in a line";
    }
    // The first row sets the width for the rest. With 5 cells there, a row of 3 is faulted at
    // column 4 and a row of 7 at column 6.
    if (rows == 1) {
      read.width = cells;
    } else if (cells != read.width) {
      // The column of the first cell missing, or of the first one too many.
      return At(line, std::min(cells, read.width) + 1) + "the line has " + Cells(cells) + "; line " +
             std::to_string(firstLine) + " has " + std::to_string(read.width);
    }
    for (std::size_t i = pos; i < end; ++i) read.kinds.push_back(static_cast<uint8_t>(text[i] - '0'));
    pos = next;
  }
  // Reached with an empty text, or with a heading and nothing after it.
  if (rows == 0) return "the text holds no cells";
  read.height = rows;
  *block = std::move(read);
  return "";
}

// Counting '\r' as blank lets "\r\n" line ends pass after a heading's number and on blank lines at
// the end.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The length of the "Level N" line `mirk dump` puts before a level (blanks may follow the
// number), with its line end, when the text from `pos` starts with one; else 0.
std::size_t DumpHeadingLength(const std::string& text, std::size_t pos) {
  static const std::string kHeading = "Level ";
  if (text.compare(pos, kHeading.size(), kHeading) != 0) return 0;
  const std::size_t start = pos;
  pos += kHeading.size();
  const std::size_t digits = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  if (pos == digits) return 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  // The line end is required and counted: "Level 12 \n" gives 10. Without it the result is 0, and
  // ParseRows then reports the 'L'.
  return pos < text.size() && text[pos] == '\n' ? pos + 1 - start : 0;
}

// Where the text's cells end: blank lines at its end (as an editor leaves them) are dropped, and
// the line end of the last line of cells is kept.
std::size_t EndOfCells(const std::string& text, std::size_t start) {
  std::size_t end = text.size();
  // end walks back over the line ends while cut stays just behind the last one kept. For "12\n \n"
  // cut goes 5, then 3, and the text that remains is "12\n".
  std::size_t cut = end;
  while (end > start) {
    const std::size_t lineEnd = text.rfind('\n', end - 1);
    if (lineEnd == std::string::npos || lineEnd < start) break;
    for (std::size_t i = lineEnd + 1; i < end; ++i)
      if (!IsBlank(text[i])) return cut;
    cut = lineEnd + 1;
    end = lineEnd;
  }
  return cut;
}

}  // namespace

std::string ParseBlockText(const std::string& text, int maxWidth, int maxHeight, CellBlock* block) {
  const std::size_t heading = DumpHeadingLength(text, 0);
  return ParseRows(text, heading, heading > 0 ? 2 : 1, maxWidth, maxHeight, block);
}

std::string ParseLevelText(const std::string& text, LevelGrid* grid) {
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t start = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
  CellBlock block;
  const std::size_t heading = DumpHeadingLength(text, start);
  const int firstLine = heading > 0 ? 2 : 1;
  // Only the tail is cut off, so offsets from the start of the text, byte order mark included,
  // still hold.
  std::string fault =
      ParseRows(text.substr(0, EndOfCells(text, start)), start + heading, firstLine, kColumns, kRows, &block);
  if (!fault.empty()) return fault;
  // ParseRows has already refused longer lines and surplus rows, so what fails here is too small:
  // lines of 20 cells are faulted at column 21.
  if (block.width != kColumns) {
    return At(firstLine, std::min(block.width, kColumns) + 1) + "the line has " + Cells(block.width) +
           "; a level has " + std::to_string(kColumns);
  }
  if (block.height != kRows) {
    return "the text has " + std::to_string(block.height) + (block.height == 1 ? " line" : " lines") +
           " of cells; a level has " + std::to_string(kRows);
  }
  LevelGrid read;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) read[y][x] = block.At(x, y);
  const GridFault gridFault = FindGridFault(read);
  if (!gridFault.text.empty()) {
    return gridFault.x >= 0 ? At(firstLine + gridFault.y, gridFault.x + 1) + gridFault.text : gridFault.text;
  }
  *grid = read;
  return "";
}

PaintOutcome ApplyPaints(LevelSet& levels, int level, const CellPaints& paints) {
  PaintOutcome outcome;
  if (level < 0 || level >= kLevelCount) return outcome;
  // A copy, not a reference: SetCell changes the level this is compared with at the end.
  const LevelRecord before = levels.Level(level);
  const LevelGrid shownBefore = ShownGrid(levels, level);
  for (const CellPaint& paint : paints) {
    // Set back for each paint, so a position reported for an earlier one is not taken for this
    // one's.
    int oldX = -1, oldY = -1;
    levels.SetCell(level, paint.x, paint.y, paint.kind, &oldX, &oldY);
    // A group sprite reports a position only when the one in the last slot gave way to it.
    if (paint.kind == kKindGroupSprite && oldX >= 0) outcome.groupSpriteGaveWay = true;
  }
  // Whole grids are compared instead of counting paints: a cell painted twice counts once, and one
  // painted and then restored does not count.
  const LevelGrid shownAfter = ShownGrid(levels, level);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) outcome.changedCells += shownBefore[y][x] != shownAfter[y][x];
  // Compares the record itself, so a change that does not show, such as in a tile under a sprite,
  // is noticed too.
  outcome.changed = std::memcmp(&before, &levels.Level(level), kLevelRecordSize) != 0;
  return outcome;
}

PaintOutcome ReplaceInLevel(LevelSet& levels, int level, int from, int to, const CellRect* within) {
  if (level < 0 || level >= kLevelCount) return {};
  // The list is complete before the first cell is painted, so what painting changes or uncovers is
  // not replaced in turn.
  const CellPaints paints = ReplacePaints(ShownGrid(levels, level), from, to, within);
  return paints.empty() ? PaintOutcome{} : ApplyPaints(levels, level, paints);
}
