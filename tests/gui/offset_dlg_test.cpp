// The File Offsets dialog: its windows, the preset buttons and the parse of its fields on OK.
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editor/main_frame.h"
#include "offset_dlg_support.h"

namespace {

using Texts = std::vector<wxString>;

// The tests work in two ways. Some build an OffsetDlg and inspect its windows without showing it;
// the others go through Run, which shows it modally while a lambda plays the user: it edits fields
// or presses buttons, then returns the id that ends the dialog. Results are judged by the
// `offsets` record left in the dialog, since that is what a caller reads after ShowModal.
class OffsetDlgTest : public EditorTest {
 protected:
  // Shows a dialog holding `start`, lets `action` answer it and returns what ShowModal returned.
  int Run(const RomOffsets& start, ExpectOffsetDlg::Action action, RomOffsets* after) {
    // The record has to be set before ShowModal, because the action finds the fields already
    // filled from it.
    OffsetDlg dialog(&Frame(), wxID_ANY, "File Offsets");
    dialog.offsets = start;
    int result = 0;
    // The macro is a statement without a value, so the result of ShowModal is assigned inside it.
    // The record is read afterwards whichever id ended the dialog, which lets the Cancel test see
    // it too.
    wxTEST_DIALOG(result = dialog.ShowModal(), ExpectOffsetDlg(std::move(action)));
    *after = dialog.offsets;
    return result;
  }
};

TEST_F(OffsetDlgTest, WindowsInTraversalOrderAndLayout) {
  // The title passed in differs on purpose from the one expected: the dialog sets its own.
  OffsetDlg dialog(&Frame(), wxID_ANY, "Another Title");
  EXPECT_EQ(dialog.GetTitle(), "File Offsets");
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));

  // Keyboard traversal follows the order of the children.
  std::vector<wxWindow*> expected = {dialog.okButton, dialog.cancelButton, dialog.presetsBox,
                                     dialog.originalButton, dialog.expandedButton};
  // Each label comes directly before its field among the children.
  for (const OffsetDlg::Row& row : dialog.rows) {
    expected.push_back(row.label);
    expected.push_back(row.field);
  }
  expected.push_back(dialog.fileText);  // takes no focus
  const wxWindowList& children = dialog.GetChildren();
  // Fatal on a mismatch, because the loop below indexes `expected` once per child and would run
  // past its end if there were more children.
  ASSERT_EQ(children.size(), expected.size());
  std::size_t i = 0;
  for (wxWindow* child : children) EXPECT_EQ(child, expected[i++]) << "child " << i;

  EXPECT_EQ(dialog.okButton->GetId(), wxID_OK);
  EXPECT_EQ(dialog.cancelButton->GetId(), wxID_CANCEL);
  EXPECT_FALSE(dialog.okButton->GetLabel().empty()) << "the stock label";
  EXPECT_EQ(dialog.originalButton->GetId(), 6999);
  EXPECT_EQ(dialog.originalButton->GetLabel(), "Original");
  EXPECT_EQ(dialog.expandedButton->GetId(), 7000);
  EXPECT_EQ(dialog.expandedButton->GetLabel(), "Expanded");
  EXPECT_EQ(dialog.presetsBox->GetLabel(), "Presets");
  const char* labels[] = {"Level Start:", "Level Stop:", "Graphics:", "Palettes:", "Level Number:"};
  // The dialog was neither shown nor filled, so the fields are still empty here.
  for (int row = 0; row < OffsetDlg::kRows; ++row) {
    EXPECT_EQ(dialog.rows[row].label->GetLabel(), labels[row]);
    EXPECT_TRUE(dialog.rows[row].field->GetValue().empty());
  }

  // Presets side by side above the rows; Cancel left of OK at the bottom.
  const wxRect original = dialog.originalButton->GetRect();
  const wxRect expanded = dialog.expandedButton->GetRect();
  const wxRect ok = dialog.okButton->GetRect(), cancel = dialog.cancelButton->GetRect();
  // wxRect::GetRight and GetBottom give the last pixel inside the rectangle, so a strict
  // comparison with the next window's left or top edge means that the two don't overlap.
  EXPECT_LT(original.GetRight(), expanded.GetLeft());
  EXPECT_EQ(original.y, expanded.y);
  EXPECT_LT(cancel.GetRight(), ok.GetLeft());
  EXPECT_EQ(cancel.y, ok.y);
  for (int row = 1; row < OffsetDlg::kRows; ++row)
    EXPECT_LT(dialog.rows[row - 1].field->GetRect().y, dialog.rows[row].field->GetRect().y);
  EXPECT_LT(original.GetBottom(), dialog.rows[0].field->GetRect().y);
  EXPECT_LT(dialog.fileText->GetRect().GetBottom(), dialog.presetsBox->GetRect().y) << "the ROM named above";
  EXPECT_EQ(dialog.GetDefaultItem(), dialog.okButton) << "Enter confirms";
  EXPECT_LT(dialog.rows[4].field->GetRect().GetBottom(), ok.y);
  EXPECT_LT(dialog.rows[0].label->GetRect().GetRight(), dialog.rows[0].field->GetRect().x);
  // Equality rules out both clipped controls and spare space around them.
  EXPECT_EQ(dialog.GetClientSize(), dialog.GetSizer()->GetMinSize()) << "fitted to its sizer";
}

