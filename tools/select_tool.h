#pragma once

#include "tools/tool_context.h"
#include "tools/two_point_drag.h"

// The selection: a drag selects the rectangle from the cell pressed to the cell under the
// pointer (a click, and Space or Enter, the one cell). Esc keeps what is selected so far.
class SelectTool : public TwoPointDrag {
 public:
  explicit SelectTool(ToolContext& context_) : TwoPointDrag(false), context(context_) {}

 private:
  void Span(CellPoint from, CellPoint to) override;
  void Finish(CellPoint from, CellPoint to) override { Span(from, to); }

  ToolContext& context;
};
