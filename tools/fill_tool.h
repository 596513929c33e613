#pragma once

#include "tools/map_tool.h"
#include "tools/tool_context.h"

// The fill: a click fills the 4-connected area of the kind shown under the pointer with the
// current kind, within the selection when there is one; one step "Fill".
class FillTool : public MapTool {
 public:
  explicit FillTool(ToolContext& context_) : context(context_) {}

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint, const ToolInput&) override {}
  void Release(CellPoint, const ToolInput&) override {}
  void Cancel() override {}
  bool Busy() const override { return false; }

 private:
  ToolContext& context;
};
