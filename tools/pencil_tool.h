#pragma once

#include "tools/map_tool.h"
#include "tools/tool_context.h"

// The pencil: paints the current kind into every cell of the straight path between two pointer
// positions, so that a fast drag leaves no holes. A press, drag and release is one step,
// "Paint"; an undo, redo or save in the middle of a drag ends that step and the rest of the drag
// is another. Shift+click (and Shift+Space or Shift+Enter at the keyboard cursor) paints a
// straight line from the last cell painted on the level shown; while Shift is held the line
// floats under the pointer before the click.
class PencilTool : public MapTool {
 public:
  explicit PencilTool(ToolContext& context_) : context(context_) {}

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  bool Busy() const override { return stroking || lineShown; }
  void ForgetLevels() override { painted = false; }

 private:
  bool HasLastPainted() const;
  CellPaints LineTo(CellPoint cell) const;
  void Paint(const CellPaints& paints);
  void EndStroke();
  void HideLine();

  ToolContext& context;
  bool stroking = false;
  CellPoint last;  // where the pointer was at the last press or move of the stroke
  bool painted = false;
  CellPoint lastPainted;
  int lastPaintedLevel = -1;
  bool lineShown = false;  // the Shift+click line floats
};
