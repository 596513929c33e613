#pragma once

#include <functional>

#include <wx/string.h>

// A message for a line `width` pixels wide: the whole text when it fits, else as many of its
// words as fit before "…" (one word cut only when not even the first fits). `measure` gives the
// width of a text in pixels.
wxString ShortenInWords(const wxString& text, int width, const std::function<int(const wxString&)>& measure);
