/*
 * Keeps one span at a time, begun by the button or by keys, and lets only moves from the same
 * source stretch it.
 */
#include "tools/two_point_drag.h"

void TwoPointDrag::Press(CellPoint cell, const ToolInput&) {
  spanning = true;
  byKeys = false;
  anchor = cell;
  Span(anchor, cell);
}

void TwoPointDrag::Move(CellPoint cell, const ToolInput& input) {
  if (spanning && byKeys == input.fromKeys) Span(anchor, cell);
}

void TwoPointDrag::Release(CellPoint cell, const ToolInput&) {
  if (!spanning || byKeys) return;
  spanning = false;
  Finish(anchor, cell);
}

void TwoPointDrag::PressKey(CellPoint cell, const ToolInput& input) {
  if (!cornersByKeys) {
    MapTool::PressKey(cell, input);
  } else if (spanning && byKeys) {
    spanning = false;
    byKeys = false;
    Finish(anchor, cell);
  } else {
    Press(cell, input);
    // Set after Press, which clears it; otherwise a button release would finish the span.
    byKeys = true;
  }
}

void TwoPointDrag::Cancel() {
  if (!spanning) return;
  spanning = false;
  byKeys = false;
  Drop();
}
