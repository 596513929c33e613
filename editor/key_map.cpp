/*
 * Decides what a key does, asking in a fixed order: the focused control, the menu accelerators,
 * the map's tools, then the digit and level keys. Both event handlers feed Handle, whose true
 * result means the key is used up; on false the handler skips the event, so that the toolkit
 * carries on with it and the control or menu gets its key. The key map holds only references and
 * acts through the map, the tool box, the frame and the application object.
 */
#include "editor/key_map.h"

#include <memory>

#include <wx/accel.h>
#include <wx/anybutton.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/tool_box.h"
#include "level/level_set.h"
#include "tools/tool_keys.h"

// The toolkit-free tools take the toolkit's key codes as they come.
static_assert(kKeyEnter == WXK_RETURN && kKeyEscape == WXK_ESCAPE && kKeySpace == WXK_SPACE && kKeyDelete == WXK_DELETE &&
                  kKeyEnd == WXK_END && kKeyHome == WXK_HOME && kKeyLeft == WXK_LEFT && kKeyUp == WXK_UP &&
                  kKeyRight == WXK_RIGHT && kKeyDown == WXK_DOWN && kKeyPageUp == WXK_PAGEUP && kKeyPageDown == WXK_PAGEDOWN,
              "tool key codes");
static_assert(kModAlt == wxMOD_ALT && kModControl == wxMOD_CONTROL && kModShift == wxMOD_SHIFT, "tool key modifiers");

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

bool IsPressKey(int keyCode) {
  return keyCode == WXK_SPACE || keyCode == WXK_NUMPAD_SPACE || keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
}

bool IsLevelKey(int keyCode) {
  switch (keyCode) {
    case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_HOME: case WXK_END:
    case WXK_NUMPAD_PAGEUP: case WXK_NUMPAD_PAGEDOWN: case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
      return true;
    default:
      return false;
  }
}

// An accelerator's modifier flags as a key event's.
int ModifiersOf(const wxAcceleratorEntry& accel) {
  const int flags = accel.GetFlags();
  // The two sets of flags are separate enumerations, so each bit is translated by name instead of
  // being copied.
  return ((flags & wxACCEL_CTRL) != 0 ? wxMOD_CONTROL : 0) | ((flags & wxACCEL_ALT) != 0 ? wxMOD_ALT : 0) |
         ((flags & wxACCEL_SHIFT) != 0 ? wxMOD_SHIFT : 0);
}

bool Matches(const wxAcceleratorEntry& accel, int keyCode, int modifiers) {
  // The modifiers must be equal, not merely included: Ctrl+Shift+Z does not match an entry for
  // Ctrl+Z.
  return accel.GetKeyCode() == keyCode && ModifiersOf(accel) == modifiers;
}

// An item of `menu` or of its submenus has the accelerator; the tools' own items (whose keys
// the key map gives out itself) are left out.
bool MenuHasAccelerator(const wxMenu& menu, int keyCode, int modifiers) {
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSubMenu() && MenuHasAccelerator(*item->GetSubMenu(), keyCode, modifiers)) return true;
    // Counting these as menu keys would make Handle return false before ToolKey could see them.
    if (item->GetId() >= kIdToolFirst && item->GetId() <= kIdToolLast) continue;
    // GetAccel returns a new object that the caller owns, or null for an item without an
    // accelerator.
    const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && Matches(*accel, keyCode, modifiers)) return true;
    for (const wxAcceleratorEntry& extra : item->GetExtraAccels()) {
      if (Matches(extra, keyCode, modifiers)) return true;
    }
  }
  return false;
}

}  // namespace

KeyMap::KeyMap(MirkFrame& frame_, MirkMap& map_, ToolBox& tools_) : frame(frame_), map(map_), tools(tools_) {
  // The destructor undoes both bindings, so the frame and the map must outlive this object.
  frame.Bind(wxEVT_CHAR_HOOK, &KeyMap::OnCharHook, this);
  map.Bind(wxEVT_KEY_DOWN, &KeyMap::OnMapKeyDown, this);
}

KeyMap::~KeyMap() {
  frame.Unbind(wxEVT_CHAR_HOOK, &KeyMap::OnCharHook, this);
  map.Unbind(wxEVT_KEY_DOWN, &KeyMap::OnMapKeyDown, this);
}

KeyMap::Control KeyMap::KindOf(const wxWindow* window) {
  if (dynamic_cast<const wxTextEntry*>(window) != nullptr) return Control::TextField;
  if (dynamic_cast<const wxAnyButton*>(window) != nullptr) return Control::Button;
  if (dynamic_cast<const wxSlider*>(window) != nullptr) return Control::Slider;
  return Control::Other;
}

