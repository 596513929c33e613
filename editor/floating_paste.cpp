#include "editor/floating_paste.h"

#include <wx/gdicmn.h>
#include <wx/utils.h>

#include "editor/map_view.h"

FloatingPaste::FloatingPaste(MirkMap& map_) : map(map_) {}

void FloatingPaste::Start(const CellBlock& newBlock) {
  if (newBlock.Empty()) return;
  if (!floating) {
    MapTool* current = map.Tool();
    map.SetTool(this);  // cancels what the current tool had under way
    if (current != this) replaced = current;
  }
  block = newBlock;
  floating = true;
  const wxPoint pointer = map.ScreenToClient(wxGetMousePosition());
  const bool overMap = wxRect(map.GetClientSize()).Contains(pointer);
  ShowAt(overMap ? map.CellAt(pointer) : map.Cursor());
}

void FloatingPaste::ShowAt(CellPoint cell) {
  at = cell;
  const CellPaints paints = PastePaints(block, cell);
  if (paints.empty()) {
    map.ClearPreview();
  } else {
    map.ShowPreview(paints);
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
  switch (keyCode) {
    case 'X':
      block.FlipHorizontally();
      break;
    case 'Y':
      block.FlipVertically();
      break;
    default:
      return false;
  }
  if (map.Preview() != nullptr) ShowAt(at);
  return true;
}

void FloatingPaste::Finish() {
  floating = false;
  MapTool* back = replaced;
  replaced = nullptr;
  // A tool chosen meanwhile (which cancelled the paste) stays.
  map.CallAfter([this, back] {
    if (map.Tool() == this) map.SetTool(back);
  });
}
