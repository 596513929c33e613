/*
 * Turns positions on the map into the status line's text. OnMotion, OnLeave and FollowCursor set
 * the shared cell; Update writes its text, and does nothing while cell is (-1, -1) or no ROM is
 * open.
 */
#include "editor/cell_status.h"

#include <wx/statusbr.h>

#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"

CellStatus::CellStatus(MirkFrame& frame_, MirkMap& map_, const LevelDocument& document_)
    : frame(frame_), map(map_), document(document_) {
  map.Bind(wxEVT_MOTION, &CellStatus::OnMotion, this);
  map.Bind(wxEVT_LEAVE_WINDOW, &CellStatus::OnLeave, this);
}

CellStatus::~CellStatus() {
  map.Unbind(wxEVT_MOTION, &CellStatus::OnMotion, this);
  map.Unbind(wxEVT_LEAVE_WINDOW, &CellStatus::OnLeave, this);
}

void CellStatus::OnMotion(wxMouseEvent& event) {
  event.Skip();  // the map view paints with the same motion, and then calls for Update again
  const wxPoint position = event.GetPosition();
  const CellPoint under = map.CellAt(position);
  const bool inGrid = position.x >= 0 && position.y >= 0 && under.x < kColumns && under.y < kRows;
  cell = inGrid ? wxPoint(under.x, under.y) : wxPoint(-1, -1);
  Update();
}

void CellStatus::OnLeave(wxMouseEvent& event) {
  event.Skip();
  // Without an Update here, the last text stays on the status line after the pointer has left.
  cell = wxPoint(-1, -1);
}

void CellStatus::FollowCursor() {
  cell = wxPoint(map.Cursor().x, map.Cursor().y);
  Update();
}

void CellStatus::Update() {
  if (!document.IsOpen() || cell.x < 0) return;
  const wxString text = wxString::FromUTF8(CellStatusText(document.Levels().Level(map.Level()), cell.x, cell.y));
  // Text that is already shown is not set again, so moving within one cell leaves the status bar
  // alone.
  if (frame.GetStatusBar() != nullptr && frame.GetStatusBar()->GetStatusText() != text) frame.ShowStatus(text);
}
