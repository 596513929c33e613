/*
 * Makes the map tools from the rows of the tool table and keeps the menu, the buttons and the map
 * view in step. One row index serves for the tool, its table row and its command id, so menu
 * events, button clicks and keys all end in Choose. A floating tool replaces only what the map
 * view uses; current stays as it was, which is how StopFloating finds the way back.
 */
#include "editor/tool_box.h"

#include <stdexcept>

#include <wx/frame.h>
#include <wx/menu.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tool_buttons.h"
#include "tools/tool_table.h"

namespace {

int LastToolId() { return ToolBox::IdOf(ToolSpecs().size() - 1); }

}  // namespace

ToolBox::ToolBox(wxFrame& frame_, MirkMap& map_) : frame(frame_), map(map_) {
  // Checked before the range is bound, as ids past the block could collide with other commands.
  if (LastToolId() > kIdToolLast) throw std::logic_error("more tools than the tools' id block holds");
  // Pushed in table order, because an index into tools must also name the row.
  for (const ToolSpec& row : ToolSpecs()) tools.push_back(row.make(map));
  map.SetTool(&CurrentTool());
  frame.Bind(wxEVT_MENU, &ToolBox::OnChoose, this, kIdToolFirst, LastToolId());
  frame.Bind(wxEVT_MENU, &ToolBox::OnSelectAll, this, kIdSelectAll);
}

ToolBox::~ToolBox() {
  frame.Unbind(wxEVT_MENU, &ToolBox::OnChoose, this, kIdToolFirst, LastToolId());
  frame.Unbind(wxEVT_MENU, &ToolBox::OnSelectAll, this, kIdSelectAll);
  // The tools are destroyed after this body, so the map view must let go of its pointer first.
  map.SetTool(nullptr);
}

int ToolBox::IdOf(std::size_t index) { return kIdToolFirst + static_cast<int>(index); }

int ToolBox::IdOf(const char* name) {
  const int index = ToolIndexOf(name);
  // An unknown name gives wxID_NONE, not an id that belongs to another tool.
  return index < 0 ? wxID_NONE : IdOf(static_cast<std::size_t>(index));
}

const char* ToolBox::CurrentName() const { return ToolSpecs()[current].name; }

wxMenu* ToolBox::BuildMenu() {
  menu = new wxMenu(wxEmptyString, 0);
  const std::vector<ToolSpec>& specs = ToolSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    menu->Append(IdOf(i), wxString::Format("&%s\t%c", specs[i].name, specs[i].key), wxEmptyString, wxITEM_RADIO);
  }
  menu->AppendSeparator();
  menu->Append(kIdSelectAll, "Select &All\tCtrl+Shift+A", wxEmptyString, wxITEM_NORMAL);
  menu->Check(IdOf(current), true);
  return menu;
}

wxSizer* ToolBox::BuildButtons(wxWindow& parent) {
  buttons = std::make_unique<ToolButtons>(parent, [this](std::size_t index) { Choose(index); });
  buttons->Check(current);
  return buttons->MakeRow();
}

void ToolBox::Choose(std::size_t index) {
  if (index >= tools.size()) return;
  // The menu and buttons may not be built yet. They are set even when the tool is unchanged, since
  // a click may already have altered their own state.
  if (menu != nullptr) menu->Check(IdOf(index), true);
  if (buttons) buttons->Check(index);
  // While a tool floats, choosing the current one again must still put it back on the map view, so
  // an equal index alone is not enough to stop here.
  if (index == current && map.Tool() == &CurrentTool()) return;
  current = index;
  map.SetTool(&CurrentTool());
}

bool ToolBox::ChooseByKey(int key) {
  const int index = ToolIndexOfKey(key);
  if (index < 0) return false;
  Choose(static_cast<std::size_t>(index));
  return true;
}

void ToolBox::Float(MapTool& floating) { map.SetTool(&floating); }

void ToolBox::ForgetLevels() {
  // Cancelled first, while the tool in use, floating or not, is still the one on the map view.
  map.CancelTool();
  map.ClearSelection();
  for (const auto& tool : tools) tool->ForgetLevels();
}

void ToolBox::StopFloating() {
  if (map.Tool() != &CurrentTool()) map.SetTool(&CurrentTool());
}

void ToolBox::OnChoose(wxCommandEvent& event) { Choose(static_cast<std::size_t>(event.GetId() - kIdToolFirst)); }

void ToolBox::OnSelectAll(wxCommandEvent&) {
  if (map.Document().IsOpen()) map.SetSelection(CellRect::Level());
}
