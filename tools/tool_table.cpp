/*
 * Holds the one table that ties each tool's name, key, icon and maker together, and looks tools up
 * in it. A row's `make` builds its tool over the context given and hands ownership to the caller.
 * A tool's index is its row's position here, so moving a row changes what a stored index means.
 */
#include "tools/tool_table.h"

#include <cstring>

#include "tools/fill_tool.h"
#include "tools/pencil_tool.h"
#include "tools/select_tool.h"
#include "tools/shape_tool.h"

namespace {

// Icons on a 24 x 24 grid: lines of odd widths lie on half pixels so that they stay sharp at 1x.
const char kPencilSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<path d="M4 20 L5.5 15 L15.5 5 L19 8.5 L9 18.5 Z" fill="#f2b53a" stroke="#3a2a10" stroke-width="1.2" stroke-linejoin="round"/>
<path d="M15.5 5 L17 3.5 Q18 2.5 19 3.5 L20.5 5 Q21.5 6 20.5 7 L19 8.5 Z" fill="#e0607e" stroke="#3a2a10" stroke-width="1.2" stroke-linejoin="round"/>
<path d="M4 20 L5.5 15 L9 18.5 Z" fill="#f5deb3" stroke="#3a2a10" stroke-width="1.2" stroke-linejoin="round"/>
<path d="M4 20 L4.6 17.9 L6.1 19.4 Z" fill="#3a2a10"/>
</svg>)";

const char kRectangleSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<rect x="3.5" y="5.5" width="17" height="13" fill="#4a90d9" stroke="#1d3f66" stroke-width="1"/>
<rect x="5" y="7" width="14" height="2" fill="#8cbcec"/>
</svg>)";

const char kFillSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<path d="M8 9 V6.5 Q8 3.5 11 3.5 Q14 3.5 14 6.5 V9" fill="none" stroke="#2b3640" stroke-width="1.2"/>
<path d="M5.5 9 H16.5 L15.3 20.5 H6.7 Z" fill="#cfd8e0" stroke="#2b3640" stroke-width="1.2" stroke-linejoin="round"/>
<path d="M6.1 13 H15.9 L15.3 20 H6.7 Z" fill="#4a90d9"/>
<path d="M19.5 11 Q22 14.5 22 16 A2.5 2.5 0 0 1 17 16 Q17 14.5 19.5 11 Z" fill="#4a90d9" stroke="#1d3f66" stroke-width="0.8"/>
</svg>)";

// The dark dashes lie over a white outline of the same rectangle, so the gaps between them show
// white.
const char kSelectSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<rect x="3.5" y="5.5" width="17" height="13" fill="none" stroke="#ffffff" stroke-width="1"/>
<rect x="3.5" y="5.5" width="17" height="13" fill="none" stroke="#222222" stroke-width="1" stroke-dasharray="2 2"/>
</svg>)";

// A stair of cells from the bottom left to the top right, as a line lands on the level.
const char kLineSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<path d="M3.5 20.5 V16.5 H7.5 V12.5 H11.5 V8.5 H15.5 V4.5 H20.5 V8.5 H16.5 V12.5 H12.5 V16.5 H8.5 V20.5 Z" fill="#4a90d9" stroke="#1d3f66" stroke-width="1" stroke-linejoin="miter"/>
</svg>)";

// Turns two corner cells into the rectangle RectanglePaints takes, which gives it the signature of
// ShapePaints; LinePaints has that already and goes to MakeLine as it is.
CellPaints RectangleBetween(CellPoint from, CellPoint to, int kind) {
  return RectanglePaints(CellRect::Spanning(from, to), kind);
}

// Serves the tools whose constructor takes the context alone; each use in the table becomes a
// plain function whose address fits ToolSpec::make.
template <typename Tool>
std::unique_ptr<MapTool> Make(ToolContext& context) {
  return std::make_unique<Tool>(context);
}

// Make cannot serve here, since a ShapeTool also needs its shape, step name and framing.
std::unique_ptr<MapTool> MakeRectangle(ToolContext& context) {
  return std::make_unique<ShapeTool>(context, RectangleBetween, "Rectangle", true);
}

std::unique_ptr<MapTool> MakeLine(ToolContext& context) {
  return std::make_unique<ShapeTool>(context, LinePaints, "Line", false);
}

}  // namespace

const std::vector<ToolSpec>& ToolSpecs() {
  // Built on the first call and kept until the program ends, so references to the table and its
  // rows stay valid.
  static const std::vector<ToolSpec> specs = {
      {"Pencil", 'B', kPencilSvg, Make<PencilTool>},
      {"Rectangle", 'R', kRectangleSvg, MakeRectangle},
      {"Fill", 'F', kFillSvg, Make<FillTool>},
      {"Select", 'S', kSelectSvg, Make<SelectTool>},
      {"Line", 'L', kLineSvg, MakeLine},
  };
  return specs;
}

int ToolIndexOf(const char* name) {
  const std::vector<ToolSpec>& specs = ToolSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    // Compares the text, as equal names may lie at different addresses; case counts, so "pencil"
    // gives -1.
    if (std::strcmp(specs[i].name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The code is compared as it stands: 'R' gives 1, while 'r' and kKeyHome (313) give -1.
int ToolIndexOfKey(int key) {
  const std::vector<ToolSpec>& specs = ToolSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].key == key) return static_cast<int>(i);
  }
  return -1;
}
