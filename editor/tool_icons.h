#pragma once

#include <wx/bmpbndl.h>

// The tool bar's icons, drawn by us as SVG: sharp at every size the toolkit asks for.
wxBitmapBundle PencilIcon();
wxBitmapBundle RectangleIcon();
wxBitmapBundle FillIcon();
wxBitmapBundle SelectIcon();
