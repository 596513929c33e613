#pragma once

#include "editor/map_tool.h"

class MirkMap;

// The rectangle (R): a drag spans a rectangle from the cell pressed to the cell under the
// pointer, floating over the level as it would land; the release fills it with the current
// kind, one step "Rectangle".
class RectangleTool : public MapTool {
 public:
  explicit RectangleTool(MirkMap& map_) : map(map_) {}

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  void Leave() override {}  // a drag holds the mouse; without one there is nothing to drop
  bool Busy() const override { return dragging; }

 private:
  CellPaints PaintsTo(CellPoint cell) const;

  MirkMap& map;
  bool dragging = false;
  CellPoint anchor;
};
