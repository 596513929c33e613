#include "editor/map_view.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/settings.h>

#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/mirk_app.h"
#include "editor/tile_sheet.h"
#include "level/record_as_saved.h"

namespace {

bool InGrid(int32_t x, int32_t y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }

// The selection's frame: white under black dashes, seen on every block. The cursor's: two
// pixels of yellow between black ones.
const wxColour kCursorColour(0xFF, 0xD8, 0x00);

}  // namespace

wxBEGIN_EVENT_TABLE(MirkMap, wxWindow)
  EVT_PAINT(MirkMap::OnPaint)
  EVT_LEFT_DOWN(MirkMap::OnLeftDown)
  // A second press soon after the first on the same spot comes as a double click instead of a
  // press: it is a press all the same.
  EVT_LEFT_DCLICK(MirkMap::OnLeftDown)
  EVT_LEFT_UP(MirkMap::OnLeftUp)
  EVT_RIGHT_DOWN(MirkMap::OnRightDown)
  EVT_RIGHT_DCLICK(MirkMap::OnRightDown)
  EVT_MOTION(MirkMap::OnMotion)
  EVT_LEAVE_WINDOW(MirkMap::OnLeave)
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

CellPoint MirkMap::CellAt(const wxPoint& position) const {
  return CellPoint{position.x / CellSize(), position.y / CellSize()};
}

wxRect MirkMap::CellBounds(CellPoint cell) const {
  return wxRect(CellSize() * cell.x, CellSize() * cell.y, CellSize(), CellSize());
}

void MirkMap::SetZoom(int value) {
  const int clamped = std::clamp(value, kMinZoom, kMaxZoom);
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

void MirkMap::SetLevel(int32_t index) {
  // Undo, redo and imports redraw the level shown; a drag or a preview ends only when another
  // level comes.
  if (index != level) CancelTool();
  level = index;
  if (document.IsOpen()) {
    if (hiddenShown) saved = RecordAsSaved(document.Levels().Level(level));
    const LevelGrid shown = ShownGrid(document.Levels(), level);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) DrawKind(x, y, shown[y][x], false);
    }
  }
  Refresh(false);
  if (hasPreview) ShowPreview(CellPaints(previewPaints));  // counted again on the level as it is now
}

void MirkMap::DrawKind(int x, int y, int kind, bool refresh) {
  drawn[y][x] = static_cast<uint8_t>(kind);
  if (hiddenShown && kind >= kKindGroupSprite) {
    tiles.DrawFadedSprite(kind, saved.cells[y][x], *backDC, x, y, zoom);
  } else {
    tiles.DrawScaledBlock(kind, *backDC, x, y, zoom);
  }
  if (refresh) RefreshRect(CellBounds(CellPoint{x, y}), false);
}

// Every sprite's cell drawn again: what a save leaves under a sprite depends on its whole row.
void MirkMap::RedrawSprites() {
  if (!document.IsOpen()) return;
  saved = RecordAsSaved(document.Levels().Level(level));
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      if (drawn[y][x] >= kKindGroupSprite) DrawKind(x, y, drawn[y][x], true);
    }
  }
}

void MirkMap::DrawCell(int32_t x, int32_t y) {
  DrawKind(x, y, document.Levels().GetCell(level, x, y), true);
  // With the hidden tiles shown an edit can change what a save leaves under any sprite of its row.
  if (hiddenShown) RedrawSprites();
}

void MirkMap::ShowKinds(const LevelGrid& kinds, const CellPaints& alsoRedraw) {
  for (const CellPaint& paint : alsoRedraw) {
    if (InGrid(paint.x, paint.y)) DrawKind(paint.x, paint.y, kinds[paint.y][paint.x], true);
  }
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      if (drawn[y][x] != kinds[y][x]) DrawKind(x, y, kinds[y][x], true);
    }
  }
  if (hiddenShown) RedrawSprites();
}

void MirkMap::SetTool(MapTool* newTool) {
  // The new tool is in place before the old one hears of its end, which may choose again.
  MapTool* old = tool;
  StopDragging();
  tool = newTool;
  if (old != nullptr && old != newTool && old != cancelling) old->Cancel();
  ClearPreview();
}

void MirkMap::CancelTool() {
  StopDragging();
  if (tool != nullptr && tool != cancelling) {
    cancelling = tool;
    tool->Cancel();
    cancelling = nullptr;
  }
  ClearPreview();
}

LevelGrid MirkMap::Shown() const { return ShownGrid(document.Levels(), level); }

