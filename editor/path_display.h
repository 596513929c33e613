#pragma once

#include <functional>

#include <wx/string.h>

// Paths as the editor shows them in menus and message boxes. A path may be far longer than any
// screen is wide (thousands of characters); shown whole, it would make a menu wider than the
// screen or push a box's buttons off it. Such a path is shortened in the middle: its start and
// the end of its folders stay around an ellipsis, and the file name stays whole.

// `path` shortened until `width` says it takes at most `maxWidth`. The folders are shortened
// first, the file name only when it alone is too wide (then its start and its end, with the
// extension, stay).
wxString ShortenedPath(const wxString& path, int maxWidth, const std::function<int(const wxString&)>& width);

// `path` for a message box: at most half the screen's width in the toolkit's usual font.
wxString PathForBox(const wxString& path);
// `path` for a menu item: at most a third of the screen's width.
wxString PathForMenu(const wxString& path);
