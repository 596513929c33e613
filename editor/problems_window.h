#pragma once

#include <vector>

#include <wx/frame.h>

#include "problems/rom_check.h"

class LevelDocument;
class MirkFrame;
class wxCloseEvent;
class wxListCtrl;
class wxListEvent;

// View > Problems: the findings of the open ROM, one row each (code, severity, level, cells and
// text, as mirk check gives them), kept current as the levels change. A double-click or Enter on
// a row shows its level in the main window and selects its cells. Closing it hides it; the main
// window destroys it with itself.
class ProblemsWindow : public wxFrame {
 public:
  ProblemsWindow(MirkFrame& owner, LevelDocument& document);

  // Lists the findings again when they differ from those shown.
  void Follow();
  // Shows the level of row `row` and selects the rectangle around its cells.
  void GoTo(long row);
  wxListCtrl* List() const { return list; }

 private:
  void OnActivated(wxListEvent& event);
  void OnClose(wxCloseEvent& event);

  MirkFrame& owner;
  LevelDocument& document;
  wxListCtrl* list;
  std::vector<Problem> shown;

  wxDECLARE_EVENT_TABLE();
};