void MirkMap::BeginStep(const std::string& name) { document.BeginStep(name); }

void MirkMap::EndStep() {
  document.EndStep();
  SayNews();
}

bool MirkMap::InStep() const { return document.InStep(); }

void MirkMap::SayNews() {
  if (!gaveWayUntold || document.InStep()) return;
  gaveWayUntold = false;
  if (status) status(kGroupSpriteGaveWay);
}

PaintOutcome MirkMap::Apply(const CellPaints& paints, const std::string& stepName) {
  const bool hadPreview = hasPreview;
  hasPreview = false;
  previewPaints.clear();
  SetPreviewOutline(CellRect{});
  const PaintOutcome outcome = PaintCells(document, level, paints, stepName);
  ShowKinds(ShownGrid(document.Levels(), level), paints);
  if (hadPreview && previewChanged) previewChanged();
  if (outcome.groupSpriteGaveWay) gaveWayUntold = true;
  SayNews();
  return outcome;
}

void MirkMap::ShowPreview(const CellPaints& paints, const CellRect& outline) {
  if (!document.IsOpen()) return;
  SetPreviewOutline(outline);
  previewPaints = paints;
  preview = PreviewPaints(document, level, paints);
  hasPreview = true;
  ShowKinds(preview.shown, {});
  if (previewChanged) previewChanged();
}

void MirkMap::ClearPreview() {
  if (!hasPreview) return;
  hasPreview = false;
  previewPaints.clear();
  SetPreviewOutline(CellRect{});
  ShowKinds(ShownGrid(document.Levels(), level), {});
  if (previewChanged) previewChanged();
}

void MirkMap::RefreshFrame(const CellRect& rect) {
  if (rect.Empty()) return;
  wxRect bounds = CellBounds(CellPoint{rect.x, rect.y});
  bounds.Union(CellBounds(CellPoint{rect.x + rect.width - 1, rect.y + rect.height - 1}));
  // The frame is drawn on the cells' edges; its redraw is a ring, not the whole rectangle.
  const int ring = 4;
  RefreshRect(wxRect(bounds.x, bounds.y, bounds.width, ring), false);
  RefreshRect(wxRect(bounds.x, bounds.GetBottom() - ring + 1, bounds.width, ring), false);
  RefreshRect(wxRect(bounds.x, bounds.y, ring, bounds.height), false);
  RefreshRect(wxRect(bounds.GetRight() - ring + 1, bounds.y, ring, bounds.height), false);
}

void MirkMap::SetSelection(const CellRect& rect) {
  const CellRect onLevel = rect.OnLevel();
  anchored = false;
  if (onLevel == selection) return;
  RefreshFrame(selection);
  selection = onLevel;
  RefreshFrame(selection);
  if (selectionChanged) selectionChanged();
}

void MirkMap::MoveCursor(int dx, int dy, bool growSelection) {
  if (!document.IsOpen()) return;
  const CellPoint from = cursor;
  RefreshFrame(CellRect{cursor.x, cursor.y, 1, 1});
  cursor.x = std::clamp(cursor.x + dx, 0, kColumns - 1);
  cursor.y = std::clamp(cursor.y + dy, 0, kRows - 1);
  cursorShown = true;
  RefreshFrame(CellRect{cursor.x, cursor.y, 1, 1});
  if (cursorMoved) cursorMoved();
  if (growSelection) {
    const CellPoint anchor = anchored ? selectionAnchor : from;
    SetSelection(CellRect::Spanning(anchor, cursor));
    selectionAnchor = anchor;
    anchored = true;
  } else {
    anchored = false;  // the next Shift+arrow grows a selection from here
    ToolInput input;
    input.fromKeys = true;
    if (tool != nullptr && !IsDragging()) tool->Move(cursor, input);
  }
}

void MirkMap::PressAtCursor(bool shift) {
  if (!document.IsOpen() || tool == nullptr || IsDragging()) return;
  cursorShown = true;
  RefreshFrame(CellRect{cursor.x, cursor.y, 1, 1});
  ToolInput input;
  input.shift = shift;
  input.fromKeys = true;
  tool->PressKey(cursor, input);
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
}

void MirkMap::SetPreviewOutline(const CellRect& outline) {
  const CellRect onLevel = outline.OnLevel();
  if (onLevel == previewOutline) return;
  RefreshFrame(previewOutline);
  previewOutline = onLevel;
  RefreshFrame(previewOutline);
}

