/*
 * Previews a rectangle between the pressed cell and the pointer, and changes the map only on
 * release.
 */
#include "editor/rectangle_tool.h"

#include "editor/map_view.h"

CellPaints RectangleTool::PaintsTo(CellPoint cell) const {
  // The kind is read anew on each call, so the release paints with the kind current at that
  // moment.
  return RectanglePaints(CellRect::Spanning(anchor, cell), map.Tile());
}

void RectangleTool::Press(CellPoint cell, const ToolInput&) {
  dragging = true;
  anchor = cell;
  map.ShowPreview(PaintsTo(cell), CellRect::Spanning(anchor, cell));
}

void RectangleTool::Move(CellPoint cell, const ToolInput&) {
  if (dragging) map.ShowPreview(PaintsTo(cell), CellRect::Spanning(anchor, cell));
}

void RectangleTool::Release(CellPoint cell, const ToolInput&) {
  // A release after Cancel finds no drag and paints nothing.
  if (!dragging) return;
  dragging = false;
  map.Apply(PaintsTo(cell), "Rectangle");
}

void RectangleTool::Cancel() {
  if (!dragging) return;
  dragging = false;
  map.ClearPreview();
}
