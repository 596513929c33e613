#pragma once

#include <wx/event.h>

class MirkFrame;
class MirkMap;
class ToolBox;
class wxKeyEvent;
class wxWindow;

// Who gets a key of the main window, decided here alone, in this order:
//  1. a focused text field keeps every key; a focused button keeps Space and Enter; the focused
//     level slider keeps its arrows, Page Up and Page Down (five levels), Home and End;
//  2. a menu's accelerator goes to its menu;
//  3. Esc drops what the map view's tool has under way (a drag, a floating rectangle or paste,
//     a Shift line), or else the selection;
//  4. the map view's tool (a floating paste first) sees the key;
//  5. the tools' keys (ToolSpecs) choose a tool; the arrows move the keyboard cell cursor (Shift:
//     a selection grows from it); Space or Enter use the current tool at the cursor (Shift: the
//     pencil's line); Delete fills the selection with kind 0, one step "Delete";
//  6. the view's keys: 0 to 9 choose the current kind (the picker's blocks from the left), Page
//     Up and Page Down show the previous and the next level, Home and End the first and the last.
// Keys of steps 3 to 5 act only while a ROM is open and no drag holds the mouse (but Esc, which
// drops the drag); every key not taken goes on to the toolkit.
class KeyMap : public wxEvtHandler {
 public:
  KeyMap(MirkFrame& frame, MirkMap& map, ToolBox& tools);
  ~KeyMap() override;
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;

  // The kinds of control that keep keys of their own.
  enum class Control { Other, TextField, Button, Slider };
  static Control KindOf(const wxWindow* window);
  // Whether a focused control of kind `control` keeps `keyCode`.
  static bool ControlKeeps(Control control, int keyCode);

  // Acts on a key with the focus on `focused`; true when it was taken here.
  bool Handle(int keyCode, int modifiers, const wxWindow* focused);

 private:
  void OnCharHook(wxKeyEvent& event);
  void OnMapKeyDown(wxKeyEvent& event);
  bool IsMenuAccelerator(int keyCode, int modifiers) const;
  bool ToolKey(int keyCode, int modifiers);
  bool ViewKey(int keyCode, int modifiers);

  MirkFrame& frame;
  MirkMap& map;
  ToolBox& tools;
};
