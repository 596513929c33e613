/*
 * Puts the Problems item into the View menu, opens its window and words the document's warnings as
 * a suffix. The window is made on the first Show and reused; changes reach it only while it is
 * visible.
 */
#include "editor/problems_view.h"

#include <wx/menu.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/problems_window.h"
#include "problems/problem_text.h"

ProblemsView::ProblemsView(MirkFrame& frame_, wxMenu& viewMenu, LevelDocument& document_)
    : frame(frame_), document(document_) {
  viewMenu.Insert(1, kIdProblems, "&Problems\tCtrl+Shift+P", wxEmptyString, wxITEM_NORMAL);  // after All Levels
  frame.Bind(wxEVT_MENU, &ProblemsView::OnMenu, this, kIdProblems);
}

// Takes the same arguments as Bind, or the handler would not be found and the frame could call a
// destroyed object.
ProblemsView::~ProblemsView() { frame.Unbind(wxEVT_MENU, &ProblemsView::OnMenu, this, kIdProblems); }

void ProblemsView::Follow() {
  if (window != nullptr && window->IsShown()) window->Follow();
}

std::string ProblemsView::BudgetSuffix() {
  const std::string text = WarningsText(CountProblems(document.Problems()));
  return text.empty() ? text : " \u00B7 " + text;
}

void ProblemsView::Show() {
  if (window == nullptr) window = new ProblemsWindow(frame, document);
  window->Follow();  // it follows changes only while shown
  window->Show();
  window->Raise();
}

void ProblemsView::OnMenu(wxCommandEvent&) { Show(); }
