#pragma once

class MirkMap;
class ToolBox;
class wxFrame;
class wxKeyEvent;

// The keys of the tools and of the keyboard cell cursor, taken by the main window before any of
// its controls (buttons and the slider would use arrows and Space themselves): B, R, F and S
// choose a tool; the arrows move the cell cursor and Shift+arrows grow a selection from it;
// Space or Enter use the current tool at the cursor; Esc drops what the tool has under way, or
// else the selection; Delete fills the selection with kind 0 ("Delete"). The current tool sees
// every key first. Keys pass on untouched while no ROM is open, while a text field has the
// focus and with any other modifiers.
class ToolKeys {
 public:
  ToolKeys(wxFrame& frame, MirkMap& map, ToolBox& tools);
  ~ToolKeys();
  ToolKeys(const ToolKeys&) = delete;
  ToolKeys& operator=(const ToolKeys&) = delete;

 private:
  void OnCharHook(wxKeyEvent& event);
  bool Handle(int keyCode, int modifiers);

  wxFrame& frame;
  MirkMap& map;
  ToolBox& tools;
};
