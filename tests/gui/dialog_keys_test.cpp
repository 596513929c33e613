// Enter and Esc in the editor's own dialogs, pressed as real keys in the real dialogs: Enter
// confirms (OK is the default button, and no other button takes the first focus), Esc cancels.
#include <memory>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "editor/level_number_dlg.h"
#include "editor/map_view.h"
#include "editor/offset_dlg.h"
#include "editor/replace_kind_dlg.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

// Stands in for the modal run of a dialog of type T: shows it for real, lets `before` look at it
// (and move the focus), presses `key` on the keyboard and returns the id of the button the key
// pressed, OK or Cancel (wxID_NONE when it pressed neither). The dialog's own handling of the
// button then hides it, as it ends a modal run.
template <typename T>
class PressKey : public wxExpectModalBase<T, PressKey<T>> {
 public:
  PressKey(int key, std::function<void(T*)> before = {}) : key_(key), before_(std::move(before)) {}

 protected:
  int OnInvoked(T* dialog) const override {
    auto pressed = std::make_shared<int>(wxID_NONE);
    dialog->Bind(wxEVT_BUTTON, [pressed](wxCommandEvent& event) {
      if (event.GetId() == wxID_OK || event.GetId() == wxID_CANCEL) *pressed = event.GetId();
      event.Skip();
    });
    dialog->Show();
    dialog->Raise();
    PumpEvents(200);
    if (before_) before_(dialog);
    wxUIActionSimulator().Char(key_);
    for (int i = 0; i < 20 && *pressed == wxID_NONE; ++i) PumpEvents(50);
    dialog->Hide();
    PumpEvents();
    return *pressed;
  }

 private:
  int key_;
  std::function<void(T*)> before_;
};

using DialogKeysTest = EditorTest;

// A ROM of the Expanded layout (header and size) that the editor has not seen: the dialog
// proposes the Expanded offsets, and Enter takes them.
wxString WriteUnseenExpandedRom(const wxString& name) {
  LevelSet levels;
  MakeLevels(&levels, 4);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 4);
  const wxString path = PathInTestFolder(name);
  WriteFileBytes(path, MakeRomImage(levels, chr, palette, kExpandedOffsets,
                                    std::vector<uint8_t>(static_cast<std::size_t>(kOffsetPresets[1].fileSize))));
  return path;
}

TEST_F(DialogKeysTest, EnterInTheOffsetsDialogOpensAnExpandedRomWithTheExpandedOffsets) {
  struct Case {
    const char* name;
    int focusRow;  // -1: the focus the dialog gave itself
    const char* file;  // a file the editor has not seen yet
  };
  for (const Case c : {Case{"first focus", -1, "unseen.nes"}, Case{"the last field", 4, "another.nes"}}) {
    const wxString rom = WriteUnseenExpandedRom(c.file);
    wxWindow* firstFocus = nullptr;
    wxString named;
    auto look = [&](OffsetDlg* dialog) {
      firstFocus = wxWindow::FindFocus();
      named = dialog->fileText->GetLabel();
      if (c.focusRow >= 0) {
        dialog->rows[c.focusRow].field->SetFocus();
        PumpEvents(100);
      }
      EXPECT_EQ(firstFocus, dialog->rows[0].field) << c.name << ": the first field, never a preset button";
    };
    wxTEST_DIALOG(EXPECT_EQ(App().LoadRomFile(rom), 0), PressKey<OffsetDlg>(WXK_RETURN, look));
    EXPECT_EQ(named, wxString("ROM: ") + c.file) << c.name;
    ASSERT_TRUE(App().IsRomLoaded()) << c.name;
    EXPECT_TRUE(SameOffsets(App().Document().Offsets(), kExpandedOffsets)) << c.name << App().Document().Offsets();
  }
}

TEST_F(DialogKeysTest, EscInTheOffsetsDialogCancelsTheLoad) {
  const wxString rom = WriteUnseenExpandedRom("unseen.nes");
  wxTEST_DIALOG(EXPECT_EQ(App().LoadRomFile(rom), 1), PressKey<OffsetDlg>(WXK_ESCAPE));
  EXPECT_FALSE(App().IsRomLoaded());
}

TEST_F(DialogKeysTest, EnterConfirmsAndEscCancelsTheLevelNumberAndReplaceKindDialogs) {
  struct Case {
    const char* name;
    int key;
    bool done;
  };
  for (const Case c : {Case{"Enter", WXK_RETURN, true}, Case{"Esc", WXK_ESCAPE, false}}) {
    LoadPlainLevelOne();  // level 1 all kind 0, kind 5 current
    wxTEST_DIALOG(SendCommand(kIdCopyLevel), PressKey<LevelNumberDlg>(c.key));
    EXPECT_EQ(App().Document().UndoName(), c.done ? "Copy Level" : "") << c.name;

    LoadPlainLevelOne();
    wxTEST_DIALOG(SendCommand(kIdReplaceKind), PressKey<ReplaceKindDlg>(c.key));
    EXPECT_EQ(App().Document().UndoName(), c.done ? "Replace Kind" : "") << c.name;
    EXPECT_EQ(App().Document().Levels().GetCell(0, 0, 0), c.done ? 5 : 0) << c.name;
  }
}

}  // namespace
