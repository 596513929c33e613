#pragma once

#include <cstdint>
#include <memory>

#include <wx/window.h>

#include "level/level_set.h"
#include "render/tile_pixels.h"

class LevelDocument;
class TileSheet;
class wxBitmap;
class wxImage;
class wxMemoryDC;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;

// The map view: the shown level as 28 x 14 cells of 16 x 16 pixels, or of 32, 48 or 64 when
// zoomed (every pixel repeated). The left button paints the current kind into every cell a click
// or drag enters; the right button picks the kind shown in a cell. The whole level is drawn into a back buffer when chosen; paints copy from it and an
// edit redraws only the one or two cells that changed. A stroke (press, drag, release) is one
// step of the document's history. The grid's lines and the sprites seen through (the tile a save
// would leave under them) are shown on request.
class MirkMap : public wxWindow {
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
  void DrawCell(int32_t x, int32_t y);
  void PaintCell();

  // The window position's cell, dividing by the cell's size at the zoom shown and truncating
  // toward zero (-15 to -1 fall into cell 0 at 1x); and the cell's square in the window.
  wxPoint CellAt(const wxPoint& position) const;
  wxRect CellBounds(const wxPoint& cell) const;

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
  int32_t Level() const { return level; }

  // For tests and screenshots: a copy of the back buffer, and whether a drag holds the mouse.
  wxImage BackBufferImage() const;
  bool IsDragging() const { return dragging != 0; }
  int32_t Tile() const { return tile; }

 private:
  void StopDragging();
  void MakeBackBuffer();
  void MakeGrid();
  void DrawCellPicture(int32_t x, int32_t y, const LevelRecord& saved);
  void RedrawSprites();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  LevelDocument& document;
  const TileSheet& tiles;
  std::unique_ptr<wxMemoryDC> backDC;  // with backBitmap selected; every cell is drawn here
  std::unique_ptr<wxBitmap> backBitmap;
  int32_t level = 0;
  int32_t tile = 0;
  int32_t dragging = 0;  // 1 while a left-button drag holds the mouse capture
  int32_t lastX = 0, lastY = 0;  // the cell where the drag last painted or arrived
  int zoom = 1;
  bool gridShown = false;
  bool hiddenShown = false;
  std::unique_ptr<wxMemoryDC> gridDC;  // the grid's lines over a mask, at the zoom shown
  std::unique_ptr<wxBitmap> gridBitmap;

  wxDECLARE_EVENT_TABLE();
};
