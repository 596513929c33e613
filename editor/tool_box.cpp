#include "editor/tool_box.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "document/level_document.h"
#include "editor/fill_tool.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/pencil_tool.h"
#include "editor/rectangle_tool.h"
#include "editor/select_tool.h"
#include "editor/tool_icons.h"

namespace {

struct ToolLabels {
  const char* menuLabel;
  const char* toolLabel;
  const char* tip;
  wxBitmapBundle (*icon)();
};

// In the order of ToolBox::Kind; the keys are the frame's (ToolKeys), shown here.
const ToolLabels kLabels[ToolBox::kKinds] = {
    {"&Pencil\tB", "Pencil", "Pencil (B)", PencilIcon},
    {"&Rectangle\tR", "Rectangle", "Rectangle (R)", RectangleIcon},
    {"&Fill\tF", "Fill", "Fill (F)", FillIcon},
    {"&Select\tS", "Select", "Select (S)", SelectIcon},
};

}  // namespace

ToolBox::ToolBox(wxFrame& frame_, MirkMap& map_) : frame(frame_), map(map_) {
  tools[static_cast<std::size_t>(Kind::Pencil)] = std::make_unique<PencilTool>(map);
  tools[static_cast<std::size_t>(Kind::Rectangle)] = std::make_unique<RectangleTool>(map);
  tools[static_cast<std::size_t>(Kind::Fill)] = std::make_unique<FillTool>(map);
  tools[static_cast<std::size_t>(Kind::Select)] = std::make_unique<SelectTool>(map);
  map.SetTool(&CurrentTool());
  frame.Bind(wxEVT_MENU, &ToolBox::OnChoose, this, kIdPencil, kIdSelect);
  frame.Bind(wxEVT_MENU, &ToolBox::OnSelectAll, this, kIdSelectAll);
}

ToolBox::~ToolBox() {
  frame.Unbind(wxEVT_MENU, &ToolBox::OnChoose, this, kIdPencil, kIdSelect);
  frame.Unbind(wxEVT_MENU, &ToolBox::OnSelectAll, this, kIdSelectAll);
  map.SetTool(nullptr);
}

int ToolBox::IdOf(Kind kind) { return kIdPencil + static_cast<int>(kind); }

wxMenu* ToolBox::BuildMenu() {
  menu = new wxMenu(wxEmptyString, 0);
  for (int i = 0; i < kKinds; ++i) {
    menu->Append(IdOf(static_cast<Kind>(i)), kLabels[i].menuLabel, wxEmptyString, wxITEM_RADIO);
  }
  menu->AppendSeparator();
  menu->Append(kIdSelectAll, "Select &All\tCtrl+Shift+A", wxEmptyString, wxITEM_NORMAL);
  menu->Check(IdOf(current), true);
  return menu;
}

void ToolBox::AddTools(wxToolBar& toolBar) {
  bar = &toolBar;
  for (int i = 0; i < kKinds; ++i) {
    const wxBitmapBundle icon = kLabels[i].icon();
    toolBar.AddRadioTool(IdOf(static_cast<Kind>(i)), kLabels[i].toolLabel, icon, wxBitmapBundle(), kLabels[i].tip);
  }
  toolBar.ToggleTool(IdOf(current), true);
}

void ToolBox::Choose(Kind kind) {
  if (menu != nullptr) menu->Check(IdOf(kind), true);
  if (bar != nullptr) bar->ToggleTool(IdOf(kind), true);
  if (kind == current && map.Tool() == &CurrentTool()) return;
  current = kind;
  map.SetTool(&CurrentTool());
}

void ToolBox::Float(MapTool& floating) { map.SetTool(&floating); }

void ToolBox::ForgetLevels() {
  map.CancelTool();
  map.ClearSelection();
  for (const auto& tool : tools) tool->ForgetLevels();
}

void ToolBox::StopFloating() {
  if (map.Tool() != &CurrentTool()) map.SetTool(&CurrentTool());
}

void ToolBox::OnChoose(wxCommandEvent& event) { Choose(static_cast<Kind>(event.GetId() - kIdPencil)); }

void ToolBox::OnSelectAll(wxCommandEvent&) {
  if (map.Document().IsOpen()) map.SetSelection(CellRect::Level());
}
