#pragma once

#include <wx/gdicmn.h>

class wxImage;

// Reads `rect` of the screen from the X server itself (the toolkit's screen context keeps
// showing its first reading under Xvfb). Kept apart because the X11 headers' macros clash with
// other headers.
bool GrabScreen(const wxRect& rect, wxImage* image);
