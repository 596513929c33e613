#pragma once

#include <array>
#include <memory>

#include "editor/map_tool.h"

class MirkMap;
class wxCommandEvent;
class wxFrame;
class wxMenu;
class wxToolBar;

// The map view's tools and which one is current: the pencil (B) at start, the rectangle (R), the
// fill (F) and the selection (S). Builds the Tools menu and the tool bar's radio tools, keeps
// both checked on the current tool and hands it to the map view.
class ToolBox {
 public:
  enum class Kind { Pencil, Rectangle, Fill, Select };
  static constexpr int kKinds = 4;

  ToolBox(wxFrame& frame, MirkMap& map);
  ~ToolBox();
  ToolBox(const ToolBox&) = delete;
  ToolBox& operator=(const ToolBox&) = delete;

  // The Tools menu, for the frame's menu bar to own.
  wxMenu* BuildMenu();
  // Puts the tools onto `bar` (the caller realizes it).
  void AddTools(wxToolBar& bar);

  // Makes `kind` the current tool (also after a floating tool).
  void Choose(Kind kind);
  Kind Current() const { return current; }
  // Lets `floating` (a paste under the pointer) stand in for the current tool on the map view
  // until StopFloating or until a tool is chosen; the menu and the tool bar keep the tool chosen.
  void Float(MapTool& floating);
  void StopFloating();
  MapTool& CurrentTool() { return *tools[static_cast<std::size_t>(current)]; }
  // Another ROM is loaded: whatever is under way ends, the selection goes and no tool remembers
  // the levels of the ROM before.
  void ForgetLevels();
  // The menu and tool id of a tool (kIdPencil ...).
  static int IdOf(Kind kind);

 private:
  void OnChoose(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);

  wxFrame& frame;
  MirkMap& map;
  std::array<std::unique_ptr<MapTool>, kKinds> tools;
  Kind current = Kind::Pencil;
  wxMenu* menu = nullptr;
  wxToolBar* bar = nullptr;
};
