#include "editor/pencil_tool.h"

#include "document/level_document.h"
#include "editor/map_view.h"

namespace {

const char kStepName[] = "Paint";

}  // namespace

bool PencilTool::HasLastPainted() const { return painted && lastPaintedLevel == map.Level(); }

CellPaints PencilTool::LineTo(CellPoint cell) const { return LinePaints(lastPainted, cell, map.Tile()); }

void PencilTool::Press(CellPoint cell, const ToolInput& input) {
  if (lineShown) {
    lineShown = false;
    map.ClearPreview();
  }
  map.Document().BeginStep(kStepName);
  stroking = true;
  last = cell;
  Paint(input.shift && HasLastPainted() ? LineTo(cell) : LinePaints(cell, cell, map.Tile()));
}

void PencilTool::Move(CellPoint cell, const ToolInput& input) {
  if (!stroking) {
    // Shift held over the level: the line a click would paint.
    if (input.shift && HasLastPainted() && !input.buttonHeld) {
      lineShown = true;
      map.ShowPreview(LineTo(cell));
    } else if (lineShown) {
      lineShown = false;
      map.ClearPreview();
    }
    return;
  }
  CellPaints paints = LinePaints(last, cell, map.Tile());
  // The cell the pointer came from was painted when it was entered.
  if (!paints.empty() && paints.front().x == last.x && paints.front().y == last.y) paints.erase(paints.begin());
  last = cell;
  Paint(paints);
}

void PencilTool::Release(CellPoint, const ToolInput&) { EndStroke(); }

void PencilTool::Cancel() {
  EndStroke();
  if (lineShown) {
    lineShown = false;
    map.ClearPreview();
  }
}

void PencilTool::Paint(const CellPaints& paints) {
  if (paints.empty()) return;
  // Undo, redo or a save in the middle of a drag ends its step; the rest of the drag is another.
  if (!map.Document().InStep()) map.Document().BeginStep(kStepName);
  map.Apply(paints, kStepName);
  painted = true;
  lastPainted = CellPoint{paints.back().x, paints.back().y};
  lastPaintedLevel = map.Level();
}

void PencilTool::EndStroke() {
  if (!stroking) return;
  stroking = false;
  map.Document().EndStep();  // the stroke is one step
}
