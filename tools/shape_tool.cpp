/*
 * Calls the same shape function for the floating preview and the final paint, reading the current
 * kind anew each time, so both follow one rule.
 */
#include "tools/shape_tool.h"

#include <utility>

ShapeTool::ShapeTool(ToolContext& context_, ShapePaints shape_, std::string stepName_, bool framed_)
    : TwoPointDrag(true), context(context_), shape(shape_), stepName(std::move(stepName_)), framed(framed_) {}

void ShapeTool::Span(CellPoint from, CellPoint to) {
  context.ShowPreview(shape(from, to, context.Kind()), framed ? CellRect::Spanning(from, to) : CellRect{});
}

void ShapeTool::Finish(CellPoint from, CellPoint to) { context.Apply(shape(from, to, context.Kind()), stepName); }
