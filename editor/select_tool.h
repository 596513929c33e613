#pragma once

#include "editor/map_tool.h"

class MirkMap;

// The selection (S): a drag selects the rectangle from the cell pressed to the cell under the
// pointer (a click, the one cell). The selection is the map view's; this tool only draws it.
class SelectTool : public MapTool {
 public:
  explicit SelectTool(MirkMap& map_) : map(map_) {}

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override { dragging = false; }  // the selection made so far stays
  void Leave() override {}
  bool Busy() const override { return dragging; }

 private:
  MirkMap& map;
  bool dragging = false;
  CellPoint anchor;
};
