/*
 * Computes the whole fill at the press and applies it at once, so no state outlives the click.
 */
#include "editor/fill_tool.h"

#include "document/level_document.h"
#include "editor/map_view.h"
#include "level/level_grid.h"

void FillTool::Press(CellPoint cell, const ToolInput&) {
  const LevelGrid shown = ShownGrid(map.Document().Levels(), map.Level());
  const CellRect* within = map.HasSelection() ? &map.Selection() : nullptr;
  map.Apply(FloodFillPaints(shown, cell, map.Tile(), within), "Fill");
}
