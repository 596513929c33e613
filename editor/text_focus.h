#pragma once

#include <wx/textentry.h>
#include <wx/window.h>

// A text field (a text control, a combo box's or a spin control's entry) has the keyboard focus:
// the main window's key hooks then leave the keys to it.
inline bool TextFieldHasFocus() { return dynamic_cast<const wxTextEntry*>(wxWindow::FindFocus()) != nullptr; }
