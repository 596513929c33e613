#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include "document/cell_painting.h"
#include "level/cell_edits.h"
#include "level/level_grid.h"
#include "level/level_set.h"
#include "render/tile_pixels.h"
#include "tools/map_tool.h"
#include "tools/tool_context.h"

class LevelDocument;
class TileSheet;
class wxBitmap;
class wxDC;
class wxImage;
class wxMemoryDC;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;

// The map view: the shown level as 28 x 14 cells of 16 x 16 pixels, or of 32, 48 or 64 when
// zoomed (every pixel repeated). The left button works with the current tool (MapTool; the
// pencil paints the current kind into every cell a click or drag passes), which works on the
// view through ToolContext; the right button picks
// the kind shown in a cell with every tool. The whole level is drawn into a back buffer when
// chosen; paints copy from it and an edit redraws only the cells that changed. Over the level
// the view draws the grid's lines (on request), the selection (a frame), the keyboard cell cursor
// (a frame, once the keys have moved it) and a preview: the cells a tool would paint, drawn as
// they would land. Sprites can be drawn seen through, over the tile a save would leave under them.
class MirkMap : public wxWindow, public ToolContext {
 public:
  static constexpr int kCellSize = kBlockSize;
  static constexpr int kClientWidth = kColumns * kCellSize, kClientHeight = kRows * kCellSize;  // 448 x 224 at 1x
  static constexpr int kMinZoom = 1, kMaxZoom = 4;

  // Shows and paints the levels of `document`, drawn with `tiles`.
  MirkMap(wxWindow* parent, wxWindowID id, const wxSize& size, LevelDocument& document,
          const TileSheet& tiles);
  ~MirkMap() override;

  void SetLevel(int32_t index);
  void SetTile(int32_t kind) { tile = kind; }
  // Redraws cell (x, y) of the back buffer from the level and invalidates its square.
  void DrawCell(int32_t x, int32_t y);

  // The cell under window position `position`, dividing by the cell's size at the zoom shown and
  // truncating toward zero (-15 to -1 still fall into cell 0 at 1x), and the window rectangle of
  // a cell. Every cell<->pixel conversion goes
  // through these two.
  CellPoint CellAt(const wxPoint& position) const;
  wxRect CellBounds(CellPoint cell) const;

  LevelDocument& Document() { return document; }
  int32_t Tile() const { return tile; }

  // --- What tools work with (ToolContext) ---
  int Level() const override { return level; }
  LevelGrid Shown() const override;
  int Kind() const override { return tile; }
  PaintOutcome Apply(const CellPaints& paints, const std::string& stepName) override;
  void BeginStep(const std::string& name) override;
  void EndStep() override;
  bool InStep() const override;
  void ShowPreview(const CellPaints& paints, const CellRect& outline = CellRect{}) override;
  void ClearPreview() override;
  bool PreviewShown() const override { return hasPreview; }
  const CellRect& Selection() const override { return selection; }
  void SetSelection(const CellRect& rect) override;
  CellPoint PointerCell() const override { return pointer; }
  CellPoint Cursor() const override { return cursor; }

  // The tool the left button works with (not owned; null: the button does nothing). The tool
  // given before is cancelled.
  void SetTool(MapTool* tool);
  MapTool* Tool() const { return tool; }
  // Cancels what the current tool has under way (a drag, a preview).
  void CancelTool();
  // Apply redraws what changed, and the status line says when a group sprite gave way (once
  // the outermost step ends, so that it outlasts the cell the status line names after an edit).
  // A preview is computed by the same painting code on a copy; the budget line shows its bits.
  // Its `outline` is the block or rectangle's extent, so it shows where it lies even where it
  // would change nothing.
  const CellRect& PreviewOutline() const { return previewOutline; }
  // The preview floating, or null.
  const PaintPreview* Preview() const { return hasPreview ? &preview : nullptr; }

  // The selection: a rectangle of cells on the level, empty when there is none.
  bool HasSelection() const { return !selection.Empty(); }
  void ClearSelection() { SetSelection(CellRect{}); }

  // The keyboard cell cursor: moved by arrows (Shift: the selection grows from where the
  // cursor was), shown from the first move until the next mouse press.
  bool CursorShown() const { return cursorShown; }
  void MoveCursor(int dx, int dy, bool growSelection);
  // Space or Enter (with Shift when `shift`): the current tool's PressKey at the cursor.
  void PressAtCursor(bool shift);