void MirkMap::DrawFrames(wxDC& dc) const {
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // Marked cells: a line as wide as a pixel of the level along the inside of each cell's edge.
  dc.SetPen(wxPen(markColour, 1));
  for (const CellPoint& cell : MarkedCells()) {
    wxRect bounds = CellBounds(cell);
    for (int i = 0; i < zoom; ++i) {
      dc.DrawRectangle(bounds);
      bounds.Deflate(1);
    }
  }
  if (!previewOutline.Empty()) {
    // A floating block's frame: solid, black outside white, apart from the selection's dashes.
    wxRect bounds = CellBounds(CellPoint{previewOutline.x, previewOutline.y});
    bounds.Union(CellBounds(
        CellPoint{previewOutline.x + previewOutline.width - 1, previewOutline.y + previewOutline.height - 1}));
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawRectangle(bounds);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawRectangle(bounds.Deflate(1));
  }
  if (!selection.Empty()) {
    wxRect bounds = CellBounds(CellPoint{selection.x, selection.y});
    bounds.Union(CellBounds(CellPoint{selection.x + selection.width - 1, selection.y + selection.height - 1}));
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawRectangle(bounds);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
    dc.DrawRectangle(bounds);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawRectangle(bounds.Deflate(1));
  }
  if (cursorShown) {
    wxRect bounds = CellBounds(cursor);
    for (const wxColour& colour : {*wxBLACK, kCursorColour, kCursorColour, *wxBLACK}) {
      dc.SetPen(wxPen(colour, 1));
      dc.DrawRectangle(bounds);
      bounds.Deflate(1);
    }
  }
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);
}

void MirkMap::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (document.IsOpen()) {
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
      const wxRect r = it.GetRect();
      dc.Blit(r.x, r.y, r.width, r.height, backDC.get(), r.x, r.y, wxCOPY, false);
      if (gridDC) dc.Blit(r.x, r.y, r.width, r.height, gridDC.get(), r.x, r.y, wxCOPY, true);
    }
    DrawFrames(dc);
  } else {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    dc.Clear();
    dc.SetBackground(wxNullBrush);
  }
}

ToolInput MirkMap::InputOf(const wxMouseEvent& event) const {
  ToolInput input;
  input.shift = event.ShiftDown();
  input.buttonHeld = dragging != 0;
  return input;
}

// A press of a button while a drag holds the mouse ends the drag, as a lost capture does.
void MirkMap::AbandonDrag() {
  if (dragging == 0) return;
  StopDragging();
  if (tool != nullptr) tool->Cancel();
}

void MirkMap::OnLeftDown(wxMouseEvent& event) {
  AbandonDrag();
  if (!document.IsOpen() || tool == nullptr) return;
  const CellPoint cell = CellAt(event.GetPosition());
  // The keyboard goes on from the cell clicked; its frame shows again at the next key.
  if (cursorShown) RefreshFrame(CellRect{cursor.x, cursor.y, 1, 1});
  cursorShown = false;
  if (InGrid(cell.x, cell.y)) cursor = cell;
  dragging = 1;
  pointer = cell;
  SetFocus();      // the keys of a drag (Esc) come to the view that holds the mouse
  CaptureMouse();  // before the press, which may hand the view to another tool and end the drag
  tool->Press(cell, InputOf(event));
}

void MirkMap::OnMotion(wxMouseEvent& event) {
  if (!document.IsOpen() || tool == nullptr) return;
  const CellPoint cell = CellAt(event.GetPosition());
  if (cell == pointer) return;  // a cell counts once, when the pointer enters it
  pointer = cell;
  tool->Move(cell, InputOf(event));
}

void MirkMap::OnLeftUp(wxMouseEvent& event) {
  if (dragging == 0) return;
  StopDragging();
  if (tool != nullptr) tool->Release(CellAt(event.GetPosition()), InputOf(event));
}

void MirkMap::OnLeave(wxMouseEvent& event) {
  event.Skip();
  if (dragging != 0) return;  // the drag holds the mouse and goes on outside
  pointer = CellPoint{-1, -1};
  if (tool != nullptr) tool->Leave();
}

void MirkMap::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (dragging == 0) return;
  dragging = 0;  // the capture is gone already
  if (tool != nullptr) tool->Cancel();
}

void MirkMap::OnRightDown(wxMouseEvent& event) {
  AbandonDrag();
  if (!document.IsOpen()) return;
  const CellPoint cell = CellAt(event.GetPosition());
  if (!InGrid(cell.x, cell.y)) return;
  wxGetApp().SetCurrentTile(document.Levels().GetCell(level, cell.x, cell.y));
}
