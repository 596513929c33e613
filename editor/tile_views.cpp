/*
 * Paints two small windows from one shared TileSheet: a row of all the blocks with a frame on the
 * current one, and a single block. Both hold only references to the document and the sheet, which
 * must outlive them. Without an open ROM they show the plain workspace colour. A click in the row
 * goes to the application, and the frame moves only when SetCurrent is called.
 */
#include "editor/tile_views.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "document/level_document.h"
#include "editor/mirk_app.h"
#include "editor/tile_sheet.h"
#include "render/tile_pixels.h"

namespace {

void FillWithWorkspace(wxDC& dc) {
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
  dc.Clear();
  dc.SetBackground(wxNullBrush);
}

// The client area for `blocks` blocks side by side at `zoom`; the sizer keeps its exact size.
void SizeForBlocks(wxWindow* window, int blocks, int zoom) {
  // At zoom 2, ten blocks take 2 * 32 * 10 = 640 by 64 pixels.
  window->SetClientSize(zoom * kZoomedBlockSize * blocks, zoom * kZoomedBlockSize);
  // GetSize includes the sunken border and the client size does not, so the minimum has to be
  // taken from the window after it is resized.
  window->SetMinSize(window->GetSize());
  window->Refresh(false);
}

}  // namespace

wxBEGIN_EVENT_TABLE(MirkTileset, wxWindow)
  EVT_PAINT(MirkTileset::OnPaint)
  EVT_LEFT_DOWN(MirkTileset::OnPick)
  EVT_RIGHT_DOWN(MirkTileset::OnPick)
wxEND_EVENT_TABLE()

MirkTileset::MirkTileset(wxWindow* parent, wxWindowID id, const wxSize& size,
                         const LevelDocument& document_, const TileSheet& tiles_)
    : wxWindow(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER), document(document_), tiles(tiles_) {
  // wxAutoBufferedPaintDC requires this style; it also stops the background from being erased
  // before a paint, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetClientSize(kZoomedBlockSize * kCellKinds, kZoomedBlockSize);
  SetMinSize(GetSize());
}

void MirkTileset::SetZoom(int value) {
  zoom = value;
  SizeForBlocks(this, kCellKinds, zoom);
}

void MirkTileset::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (document.IsOpen()) {
    // The picker's zoom counts from the 32-pixel block, while the sheet's scale counts from the
    // 16-pixel one: zoom 3 is scale 6, or 96 pixels.
    for (int kind = 0; kind < kCellKinds; ++kind) tiles.DrawScaledBlock(kind, dc, kind, 0, kBlockZoom * zoom);
    // The current kind's frame lies inside its block: black, white, black, seen on every block.
    wxRect frame(BlockBounds(current));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Three rings one pixel wide, each drawn one pixel further in than the last.
    for (const wxColour& colour : {*wxBLACK, *wxWHITE, *wxBLACK}) {
      dc.SetPen(wxPen(colour, 1));
      dc.DrawRectangle(frame);
      frame.Deflate(1);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
  } else {
    FillWithWorkspace(dc);
  }
}

wxRect MirkTileset::BlockBounds(int32_t kind) const {
  const int size = zoom * kZoomedBlockSize;
  return wxRect(size * kind, 0, size, size);
}

void MirkTileset::SetCurrent(int32_t kind) {
  if (kind == current) return;
  // Only the two blocks whose frame changes are repainted: the old one, found before current is
  // overwritten, and the new one.
  RefreshRect(BlockBounds(current), false);
  current = kind;
  RefreshRect(BlockBounds(current), false);
}

void MirkTileset::OnPick(wxMouseEvent& event) {
  // Only the horizontal position counts; anything outside the ten blocks picks kind 0.
  int kind = event.GetPosition().x / (zoom * kZoomedBlockSize);
  // The window can be wider than its blocks or report a position left of them. At zoom 1, x = 330
  // gives 10 and x = -40 gives -1, and both become 0.
  if (kind < 0 || kind > kCellKinds - 1) kind = 0;
  wxGetApp().SetCurrentTile(kind);
}

wxBEGIN_EVENT_TABLE(MirkSelWnd, wxWindow)
  EVT_PAINT(MirkSelWnd::OnPaint)
wxEND_EVENT_TABLE()

MirkSelWnd::MirkSelWnd(wxWindow* parent, wxWindowID id, const wxSize& size,
                       const LevelDocument& document_, const TileSheet& tiles_)
    : wxWindow(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER), document(document_), tiles(tiles_) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetClientSize(kZoomedBlockSize, kZoomedBlockSize);
  SetMinSize(GetSize());
}

void MirkSelWnd::SetTile(int32_t kind) {
  tile = kind;
  Refresh(false);
}

void MirkSelWnd::SetZoom(int value) {
  zoom = value;
  SizeForBlocks(this, 1, zoom);
}

void MirkSelWnd::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (document.IsOpen()) {
    tiles.DrawScaledBlock(tile, dc, 0, 0, kBlockZoom * zoom);
  } else {
    FillWithWorkspace(dc);
  }
}
