#pragma once

#include <string>

#include "level/cell_edits.h"
#include "level/level_grid.h"

// What a tool may ask of the view it works on, and all it may do there: read the level shown and
// the current kind, paint a list of cells as one named step (or within the stroke's step), float
// a list of cells over the level as it would land, and mark a selection. The editor's map view
// implements it; the unit tests implement it over a plain level set.
class ToolContext {
 public:
  virtual ~ToolContext() = default;

  // The level shown (0 to 49) and the kinds its cells show.
  virtual int Level() const = 0;
  virtual LevelGrid Shown() const = 0;
  // The kind the left button paints.
  virtual int Kind() const = 0;

  // Paints `paints` into the level shown as one step named `stepName`, or within the step under
  // way; drops any preview. When an eighth group sprite made one give way, the user is told once
  // the outermost step ends.
  virtual PaintOutcome Apply(const CellPaints& paints, const std::string& stepName) = 0;
  // A step spanning several Applies (a pencil stroke): steps nest, the outer one names it.
  virtual void BeginStep(const std::string& name) = 0;
  virtual void EndStep() = 0;
  virtual bool InStep() const = 0;

  // Floats `paints` over the level as they would land, with their change in bits; `outline`,
  // when not empty, is framed while they float. ClearPreview shows the level again.
  virtual void ShowPreview(const CellPaints& paints, const CellRect& outline = CellRect{}) = 0;
  virtual void ClearPreview() = 0;
  virtual bool PreviewShown() const = 0;

  // The selection, empty when there is none.
  virtual const CellRect& Selection() const = 0;
  virtual void SetSelection(const CellRect& rect) = 0;

  // The cell under the pointer ({-1, -1} when it is off the view) and the keyboard cell cursor.
  virtual CellPoint PointerCell() const = 0;
  virtual CellPoint Cursor() const = 0;
};
