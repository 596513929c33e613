/*
 * Keeps a list of the document's findings in step with the levels and turns a row back into a
 * place on the map. Follow compares the document's findings with the copy in `shown` and rebuilds
 * the rows only on a difference. Row numbers are indexes into that copy, so GoTo finds the problem
 * from the row alone, and both must change together. Activating a row leads through OnActivated to
 * GoTo, which drives the main window.
 */
#include "editor/problems_window.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "problems/problem_text.h"

namespace {

enum Column { kCodeColumn, kSeverityColumn, kLevelColumn, kCellsColumn, kTextColumn };

// The order of the findings counts, and the four-iterator form of std::equal also returns false
// when the lengths differ.
bool SameProblems(const std::vector<Problem>& a, const std::vector<Problem>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Problem& x, const Problem& y) {
    return x.rule == y.rule && x.level == y.level && x.cells == y.cells && x.text == y.text &&
           x.levelBits == y.levelBits;
  });
}

// The smallest rectangle that holds every cell.
CellRect Around(const std::vector<CellPlace>& cells) {
  if (cells.empty()) return CellRect{};
  // Each start value gives way to the first cell, so one cell is enough to set all four edges.
  int left = kColumns, top = kRows, right = -1, bottom = -1;
  for (const CellPlace& cell : cells) {
    left = std::min(left, cell.x);
    top = std::min(top, cell.y);
    right = std::max(right, cell.x);
    bottom = std::max(bottom, cell.y);
  }
  // Both edges are inclusive, hence the + 1: cells (3, 2) and (5, 2) give left 3, top 2, width 3,
  // height 1.
  return CellRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

wxBEGIN_EVENT_TABLE(ProblemsWindow, wxFrame)
  EVT_CLOSE(ProblemsWindow::OnClose)
  EVT_LIST_ITEM_ACTIVATED(wxID_ANY, ProblemsWindow::OnActivated)
wxEND_EVENT_TABLE()

ProblemsWindow::ProblemsWindow(MirkFrame& owner_, LevelDocument& document_)
    : wxFrame(&owner_, wxID_ANY, "Problems", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      owner(owner_),
      document(document_) {
  list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
  list->InsertColumn(kCodeColumn, "Code");
  list->InsertColumn(kSeverityColumn, "Severity");
  list->InsertColumn(kLevelColumn, "Level");
  list->InsertColumn(kCellsColumn, "Cells", wxLIST_FORMAT_LEFT, 160);
  list->InsertColumn(kTextColumn, "Text", wxLIST_FORMAT_LEFT, 560);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(list, 1, wxEXPAND);
  SetSizer(sizer);
  SetClientSize(wxSize(900, 300));
  Follow();
}

void ProblemsWindow::Follow() {
  const std::vector<Problem>& problems = document.Problems();
  // Leaving equal rows alone keeps the user's selected row and scroll position while the levels
  // are edited.
  if (SameProblems(problems, shown)) return;
  shown = problems;
  list->Freeze();
  list->DeleteAllItems();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Problem& problem = shown[i];
    const long row = list->InsertItem(static_cast<long>(i), problem.Of().code);
    list->SetItem(row, kSeverityColumn, SeverityName(problem.Of().severity));
    // Levels count from 0 inside and from 1 on screen, so level 4 is listed as 5; a negative level
    // leaves the column blank.
    list->SetItem(row, kLevelColumn, problem.level < 0 ? wxString() : wxString::Format("%d", problem.level + 1));
    list->SetItem(row, kCellsColumn, wxString::FromUTF8(ProblemCellsText(problem, problem.cells.size())));
    list->SetItem(row, kTextColumn, wxString::FromUTF8(ProblemDetail(problem)));
  }
  list->Thaw();
}

void ProblemsWindow::GoTo(long row) {
  if (row < 0 || static_cast<std::size_t>(row) >= shown.size()) return;
  const Problem& problem = shown[static_cast<std::size_t>(row)];
  // Checked before the main window is touched, so a row without a level leaves its level and
  // selection alone.
  if (problem.level < 0) return;  // the whole file: no level to show
  owner.SetLevel(problem.level, false);
  owner.MapView()->SetSelection(Around(problem.cells));
  owner.Raise();
}

void ProblemsWindow::OnActivated(wxListEvent& event) { GoTo(event.GetIndex()); }

void ProblemsWindow::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed must really end the window; otherwise it is hidden and keeps its
  // rows for the next showing.
  if (event.CanVeto()) {
    Hide();
    return;
  }
  Destroy();
}
