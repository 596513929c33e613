#pragma once

class wxToolBar;

// Takes away the tool bar's overflow arrow, which the main window never needs: the window is
// always wide enough for every tool. Under GTK the arrow's icon is an SVG, and measuring the bar
// would load the SVG image loader (librsvg, some 8 MB) for it alone. Elsewhere it does nothing.
void RemoveOverflowArrow(wxToolBar& toolBar);