  // Told whenever the preview comes, changes or goes, and when an edit has news for the status
  // line.
  void SetPreviewListener(std::function<void()> listener) { previewChanged = std::move(listener); }
  void SetStatusListener(std::function<void(const std::string&)> listener) { status = std::move(listener); }
  // Told whenever the selection comes, changes or goes.
  void SetSelectionListener(std::function<void()> listener) { selectionChanged = std::move(listener); }
  // Told whenever the keyboard cell cursor moves.
  void SetCursorListener(std::function<void()> listener) { cursorMoved = std::move(listener); }

  // Draws the cells `zoom` (1 to 4) times as large; the window takes the new size.
  void SetZoom(int zoom);
  int Zoom() const { return zoom; }
  int CellSize() const { return zoom * kCellSize; }
  // Thin lines between the cells, each pixel black or white by turns, so that they show on every block.
  void ShowGrid(bool on);
  bool GridShown() const { return gridShown; }
  // Sprites drawn seen through over the tile that the next save leaves under them.
  void ShowHiddenTiles(bool on);
  bool HiddenTilesShown() const { return hiddenShown; }

  // Cells framed over the level, in `colour`: those `marks` gives for the level shown, asked at
  // every paint (null: none). A comparison's changed cells.
  void SetCellMarks(std::function<std::vector<CellPoint>(int level)> marks) { cellMarks = std::move(marks); }
  void SetCellMarkColour(const wxColour& colour) { markColour = colour; }
  std::vector<CellPoint> MarkedCells() const { return cellMarks ? cellMarks(level) : std::vector<CellPoint>(); }
  // For tests and screenshots: a copy of the back buffer, and whether a drag holds the mouse.
  wxImage BackBufferImage() const;
  bool IsDragging() const { return dragging != 0; }

 private:
  void StopDragging();
  void AbandonDrag();
  // Draws `kind` into cell (x, y) of the back buffer, and invalidates its square when `refresh`.
  void DrawKind(int x, int y, int kind, bool refresh);
  // Brings the back buffer to `kinds`, redrawing the cells that differ and those of `alsoRedraw`.
  void ShowKinds(const LevelGrid& kinds, const CellPaints& alsoRedraw);
  void RefreshFrame(const CellRect& rect);
  void SetPreviewOutline(const CellRect& outline);
  void DrawFrames(wxDC& dc) const;
  ToolInput InputOf(const wxMouseEvent& event) const;
  void MakeBackBuffer();
  void MakeGrid();
  void RedrawSprites();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // Tells the status line of a group sprite that gave way, once no step is under way.
  void SayNews();

  LevelDocument& document;
  const TileSheet& tiles;
  std::unique_ptr<wxMemoryDC> backDC;  // with backBitmap selected; every cell is drawn here
  std::unique_ptr<wxBitmap> backBitmap;
  LevelGrid drawn{};  // the kind each cell of the back buffer shows
  int32_t level = 0;
  int32_t tile = 0;
  int32_t dragging = 0;  // 1 while a left-button drag holds the mouse capture
  CellPoint pointer{-1, -1};  // the cell the pointer was last reported in
  MapTool* tool = nullptr;
  MapTool* cancelling = nullptr;  // the tool whose Cancel runs (it may choose another tool)
  CellPaints previewPaints;
  PaintPreview preview;
  bool hasPreview = false;
  bool gaveWayUntold = false;  // a group sprite gave way within the step under way
  CellRect previewOutline;  // its part on the level
  CellRect selection;
  CellPoint cursor;
  bool cursorShown = false;
  CellPoint selectionAnchor;  // where Shift+arrows grow the selection from
  bool anchored = false;      // the selection is the one Shift+arrows grew
  std::function<void()> previewChanged;
  std::function<void(const std::string&)> status;
  std::function<void()> selectionChanged;
  std::function<void()> cursorMoved;
  std::function<std::vector<CellPoint>(int level)> cellMarks;
  wxColour markColour;
  int zoom = 1;
  bool gridShown = false;
  bool hiddenShown = false;
  LevelRecord saved{};  // the level shown as the next save leaves it, while hidden tiles are shown
  std::unique_ptr<wxMemoryDC> gridDC;  // the grid's lines over a mask, at the zoom shown
  std::unique_ptr<wxBitmap> gridBitmap;

  wxDECLARE_EVENT_TABLE();
};
