/*
 * Holds a copied block over the level until a press lands it or a cancel drops it. Start runs
 * standIn, then ShowAt redraws the preview as the cell changes. Landing and dropping both end in
 * Finish, which hands control back through giveBack.
 */
#include "tools/floating_paste.h"

#include <utility>

FloatingPaste::FloatingPaste(ToolContext& context_, std::function<void()> standIn_, std::function<void()> giveBack_)
    : context(context_), standIn(std::move(standIn_)), giveBack(std::move(giveBack_)) {}

// A second Start while floating swaps the block without running standIn again.
void FloatingPaste::Start(const CellBlock& newBlock) {
  if (newBlock.Empty()) return;
  block = newBlock;
  if (!floating) standIn();  // cancels what the chosen tool had under way
  floating = true;
  const CellPoint pointer = context.PointerCell();
  // Once the pointer has left, its cell is (-1, -1) and the keyboard cursor is used.
  ShowAt(pointer.x >= 0 && pointer.y >= 0 ? pointer : context.Cursor());
}

void FloatingPaste::ShowAt(CellPoint cell) {
  at = cell;
  const CellPaints paints = PastePaints(block, cell);
  if (paints.empty()) {
    context.ClearPreview();
  } else {
    context.ShowPreview(paints, CellRect{cell.x, cell.y, block.width, block.height});
  }
}

void FloatingPaste::Press(CellPoint cell, const ToolInput&) {
  if (!floating) return;
  context.Apply(PastePaints(block, cell), "Paste");
  Finish();
}

void FloatingPaste::Move(CellPoint cell, const ToolInput&) {
  if (floating) ShowAt(cell);
}

void FloatingPaste::Release(CellPoint, const ToolInput&) {}

void FloatingPaste::Cancel() {
  if (!floating) return;
  context.ClearPreview();
  Finish();
}

void FloatingPaste::Leave() {
  if (floating) context.ClearPreview();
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
  if (context.PreviewShown()) ShowAt(at);  // else it shows flipped when the pointer comes back
  return true;
}

// floating drops first, so giveBack already runs with the chosen tool in charge again.
void FloatingPaste::Finish() {
  floating = false;
  giveBack();
}
