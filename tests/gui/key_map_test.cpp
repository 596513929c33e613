// Who acts on a key: each class of key typed, as real key events, with each kind of control of
// the main window focused. A focused text field keeps every key, a focused button Space and
// Enter, the level slider its arrows and page keys; the menus' accelerators come next, then the
// tools, the cell cursor and the view.
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tool_box.h"
#include "gui_support.h"

namespace {

MirkMap& Map() { return *Frame().MapView(); }
LevelDocument& Document() { return App().Document(); }

// What the editor shows, before and after a key.
struct Seen {
  int level = 0;
  CellPoint cursor;
  std::string tool;
  int kind = 0;
  bool canRedo = false;
  std::size_t steps = 0;
  bool selected = false;
  wxString text;
};

Seen Look(const wxTextCtrl& field) {
  Seen seen;
  seen.level = Frame().CurrentLevel();
  seen.cursor = Map().Cursor();
  seen.tool = Frame().Tools().CurrentName();
  seen.kind = Map().Tile();
  seen.canRedo = Document().CanRedo();
  seen.steps = Document().History().Size();
  seen.selected = Map().HasSelection();
  seen.text = field.GetValue();
  return seen;
}

// Who acted, in words: "level 4", "cursor", "tool Rectangle", "kind 4", "undo", "paint",
// "unselect", "text", "button Save"; "nothing" when no one did.
std::string WhoActed(const Seen& before, const Seen& after, const std::vector<wxString>& pressed) {
  std::vector<std::string> acts;
  if (after.level != before.level) acts.push_back("level " + std::to_string(after.level));
  if (after.cursor != before.cursor) acts.push_back("cursor");
  if (after.tool != before.tool) acts.push_back("tool " + after.tool);
  if (after.kind != before.kind) acts.push_back("kind " + std::to_string(after.kind));
  if (after.canRedo && !before.canRedo) acts.push_back("undo");
  if (after.steps > before.steps) acts.push_back("paint");
  if (before.selected && !after.selected) acts.push_back("unselect");
  if (after.text != before.text) acts.push_back("text");
  for (const wxString& label : pressed) acts.push_back("button " + std::string(label.utf8_str()));
  std::string words;
  for (const std::string& act : acts) words += (words.empty() ? "" : ", ") + act;
  return words.empty() ? "nothing" : words;
}

struct Key {
  const char* name;
  int code;
  int modifiers;
};

struct Row {
  Key key;
  // Who acts, from level 1 (index 0), with the focus on the map view, a button, the slider and a text field; for a
  // button, "button" stands for the focused button's own press: its label, or a tool button's tool.
  const char* map;
  const char* button;
  const char* slider;
  const char* field;
};

using KeyMapTest = EditorTest;

TEST_F(KeyMapTest, EachKeyGoesToTheFocusedControlOrTheEditor) {
  LoadPlainLevelOne();
  Frame().EnableTest();
  wxWindow* panel = Map().GetParent();
  auto* field = new wxTextCtrl(panel, wxID_ANY);
  struct Remove {
    wxWindow* window;
    ~Remove() { window->Destroy(); }
  } removeField{field};
  std::vector<wxString> pressed;
  auto record = [&pressed](wxCommandEvent& event) {
    pressed.push_back(static_cast<wxButton*>(event.GetEventObject())->GetLabel());  // and pressed no further
  };
  Frame().Bind(wxEVT_BUTTON, record, kIdLevelDown, kIdTest);
  struct Unbind {
    decltype(record)& handler;
    ~Unbind() { Frame().Unbind(wxEVT_BUTTON, handler, kIdLevelDown, kIdTest); }
  } unbind{record};

  const Row rows[] = {
      {{"a tool's key", 'R', wxMOD_NONE}, "tool Rectangle", "tool Rectangle", "tool Rectangle", "text"},
      {{"a digit", '4', wxMOD_NONE}, "kind 4", "kind 4", "kind 4", "text"},
      {{"an arrow", WXK_RIGHT, wxMOD_NONE}, "cursor", "cursor", "level 1", "nothing"},
      {{"Page Down", WXK_PAGEDOWN, wxMOD_NONE}, "level 1", "level 1", "level 5", "nothing"},
      {{"Space", WXK_SPACE, wxMOD_NONE}, "paint", "button", "paint", "text"},
      {{"Enter", WXK_RETURN, wxMOD_NONE}, "paint", "button", "paint", "nothing"},
      {{"Esc", WXK_ESCAPE, wxMOD_NONE}, "unselect", "unselect", "unselect", "nothing"},
      {{"a menu accelerator", 'Z', wxMOD_CONTROL}, "undo", "undo", "undo", "undo"},
  };
  const int buttons[] = {kIdLevelDown, kIdLevelUp, kIdSave, kIdTest};
  wxUIActionSimulator input;
  Frame().Raise();
  for (const Row& row : rows) {
    struct Focus {
      wxWindow* window;
      const char* expected;
    };
    std::vector<Focus> focuses = {{&Map(), row.map}, {Frame().FindWindow(kIdLevelSlider), row.slider}, {field, row.field}};
    for (int id : buttons) focuses.push_back({Frame().FindWindow(id), row.button});
    focuses.push_back({Frame().FindWindow(ToolBox::IdOf("Fill")), row.button});
    for (const Focus& focus : focuses) {
      // The same start for every key: level 1 shown (plain), the pencil, a kind the cursor's
      // cell does not show, a selection, a step to undo, an empty field.
      Frame().SetLevel(0, false);
      Frame().Tools().ChooseByKey('B');
      Frame().SetCurrentTile(Document().Levels().GetCell(0, Map().Cursor().x, Map().Cursor().y) == 5 ? 6 : 5);
      Paint(0, 20, 10, Document().Levels().GetCell(0, 20, 10) == 1 ? 2 : 1);
      Map().SetSelection(CellRect{0, 0, 2, 2});
      field->ChangeValue("");
      pressed.clear();
      focus.window->SetFocus();
      PumpEvents(60);
      ASSERT_EQ(wxWindow::FindFocus(), focus.window) << focus.window->GetName();
      const Seen before = Look(*field);
      input.Char(row.key.code, row.key.modifiers);
      PumpEvents(60);
      std::string expected = focus.expected;
      if (expected == "button") {
        const bool toolButton = focus.window->GetId() == ToolBox::IdOf("Fill");
        expected = (toolButton ? "tool " : "button ") + std::string(focus.window->GetLabel().utf8_str());
      }
      EXPECT_EQ(WhoActed(before, Look(*field), pressed), expected)
          << row.key.name << " with the focus on " << focus.window->GetClassInfo()->GetClassName() << " "
          << focus.window->GetLabel();
    }
  }
}

}  // namespace
