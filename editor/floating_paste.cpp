/*
 * Carries a block over the map as a preview and turns it into an edit only on a press. Start
 * registers the object with the tool box, and a press or a cancel ends in Finish, which hands the
 * map back.
 */
#include "editor/floating_paste.h"

#include "editor/map_view.h"
#include "editor/tool_box.h"

FloatingPaste::FloatingPaste(MirkMap& map_, ToolBox& tools_) : map(map_), tools(tools_) {}

void FloatingPaste::Start(const CellBlock& newBlock) {
  if (newBlock.Empty()) return;
  block = newBlock;
  // A second paste while one floats only swaps the block, without registering again.
  if (!floating) tools.Float(*this);  // cancels what the chosen tool had under way
  floating = true;
  const CellPoint pointer = map.PointerCell();
  // A negative coordinate means the pointer is off the map.
  ShowAt(pointer.x >= 0 && pointer.y >= 0 ? pointer : map.Cursor());
}

void FloatingPaste::ShowAt(CellPoint cell) {
  at = cell;
  const CellPaints paints = PastePaints(block, cell);
  if (paints.empty()) {
    // With nothing to paint here, the preview of the previous cell must not stay behind.
    map.ClearPreview();
  } else {
    map.ShowPreview(paints, CellRect{cell.x, cell.y, block.width, block.height});
  }
}

void FloatingPaste::Press(CellPoint cell, const ToolInput&) {
  if (!floating) return;
  map.Apply(PastePaints(block, cell), "Paste");
  Finish();
}

void FloatingPaste::Move(CellPoint cell, const ToolInput&) {
  if (floating) ShowAt(cell);
}

void FloatingPaste::Release(CellPoint, const ToolInput&) {}

void FloatingPaste::Cancel() {
  if (!floating) return;
  map.ClearPreview();
  Finish();
}

void FloatingPaste::Leave() {
  if (floating) map.ClearPreview();
}

bool FloatingPaste::Key(int keyCode, int modifiers) {
  if (!floating || modifiers != 0) return false;
  if (keyCode == 'X') {
    block.FlipHorizontally();
  } else if (keyCode == 'Y') {
    block.FlipVertically();
  } else {
    return false;
  }
  if (map.Preview() != nullptr) ShowAt(at);  // else it shows flipped when the pointer comes back
  return true;
}

void FloatingPaste::Finish() {
  floating = false;
  tools.StopFloating();
}
