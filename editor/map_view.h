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

// The map view: the shown level as 28 x 14 cells of 16 x 16 pixels. The left button paints the
// current kind into every cell a click or drag enters; the right button picks the kind shown in
// a cell. The whole level is drawn into a back buffer when chosen; paints copy from it and an
// edit redraws only the one or two cells that changed. A stroke (press, drag, release) is one
// step of the document's history.
class MirkMap : public wxWindow {
 public:
  static constexpr int kCellSize = kBlockSize;
  static constexpr int kClientWidth = kColumns * kCellSize, kClientHeight = kRows * kCellSize;  // 448 x 224

  // Shows and paints the levels of `document`, drawn with `tiles`.
  MirkMap(wxWindow* parent, wxWindowID id, const wxSize& size, LevelDocument& document,
          const TileSheet& tiles);
  ~MirkMap() override;

  void SetLevel(int32_t index);
  void SetTile(int32_t kind) { tile = kind; }
  void DrawCell(int32_t x, int32_t y);
  void PaintCell();

  // For tests and screenshots: a copy of the back buffer, and whether a drag holds the mouse.
  wxImage BackBufferImage() const;
  bool IsDragging() const { return dragging != 0; }
  int32_t Tile() const { return tile; }

 private:
  void StopDragging();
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

  wxDECLARE_EVENT_TABLE();
};
