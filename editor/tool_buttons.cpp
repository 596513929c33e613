#include "editor/tool_buttons.h"

#include <algorithm>
#include <utility>

#include <wx/bmpbndl.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include "editor/tool_box.h"
#include "tools/tool_table.h"

namespace {

// The icons' size at 1x; the bundle rasterises each SVG only at the size the screen shows.
const wxSize kIconSize(24, 24);
// A button's size at 1x and the gap between two, as the toolkit's tool bars space their tools.
const wxSize kButtonSize(36, 34);
constexpr int kGap = 2;

}  // namespace

ToolButtons::ToolButtons(wxWindow& parent, std::function<void(std::size_t)> choose_) : choose(std::move(choose_)) {
  const std::vector<ToolSpec>& specs = ToolSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const wxBitmapBundle icon = wxBitmapBundle::FromSVG(specs[i].iconSvg, kIconSize);
    auto* button = new wxBitmapToggleButton(&parent, ToolBox::IdOf(i), icon, wxDefaultPosition, wxDefaultSize, 0,
                                            wxDefaultValidator, specs[i].name);
    button->SetMinSize(button->FromDIP(kButtonSize));
    button->SetLabel(specs[i].name);  // not shown beside the icon
    button->SetToolTip(wxString::Format("%s (%c)", specs[i].name, specs[i].key));
    button->Bind(wxEVT_TOGGLEBUTTON, &ToolButtons::OnToggle, this);
    button->Bind(wxEVT_LEFT_DOWN, &ToolButtons::OnLeftDown, this);
    button->Bind(wxEVT_LEFT_UP, &ToolButtons::OnLeftUp, this);
    buttons.push_back(button);
  }
}

ToolButtons::~ToolButtons() {
  for (wxBitmapToggleButton* button : buttons) {
    button->Unbind(wxEVT_TOGGLEBUTTON, &ToolButtons::OnToggle, this);
    button->Unbind(wxEVT_LEFT_DOWN, &ToolButtons::OnLeftDown, this);
    button->Unbind(wxEVT_LEFT_UP, &ToolButtons::OnLeftUp, this);
  }
}

wxSizer* ToolButtons::MakeRow() const {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (wxBitmapToggleButton* button : buttons) row->Add(button, 0, wxRIGHT, button->FromDIP(kGap));
  return row;
}

void ToolButtons::FollowInTabOrder(wxWindow& window) {
  wxWindow* previous = &window;
  for (wxBitmapToggleButton* button : buttons) {
    button->MoveAfterInTabOrder(previous);
    previous = button;
  }
}

void ToolButtons::Check(std::size_t index) {
  for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetValue(i == index);
}

bool ToolButtons::IsOneOfUs(const wxWindow* window) const {
  return std::find(buttons.begin(), buttons.end(), window) != buttons.end();
}

// A click on the pressed button raises it: choosing its tool again presses it back.
void ToolButtons::OnToggle(wxCommandEvent& event) {
  const auto found = std::find(buttons.begin(), buttons.end(), event.GetEventObject());
  if (found != buttons.end()) choose(static_cast<std::size_t>(found - buttons.begin()));
}

// The toolkit gives the focus to a button as it is pressed; once the click is over the focus
// goes back to where it was, so that the map view keeps its keys.
void ToolButtons::OnLeftDown(wxMouseEvent& event) {
  wxWindow* focused = wxWindow::FindFocus();
  focusBeforeClick = IsOneOfUs(focused) ? nullptr : focused;
  event.Skip();
}

void ToolButtons::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  wxWindow* button = static_cast<wxWindow*>(event.GetEventObject());
  wxWeakRef<wxWindow> back = focusBeforeClick;
  focusBeforeClick = nullptr;
  if (back) button->CallAfter([back] {
      if (back) back->SetFocus();
    });
}
