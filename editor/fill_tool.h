#pragma once

#include "editor/map_tool.h"

class MirkMap;

// The fill (F): a click fills the 4-connected area of the kind shown under the pointer with the
// current kind, within the selection when there is one; one step "Fill".
class FillTool : public MapTool {
 public:
  explicit FillTool(MirkMap& map_) : map(map_) {}

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint, const ToolInput&) override {}
  void Release(CellPoint, const ToolInput&) override {}
  void Cancel() override {}
  bool Busy() const override { return false; }

 private:
  MirkMap& map;
};
