#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tools/map_tool.h"

class MirkMap;
class ToolButtons;
class wxCommandEvent;
class wxFrame;
class wxMenu;
class wxSizer;
class wxWindow;

// The map view's tools, made from the rows of ToolSpecs(), and which one is current (the first
// row's at start). Builds the Tools menu and the row of tool buttons from the same rows, keeps
// both checked on the current tool and hands it to the map view.
class ToolBox {
 public:
  ToolBox(wxFrame& frame, MirkMap& map);
  ~ToolBox();
  ToolBox(const ToolBox&) = delete;
  ToolBox& operator=(const ToolBox&) = delete;

  // The Tools menu, for the frame's menu bar to own.
  wxMenu* BuildMenu();
  // The tool buttons, children of `parent`, in a row sizer for the caller's sizer to own.
  wxSizer* BuildButtons(wxWindow& parent);
  // The tool buttons, or null before BuildButtons.
  ToolButtons* Buttons() const { return buttons.get(); }

  // Makes tool `index` (a row of ToolSpecs()) the current tool (also after a floating tool).
  void Choose(std::size_t index);
  // Chooses the tool whose key `key` is; false when no tool has it.
  bool ChooseByKey(int key);
  std::size_t Current() const { return current; }
  const char* CurrentName() const;
  // Lets `floating` (a paste under the pointer) stand in for the current tool on the map view
  // until StopFloating or until a tool is chosen; the menu and the buttons keep the tool chosen.
  void Float(MapTool& floating);
  void StopFloating();
  MapTool& CurrentTool() { return *tools[current]; }
  // Another ROM is loaded: whatever is under way ends, the selection goes and no tool remembers
  // the levels of the ROM before.
  void ForgetLevels();
  // The menu and button id of a tool, by its row or its name: kIdToolFirst and on.
  static int IdOf(std::size_t index);
  static int IdOf(const char* name);

 private:
  void OnChoose(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);

  wxFrame& frame;
  MirkMap& map;
  std::vector<std::unique_ptr<MapTool>> tools;
  std::size_t current = 0;
  wxMenu* menu = nullptr;
  std::unique_ptr<ToolButtons> buttons;
};
