/*
 * Turns a mouse drag into a selection on the map view: the press fixes one corner, and later moves
 * and the release span a new rectangle from it.
 */
#include "editor/select_tool.h"

#include "editor/map_view.h"

void SelectTool::Press(CellPoint cell, const ToolInput&) {
  dragging = true;
  anchor = cell;
  map.SetSelection(CellRect::Spanning(anchor, cell));
}

void SelectTool::Move(CellPoint cell, const ToolInput&) {
  if (dragging) map.SetSelection(CellRect::Spanning(anchor, cell));
}

void SelectTool::Release(CellPoint cell, const ToolInput&) {
  if (!dragging) return;
  dragging = false;
  map.SetSelection(CellRect::Spanning(anchor, cell));
}
