#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

class wxBitmapToggleButton;
class wxCommandEvent;
class wxMouseEvent;
class wxSizer;

// The tools' row of toggle buttons above the level, one per row of ToolSpecs() in its order:
// each shows the tool's icon, is labelled with the tool's name and has the name and key as its
// tooltip; its window id is the tool's menu id. One button is pressed, the one Check last named.
// A click, or Space or Enter on a focused button, asks `choose` for the button's tool; a click
// leaves the keyboard focus where it was, as a tool bar does.
class ToolButtons {
 public:
  ToolButtons(wxWindow& parent, std::function<void(std::size_t)> choose);
  ~ToolButtons();
  ToolButtons(const ToolButtons&) = delete;
  ToolButtons& operator=(const ToolButtons&) = delete;

  // A new row sizer holding the buttons, for the caller's sizer to own.
  wxSizer* MakeRow() const;
  // Puts the buttons into the keyboard's tab order right after `window`, in their order.
  void FollowInTabOrder(wxWindow& window);
  // Presses the button of tool `index` and raises the others.
  void Check(std::size_t index);
  wxBitmapToggleButton& Button(std::size_t index) const { return *buttons[index]; }

 private:
  void OnToggle(wxCommandEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  bool IsOneOfUs(const wxWindow* window) const;

  std::vector<wxBitmapToggleButton*> buttons;  // children of the parent window
  std::function<void(std::size_t)> choose;
  wxWeakRef<wxWindow> focusBeforeClick;  // where the keys were when a button was pressed
};
