/*
 * Switches off GTK's overflow arrow on a tool bar; other platforms ignore the call.
 */
#include "editor/tool_bar_arrow.h"

#include <wx/toolbar.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void RemoveOverflowArrow(wxToolBar& toolBar) {
#ifdef __WXGTK__
  gtk_toolbar_set_show_arrow(toolBar.GTKGetToolbar(), FALSE);
#else
  (void)toolBar;
#endif
}
