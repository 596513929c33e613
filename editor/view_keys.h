#pragma once

#include <wx/event.h>

class MirkFrame;
class wxKeyEvent;

// Keys of the main window that need no menu: 0 to 9 choose the current kind (the picker's blocks
// from the left), Page Up and Page Down show the previous and next level (as "Lvl -" and
// "Lvl +"), Home and End the first and the last. They act while the main window has the focus
// and no text field takes them; a focused slider keeps its own Page Up and Page Down (five
// levels), Home and End. Every other key goes on to the toolkit.
class ViewKeys : public wxEvtHandler {
 public:
  explicit ViewKeys(MirkFrame& frame);
  ~ViewKeys() override;
  ViewKeys(const ViewKeys&) = delete;
  ViewKeys& operator=(const ViewKeys&) = delete;

 private:
  void OnCharHook(wxKeyEvent& event);
  // True when the key was one of these and was acted on.
  bool Handle(int key);

  MirkFrame& frame;
};
