#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tools/map_tool.h"
#include "tools/tool_context.h"

// One tool as the Tools menu, the tool bar, the key map and the tests know it. A new tool is one
// row of ToolSpecs(), its icon and its cell work.
struct ToolSpec {
  const char* name;     // the menu item's and the tool bar's label ("Pencil"), its first letter the mnemonic
  char key;             // the key that chooses it, an upper-case letter ('B'), shown in the menu
  const char* iconSvg;  // its icon as SVG text on a 24 x 24 grid
  std::unique_ptr<MapTool> (*make)(ToolContext& context);
};

// Every tool, in the order of the menu and the tool bar; the first is the tool at start.
const std::vector<ToolSpec>& ToolSpecs();
// The index of the tool named `name`, or of the tool `key` chooses; -1 when there is none.
int ToolIndexOf(const char* name);
int ToolIndexOfKey(int key);
