#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class LevelDocument;
class MirkFrame;
class MirkMap;
class wxMouseEvent;

// The status line names the map view's cell under the pointer or the keyboard cell cursor and
// what it shows ("Cell 12, 5 · kind 3 · group sprite 2 of 4"), so that a level can be read
// without seeing it.
class CellStatus : public wxEvtHandler {
 public:
  CellStatus(MirkFrame& frame, MirkMap& map, const LevelDocument& document);
  ~CellStatus() override;
  CellStatus(const CellStatus&) = delete;
  CellStatus& operator=(const CellStatus&) = delete;

  // Names the cell under the pointer again, as it now is: after an edit or a change of level.
  void Update();
  // Names the keyboard cell cursor's cell, until the pointer moves over the level again.
  void FollowCursor();

 private:
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  MirkFrame& frame;
  MirkMap& map;
  const LevelDocument& document;
  wxPoint cell{-1, -1};  // the cell under the pointer or the cursor; (-1, -1) while the pointer is elsewhere
};