TEST_F(OffsetDlgTest, FillFieldsShowsHexadecimalWithoutTextEvents) {
  OffsetDlg dialog(&Frame(), wxID_ANY, "File Offsets");
  int textEvents = 0;
  // Text events are command events and propagate to the parent, so this one handler on the dialog
  // hears all five fields. wxTextCtrl::SetValue would send such events; ChangeValue would not.
  dialog.Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; });
  // Values appear as unsigned 32-bit numbers in upper case, without prefix or leading zeros.
  // Negative ones therefore take eight digits: -16 is 2^32 - 16, shown as FFFFFFF0.
  const struct {
    RomOffsets offsets;
    Texts texts;
  } cases[] = {
      {kOriginalOffsets, {"2A88", "400A", "5610", "38E", "663"}},
      {kExpandedOffsets, {"10", "4010", "9610", "438E", "4663"}},
      {{-1, 0, INT32_MAX, INT32_MIN, -16}, {"FFFFFFFF", "0", "7FFFFFFF", "80000000", "FFFFFFF0"}},
  };
  // One dialog serves all cases, so each fill also has to replace the text of the one before.
  for (const auto& c : cases) {
    dialog.offsets = c.offsets;
    dialog.FillFields();
    EXPECT_EQ(FieldTexts(dialog), c.texts);
  }
  EXPECT_EQ(textEvents, 0);
}

TEST_F(OffsetDlgTest, OkWithoutEditsGivesBackTheValuesShown) {
  // Starts zeroed, so the original offsets can only get here by way of the dialog.
  RomOffsets after{};
  Texts shown;
  EXPECT_EQ(Run(kOriginalOffsets,
                [&](OffsetDlg* dialog) {
                  shown = FieldTexts(*dialog);
                  return wxID_OK;
                },
                &after),
            wxID_OK);
  EXPECT_EQ(shown, (Texts{"2A88", "400A", "5610", "38E", "663"}));
  EXPECT_TRUE(SameOffsets(after, kOriginalOffsets)) << after;
}

// One text put into each row in turn: rows 1 to 4 give 0 where it holds no number, row 5 keeps
// the value it showed, and the level data region is kept at least one byte long.
TEST_F(OffsetDlgTest, ParsesEachRowLikeWcstolBase16) {
  // `parsed` tells whether the row takes `value` or falls back. Leading blanks, a 0x prefix and a
  // minus sign are accepted, and parsing stops at the first character that is no hexadecimal
  // digit, so "12G4" gives 0x12. Numbers above INT32_MAX, such as 80000000, count as no number.
  const struct {
    const char* text;
    bool parsed;
    int32_t value;
  } texts[] = {{" 2a88", true, 0x2A88}, {"0x2A88", true, 0x2A88}, {"12G4", true, 0x12},
               {"-10", true, -16},      {"", false, 0},           {"80000000", false, 0},
               {"FFFFFFFF", false, 0}};
  // Five different values, so that a row stored in the wrong member shows up. They also have start
  // below stop, so an untouched record needs no correction.
  const RomOffsets start{0x100, 0x200, 0x300, 0x400, 0x500};
  // Member pointers in the order of the dialog's rows, which lets the row index pick the member to
  // change.
  int32_t RomOffsets::*const fields[] = {&RomOffsets::LevStrt, &RomOffsets::LevStop,
                                         &RomOffsets::Graphic, &RomOffsets::Palette,
                                         &RomOffsets::TstLvlNum};
  for (const auto& t : texts) {
    for (int row = 0; row < OffsetDlg::kRows; ++row) {
      RomOffsets expected = start;
      expected.*fields[row] = t.parsed ? t.value : (row == 4 ? start.TstLvlNum : 0);
      // The stop gives way, never the start. "0x2A88" in row 1 passes the stop of 0x200, which
      // becomes 0x2A89; an empty row 2 makes the stop 0, which becomes 0x101.
      if (expected.LevStop <= expected.LevStrt) expected.LevStop = expected.LevStrt + 1;
      RomOffsets after{};
      Run(start,
          [&](OffsetDlg* dialog) {
            // The other four rows keep the text they were filled with and parse back to `start`.
            dialog->rows[row].field->SetValue(t.text);
            return wxID_OK;
          },
          &after);
      EXPECT_TRUE(SameOffsets(after, expected))
          << "text \"" << t.text << "\" in row " << row + 1 << ": " << after;
    }
  }
}

