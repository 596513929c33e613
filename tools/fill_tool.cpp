/*
 * Turns one press into one flood fill, passing null when nothing is selected.
 */
#include "tools/fill_tool.h"

void FillTool::Press(CellPoint cell, const ToolInput&) {
  const CellRect& selection = context.Selection();
  context.Apply(FloodFillPaints(context.Shown(), cell, context.Kind(), selection.Empty() ? nullptr : &selection),
                "Fill");
}
