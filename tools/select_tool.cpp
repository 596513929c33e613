/*
 * Writes each span straight into the context's selection, with no preview.
 */
#include "tools/select_tool.h"

void SelectTool::Span(CellPoint from, CellPoint to) { context.SetSelection(CellRect::Spanning(from, to)); }