// Each field shows FFFFFFFF, which is above INT32_MAX and so counts as no number. The first four
// rows become 0, the stop is then raised to 1 to keep one byte, and the level number keeps its -1.
TEST_F(OffsetDlgTest, NegativeValuesShownInEightDigitsDoNotParseBack) {
  RomOffsets after{};
  Run({-1, -1, -1, -1, -1}, [](OffsetDlg*) { return wxID_OK; }, &after);
  EXPECT_TRUE(SameOffsets(after, RomOffsets{0, 1, 0, 0, -1})) << after;
}

TEST_F(OffsetDlgTest, EqualStartAndStopGiveAOneByteRegion) {
  RomOffsets after{};
  Run(kOriginalOffsets,
      [](OffsetDlg* dialog) {
        dialog->rows[0].field->SetValue("1234");
        dialog->rows[1].field->SetValue("1234");
        return wxID_OK;
      },
      &after);
  EXPECT_EQ(after.LevStrt, 0x1234);
  EXPECT_EQ(after.LevStop, 0x1235);
}

// A preset writes the record as well as the fields. The unparsable fifth field proves it: that row
// falls back to the record, which must already hold 0x4663 and no longer 0x663.
TEST_F(OffsetDlgTest, PresetButtonsFillRecordAndFields) {
  Texts shown;
  RomOffsets after{};
  EXPECT_EQ(Run(kOriginalOffsets,
                [&](OffsetDlg* dialog) {
                  // The click is processed before Press returns, so the fields can be read on the
                  // next line.
                  Press(dialog->expandedButton);
                  shown = FieldTexts(*dialog);
                  dialog->rows[4].field->SetValue("not a number");  // keeps the preset's value
                  return wxID_OK;
                },
                &after),
            wxID_OK);
  EXPECT_EQ(shown, (Texts{"10", "4010", "9610", "438E", "4663"}));
  EXPECT_TRUE(SameOffsets(after, kExpandedOffsets)) << after;

  // The other direction starts from the expanded offsets, so that the Original button has
  // something to change.
  EXPECT_EQ(Run(kExpandedOffsets,
                [&](OffsetDlg* dialog) {
                  Press(dialog->originalButton);
                  shown = FieldTexts(*dialog);
                  return wxID_OK;
                },
                &after),
            wxID_OK);
  EXPECT_EQ(shown, (Texts{"2A88", "400A", "5610", "38E", "663"}));
  EXPECT_TRUE(SameOffsets(after, kOriginalOffsets)) << after;
}

// A preset takes effect in the record at once and Cancel doesn't take it back. "zz" would turn the
// start into 0 if it were parsed, so a start of 0x10 shows that the fields were not read.
TEST_F(OffsetDlgTest, CancelKeepsThePresetPressedAndParsesNothing) {
  RomOffsets after{};
  EXPECT_EQ(Run(kOriginalOffsets,
                [](OffsetDlg* dialog) {
                  Press(dialog->expandedButton);
                  dialog->rows[0].field->SetValue("zz");
                  return wxID_CANCEL;
                },
                &after),
            wxID_CANCEL);
  EXPECT_TRUE(SameOffsets(after, kExpandedOffsets)) << after;
}

}  // namespace
