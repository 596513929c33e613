#include "tools/pencil_tool.h"

namespace {

const char kStepName[] = "Paint";

}  // namespace

bool PencilTool::HasLastPainted() const { return painted && lastPaintedLevel == context.Level(); }

CellPaints PencilTool::LineTo(CellPoint cell) const { return LinePaints(lastPainted, cell, context.Kind()); }

void PencilTool::Press(CellPoint cell, const ToolInput& input) {
  HideLine();
  context.BeginStep(kStepName);
  stroking = true;
  last = cell;
  Paint(input.shift && HasLastPainted() ? LineTo(cell) : LinePaints(cell, cell, context.Kind()));
}

void PencilTool::Move(CellPoint cell, const ToolInput& input) {
  if (!stroking) {
    // Shift held over the level: the line a click would paint.
    if (input.shift && HasLastPainted() && !input.buttonHeld) {
      lineShown = true;
      context.ShowPreview(LineTo(cell));
    } else {
      HideLine();
    }
    return;
  }
  CellPaints paints = LinePaints(last, cell, context.Kind());
  // The cell the pointer came from was painted when it was entered.
  if (!paints.empty() && paints.front().x == last.x && paints.front().y == last.y) paints.erase(paints.begin());
  last = cell;
  Paint(paints);
}

void PencilTool::Release(CellPoint, const ToolInput&) { EndStroke(); }

void PencilTool::Cancel() {
  EndStroke();
  HideLine();
}

void PencilTool::HideLine() {
  if (!lineShown) return;
  lineShown = false;
  context.ClearPreview();
}

void PencilTool::Paint(const CellPaints& paints) {
  if (paints.empty()) return;
  // Undo, redo or a save in the middle of a drag ends its step; the rest of the drag is another.
  if (!context.InStep()) context.BeginStep(kStepName);
  context.Apply(paints, kStepName);
  painted = true;
  lastPainted = CellPoint{paints.back().x, paints.back().y};
  lastPaintedLevel = context.Level();
}

void PencilTool::EndStroke() {
  if (!stroking) return;
  stroking = false;
  context.EndStep();  // the stroke is one step
}
