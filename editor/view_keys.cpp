/*
 * Maps plain digit and paging keys of the main window to the application's current tile and the
 * frame's level. OnCharHook, bound to the frame for this object's lifetime, first drops the cases
 * that belong to others, and Handle acts on the rest. Whatever is not acted on is skipped, so that
 * the toolkit still gets it.
 */
#include "editor/view_keys.h"

#include <wx/slider.h>
#include <wx/window.h>

#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/text_focus.h"
#include "level/level_set.h"

ViewKeys::ViewKeys(MirkFrame& frame_) : frame(frame_) { frame.Bind(wxEVT_CHAR_HOOK, &ViewKeys::OnCharHook, this); }

ViewKeys::~ViewKeys() { frame.Unbind(wxEVT_CHAR_HOOK, &ViewKeys::OnCharHook, this); }

void ViewKeys::OnCharHook(wxKeyEvent& event) {
  // Keys with Ctrl, Alt or Shift belong to menus and other tools; text fields take their keys.
  if (event.GetModifiers() != wxMOD_NONE || TextFieldHasFocus()) {
    event.Skip();
    return;
  }
  const int key = event.GetKeyCode();
  const bool levelKey = key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_HOME || key == WXK_END;
  if ((levelKey && dynamic_cast<const wxSlider*>(wxWindow::FindFocus()) != nullptr) || !Handle(key)) event.Skip();
}

bool ViewKeys::Handle(int key) {
  int kind = -1;
  if (key >= '0' && key <= '9') kind = key - '0';
  // Each digit range is consecutive, so WXK_NUMPAD7 gives 7; -1 is left for a key that is no
  // digit.
  if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9) kind = key - WXK_NUMPAD0;
  if (kind >= 0) {
    wxGetApp().SetCurrentTile(kind);
    return true;
  }
  const int level = frame.CurrentLevel();
  switch (key) {
    case WXK_PAGEUP:
      frame.SetLevel(level - 1, false);
      return true;
    case WXK_PAGEDOWN:
      frame.SetLevel(level + 1, false);
      return true;
    case WXK_HOME:
      frame.SetLevel(0, false);
      return true;
    case WXK_END:
      frame.SetLevel(kLevelCount - 1, false);
      return true;
    default:
      return false;
  }
}