bool KeyMap::ControlKeeps(Control control, int keyCode) {
  // ArrowStep needs somewhere to write; only its result matters here.
  int dx = 0, dy = 0;
  switch (control) {
    case Control::TextField: return true;
    // A focused button keeps Space and Enter, which press it; its arrow keys still move the map's
    // cursor.
    case Control::Button: return IsPressKey(keyCode);
    // A slider moves by the arrows, Page Up, Page Down, Home and End, so these do not reach the
    // map or change the level.
    case Control::Slider: return ArrowStep(keyCode, &dx, &dy) || IsLevelKey(keyCode);
    case Control::Other: return false;
  }
  return false;
}

void KeyMap::OnCharHook(wxKeyEvent& event) {
  if (!Handle(event.GetKeyCode(), event.GetModifiers(), wxWindow::FindFocus())) event.Skip();
}

// While a drag holds the mouse the toolkit gives the keys to the map view alone, past the
// frame's key hook.
void KeyMap::OnMapKeyDown(wxKeyEvent& event) {
  // Without a drag the frame's hook has already offered this key to Handle, so it is passed on
  // instead of being tried twice.
  if (!map.IsDragging() || !Handle(event.GetKeyCode(), event.GetModifiers(), &map)) event.Skip();
}

bool KeyMap::Handle(int keyCode, int modifiers, const wxWindow* focused) {
  if (ControlKeeps(KindOf(focused), keyCode)) return false;
  // The menu comes before the tools, so a tool key that equals another item's accelerator never
  // reaches ToolKey.
  if (IsMenuAccelerator(keyCode, modifiers)) return false;
  return ToolKey(keyCode, modifiers) || ViewKey(keyCode, modifiers);
}

bool KeyMap::IsMenuAccelerator(int keyCode, int modifiers) const {
  const wxMenuBar* bar = frame.GetMenuBar();
  if (bar == nullptr) return false;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
    if (MenuHasAccelerator(*bar->GetMenu(i), keyCode, modifiers)) return true;
  }
  return false;
}

bool KeyMap::ToolKey(int keyCode, int modifiers) {
  if (!map.Document().IsOpen()) return false;
  MapTool* tool = map.Tool();
  if (keyCode == WXK_ESCAPE && modifiers == wxMOD_NONE) {
    // Escape undoes one thing at a time: the action under way first, and the selection only when
    // nothing is under way.
    if (map.IsDragging() || (tool != nullptr && tool->Busy())) {
      map.CancelTool();
    } else {
      map.ClearSelection();
    }
    return true;
  }
  if (map.IsDragging()) return false;  // the other keys wait for the button's release
  // The active tool has first claim, so a floating block can take X and Y before they are tried as
  // tool choices.
  if (tool != nullptr && tool->Key(keyCode, modifiers)) return true;
  // Shift alone is let through because it alters the cursor move and the press below.
  if (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) return false;
  const bool shift = modifiers == wxMOD_SHIFT;
  int dx = 0, dy = 0;
  if (ArrowStep(keyCode, &dx, &dy)) {
    map.MoveCursor(dx, dy, shift);
    return true;
  }
  if (IsPressKey(keyCode)) {
    map.PressAtCursor(shift);
    return true;
  }
  if (shift) return false;
  if (keyCode == WXK_DELETE || keyCode == WXK_NUMPAD_DELETE) {
    // Deleting paints the selected rectangle with kind 0 as one step.
    if (map.HasSelection()) map.Apply(RectanglePaints(map.Selection(), 0), "Delete");
    // The key is used up even when there is no selection.
    return true;
  }
  return tools.ChooseByKey(keyCode);
}

bool KeyMap::ViewKey(int keyCode, int modifiers) {
  if (modifiers != wxMOD_NONE) return false;
  int kind = -1;
  // The digit's distance from '0' is the kind, so '7' gives 7; the keypad's codes form a separate
  // range, and -1 stays for other keys.
  if (keyCode >= '0' && keyCode <= '9') kind = keyCode - '0';
  if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) kind = keyCode - WXK_NUMPAD0;
  if (kind >= 0) {
    wxGetApp().SetCurrentTile(kind);
    return true;
  }
  const int level = frame.CurrentLevel();
  switch (keyCode) {
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: frame.SetLevel(level - 1, false); return true;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: frame.SetLevel(level + 1, false); return true;
    case WXK_HOME: case WXK_NUMPAD_HOME: frame.SetLevel(0, false); return true;
    // Levels count from zero here, so the last one is kLevelCount - 1.
    case WXK_END: case WXK_NUMPAD_END: frame.SetLevel(kLevelCount - 1, false); return true;
    default: return false;
  }
}
