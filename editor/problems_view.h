#pragma once

#include <wx/event.h>

#include "problems/rom_check.h"

class LevelDocument;
class MirkFrame;
class ProblemsWindow;
class wxMenu;

// What the main window shows of the open ROM's findings: the View menu's Problems item
// (Ctrl+Shift+P) and its window, and the words the budget line adds ("2 warnings").
class ProblemsView : public wxEvtHandler {
 public:
  ProblemsView(MirkFrame& frame, wxMenu& viewMenu, LevelDocument& document);
  ~ProblemsView() override;
  ProblemsView(const ProblemsView&) = delete;
  ProblemsView& operator=(const ProblemsView&) = delete;

  // After every change of the document: the window, when shown, lists the findings anew.
  void Follow();
  // " · 2 warnings" for the budget line, or "" when there are none (UTF-8).
  std::string BudgetSuffix();
  // Opens the window (View > Problems).
  void Show();
  ProblemsWindow* Window() const { return window; }  // null until first shown

 private:
  void OnMenu(wxCommandEvent& event);

  MirkFrame& frame;
  LevelDocument& document;
  ProblemsWindow* window = nullptr;  // a child window of the main window
};
