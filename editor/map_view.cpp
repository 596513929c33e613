#include "editor/map_view.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/settings.h>

#include "document/level_document.h"
#include "editor/mirk_app.h"
#include "editor/tile_sheet.h"

namespace {

// Window coordinates to a cell, truncating toward zero: -15 to -1 still fall into cell 0.
wxPoint CellAt(const wxPoint& position) {
  return wxPoint(position.x / MirkMap::kCellSize, position.y / MirkMap::kCellSize);
}

bool InGrid(int32_t x, int32_t y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }

}  // namespace

wxBEGIN_EVENT_TABLE(MirkMap, wxWindow)
  EVT_PAINT(MirkMap::OnPaint)
  EVT_LEFT_DOWN(MirkMap::OnLeftDown)
  EVT_LEFT_UP(MirkMap::OnLeftUp)
  EVT_RIGHT_DOWN(MirkMap::OnRightDown)
  EVT_MOTION(MirkMap::OnMotion)
  EVT_MOUSE_CAPTURE_LOST(MirkMap::OnCaptureLost)
wxEND_EVENT_TABLE()

MirkMap::MirkMap(wxWindow* parent, wxWindowID id, const wxSize& size, LevelDocument& document_,
                 const TileSheet& tiles_)
    : wxWindow(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER), document(document_), tiles(tiles_) {
  SetClientSize(kClientWidth, kClientHeight);
  SetMinSize(GetSize());  // the sizer keeps the grid's exact size
  backBitmap = std::make_unique<wxBitmap>(kClientWidth, kClientHeight);
  backDC = std::make_unique<wxMemoryDC>(*backBitmap);
}

MirkMap::~MirkMap() {
  backDC.reset();
  backBitmap.reset();
}

void MirkMap::SetLevel(int32_t index) {
  level = index;
  const LevelSet& levels = document.Levels();
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      tiles.DrawBlock(levels.GetCell(level, x, y), *backDC, x, y, 0);
    }
  }
  Refresh(false);
}

void MirkMap::DrawCell(int32_t x, int32_t y) {
  tiles.DrawBlock(document.Levels().GetCell(level, x, y), *backDC, x, y, 0);
  const wxRect square(kCellSize * x, kCellSize * y, kCellSize, kCellSize);
  RefreshRect(square, false);
}

void MirkMap::PaintCell() {
  if (!InGrid(lastX, lastY)) return;
  // Undo, redo or a save in the middle of a drag ends its step; the rest of the drag is another.
  if (dragging != 0 && !document.InStep()) document.BeginStep("Paint");
  int oldX = -1, oldY = -1;
  document.PaintCell(level, lastX, lastY, tile, &oldX, &oldY);
  DrawCell(lastX, lastY);
  // A moved single sprite or a dropped group sprite leaves another cell changed.
  if (oldY >= 0) DrawCell(oldX, oldY);
}

wxImage MirkMap::BackBufferImage() const {
  // The bitmap's pixels are read reliably only while no context draws into it.
  backDC->SelectObject(wxNullBitmap);
  wxImage image = backBitmap->ConvertToImage();
  backDC->SelectObject(*backBitmap);
  return image;
}

void MirkMap::StopDragging() {
  if (dragging == 0) return;
  if (HasCapture()) ReleaseMouse();
  dragging = 0;
  document.EndStep();  // the stroke is one step
}

void MirkMap::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (document.IsOpen()) {
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
      const wxRect r = it.GetRect();
      dc.Blit(r.x, r.y, r.width, r.height, backDC.get(), r.x, r.y, wxCOPY, false);
    }
  } else {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    dc.Clear();
    dc.SetBackground(wxNullBrush);
  }
}

void MirkMap::OnLeftDown(wxMouseEvent& event) {
  StopDragging();
  if (!document.IsOpen()) return;
  dragging = 1;
  document.BeginStep("Paint");
  const wxPoint cell = CellAt(event.GetPosition());
  lastX = cell.x;
  lastY = cell.y;
  PaintCell();
  CaptureMouse();
}

void MirkMap::OnMotion(wxMouseEvent& event) {
  if (dragging == 0) return;
  const wxPoint cell = CellAt(event.GetPosition());
  if (cell.x == lastX && cell.y == lastY) return;
  // A cell outside the grid is remembered but not painted, so coming back paints again.
  lastX = cell.x;
  lastY = cell.y;
  PaintCell();
}

void MirkMap::OnLeftUp(wxMouseEvent&) { StopDragging(); }

void MirkMap::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (dragging != 0) document.EndStep();
  dragging = 0;
}

void MirkMap::OnRightDown(wxMouseEvent& event) {
  StopDragging();
  if (!document.IsOpen()) return;
  const wxPoint cell = CellAt(event.GetPosition());
  if (!InGrid(cell.x, cell.y)) return;
  wxGetApp().SetCurrentTile(document.Levels().GetCell(level, cell.x, cell.y));
}
