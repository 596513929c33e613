/*
 * Turns key presses in the main window into tool choices, cursor moves and edits of the map. The
 * constructor binds to the frame's wxEVT_CHAR_HOOK, which arrives before the focused control sees
 * the key. OnCharHook filters the event, and Handle offers it to the current tool, then to the
 * arrows, then to the plain keys. Handle's answer decides whether the event is skipped, and only a
 * skipped key travels on.
 */
#include "editor/tool_keys.h"

#include <wx/frame.h>

#include "document/level_document.h"
#include "editor/map_view.h"
#include "editor/text_focus.h"
#include "editor/tool_box.h"

namespace {

// The cursor's step for an arrow key, or false for another key.
bool ArrowStep(int keyCode, int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  switch (keyCode) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: *dx = -1; return true;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: *dx = 1; return true;
    case WXK_UP: case WXK_NUMPAD_UP: *dy = -1; return true;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: *dy = 1; return true;
    default: return false;
  }
}

}  // namespace

ToolKeys::ToolKeys(wxFrame& frame_, MirkMap& map_, ToolBox& tools_) : frame(frame_), map(map_), tools(tools_) {
  frame.Bind(wxEVT_CHAR_HOOK, &ToolKeys::OnCharHook, this);
}

ToolKeys::~ToolKeys() { frame.Unbind(wxEVT_CHAR_HOOK, &ToolKeys::OnCharHook, this); }

void ToolKeys::OnCharHook(wxKeyEvent& event) {
  // Handle acts at once, so it stands last: the earlier tests must have let the key through before
  // it runs.
  if (!map.Document().IsOpen() || TextFieldHasFocus() || !Handle(event.GetKeyCode(), event.GetModifiers())) {
    event.Skip();
  }
}

bool ToolKeys::Handle(int keyCode, int modifiers) {
  if (map.IsDragging()) return false;  // the keys wait for the button's release
  // The map view's tool: a floating paste, when one stands in for the tool chosen.
  MapTool* tool = map.Tool();
  if (tool != nullptr && tool->Key(keyCode, modifiers)) return true;
  int dx = 0, dy = 0;
  if (ArrowStep(keyCode, &dx, &dy)) {
    if (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) return false;
    map.MoveCursor(dx, dy, modifiers == wxMOD_SHIFT);
    return true;
  }
  // Shift+arrow has returned by now, so Shift is turned away here like the other modifiers.
  if (modifiers != wxMOD_NONE) return false;
  switch (keyCode) {
    // A char hook event reports letters as upper case codes, with or without Caps Lock.
    case 'B': tools.Choose(ToolBox::Kind::Pencil); return true;
    case 'R': tools.Choose(ToolBox::Kind::Rectangle); return true;
    case 'F': tools.Choose(ToolBox::Kind::Fill); return true;
    case 'S': tools.Choose(ToolBox::Kind::Select); return true;
    case WXK_SPACE: case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_NUMPAD_SPACE:
      map.PressAtCursor();
      return true;
    case WXK_ESCAPE:
      if (tool != nullptr && tool->Busy()) {
        map.CancelTool();
      } else {
        map.ClearSelection();
      }
      return true;
    case WXK_DELETE: case WXK_NUMPAD_DELETE:
      // Without a selection Delete changes nothing but still counts as handled.
      if (map.HasSelection()) map.Apply(RectanglePaints(map.Selection(), 0), "Delete");
      return true;
    default:
      return false;
  }
}
