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
#include "level/record_as_saved.h"

namespace {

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
  MakeBackBuffer();
}

MirkMap::~MirkMap() {
  backDC.reset();
  backBitmap.reset();
  gridDC.reset();
  gridBitmap.reset();
}

// The window and its back buffer at the zoom shown; the buffer's content is drawn by SetLevel.
void MirkMap::MakeBackBuffer() {
  const int width = zoom * kClientWidth, height = zoom * kClientHeight;
  SetClientSize(width, height);
  SetMinSize(GetSize());  // the sizer keeps the grid's exact size
  backDC.reset();
  backBitmap = std::make_unique<wxBitmap>(width, height);
  backDC = std::make_unique<wxMemoryDC>(*backBitmap);
  if (gridShown) MakeGrid();
}

// The lines lie on the first pixel row and column of every cell but those of the top row and
// the left column. Their pixels are black and white by turns (two of each along a line): a line
// of one colour, or a blend, disappears on blocks of its own shade, while any block stands apart
// from either black or white.
void MirkMap::MakeGrid() {
  const int width = zoom * kClientWidth, height = zoom * kClientHeight, size = CellSize();
  wxImage lines(width, height);
  lines.SetRGB(wxRect(0, 0, width, height), 0, 0xFF, 0);  // the mask colour: drawn nothing
  auto put = [&lines](int x, int y) {
    const unsigned char shade = ((x + y) / 2) % 2 == 0 ? 0 : 0xFF;
    lines.SetRGB(x, y, shade, shade, shade);
  };
  for (int x = size; x < width; x += size) {
    for (int y = 0; y < height; ++y) put(x, y);
  }
  for (int y = size; y < height; y += size) {
    for (int x = 0; x < width; ++x) put(x, y);
  }
  lines.SetMaskColour(0, 0xFF, 0);
  gridDC.reset();
  gridBitmap = std::make_unique<wxBitmap>(lines);
  gridDC = std::make_unique<wxMemoryDC>(*gridBitmap);
}

wxPoint MirkMap::CellAt(const wxPoint& position) const {
  return wxPoint(position.x / CellSize(), position.y / CellSize());
}

wxRect MirkMap::CellBounds(const wxPoint& cell) const {
  return wxRect(CellSize() * cell.x, CellSize() * cell.y, CellSize(), CellSize());
}

void MirkMap::SetZoom(int value) {
  const int clamped = value < kMinZoom ? kMinZoom : value > kMaxZoom ? kMaxZoom : value;
  if (clamped == zoom) return;
  zoom = clamped;
  MakeBackBuffer();
  SetLevel(level);
}

void MirkMap::ShowGrid(bool on) {
  if (on == gridShown) return;
  gridShown = on;
  if (on) {
    MakeGrid();
  } else {
    gridDC.reset();
    gridBitmap.reset();
  }
  Refresh(false);
}

void MirkMap::ShowHiddenTiles(bool on) {
  if (on == hiddenShown) return;
  hiddenShown = on;
  RedrawSprites();
}

void MirkMap::DrawCellPicture(int32_t x, int32_t y, const LevelRecord& saved) {
  const int kind = document.Levels().GetCell(level, x, y);
  if (hiddenShown && kind >= kKindGroupSprite) {
    tiles.DrawFadedSprite(kind, saved.cells[y][x], *backDC, x, y, zoom);
  } else {
    tiles.DrawScaledBlock(kind, *backDC, x, y, zoom);
  }
}

void MirkMap::SetLevel(int32_t index) {
  level = index;
  if (document.IsOpen()) {
    const LevelRecord& record = document.Levels().Level(level);
    const LevelRecord saved = hiddenShown ? RecordAsSaved(record) : record;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) DrawCellPicture(x, y, saved);
    }
  }
  Refresh(false);
}

// Every sprite's cell drawn again: what a save leaves under a sprite depends on its whole row.
void MirkMap::RedrawSprites() {
  if (!document.IsOpen()) return;
  const LevelRecord& record = document.Levels().Level(level);
  const LevelRecord saved = RecordAsSaved(record);
  auto redraw = [&](int x, int y) {
    if (!InGrid(x, y)) return;
    DrawCellPicture(x, y, saved);
    RefreshRect(CellBounds(wxPoint(x, y)), false);
  };
  for (int s = 0; s < record.groupCount && s < kMaxGroupSprites; ++s) redraw(record.groupX[s], record.groupY[s]);
  redraw(record.singleX, record.singleY);
}

void MirkMap::DrawCell(int32_t x, int32_t y) {
  // With the hidden tiles shown an edit can change what a save leaves under any sprite of its
  // row; the sprites' cells are drawn there, (x, y) among them when a sprite stands on it.
  if (hiddenShown) RedrawSprites();
  const int kind = document.Levels().GetCell(level, x, y);
  if (!hiddenShown || kind < kKindGroupSprite) tiles.DrawScaledBlock(kind, *backDC, x, y, zoom);
  RefreshRect(CellBounds(wxPoint(x, y)), false);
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
      if (gridDC) dc.Blit(r.x, r.y, r.width, r.height, gridDC.get(), r.x, r.y, wxCOPY, true);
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
