#pragma once

#include <string>

#include "tools/tool_context.h"
#include "tools/two_point_drag.h"

// The cells a shape between two cells paints with `kind`, in the order they are painted.
using ShapePaints = CellPaints (*)(CellPoint from, CellPoint to, int kind);

// A tool that paints a shape spanned by two cells (the rectangle, the line): the shape floats
// over the level as it would land, with its change in bits, while it is spanned; the release (or
// the second Space or Enter) paints it with the current kind as one step, `stepName`.
class ShapeTool : public TwoPointDrag {
 public:
  // `framed`: the span's rectangle is framed while the shape floats.
  ShapeTool(ToolContext& context, ShapePaints shape, std::string stepName, bool framed);

 private:
  void Span(CellPoint from, CellPoint to) override;
  void Finish(CellPoint from, CellPoint to) override;
  void Drop() override { context.ClearPreview(); }

  ToolContext& context;
  const ShapePaints shape;
  const std::string stepName;
  const bool framed;
};
