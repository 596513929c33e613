#pragma once

#include <wx/colour.h>

// The colour of a text that warns: levels that no longer fit the level data region.
inline wxColour WarningColour() { return wxColour(0xC0, 0x00, 0x00); }
