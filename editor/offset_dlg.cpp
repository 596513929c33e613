/*
 * Builds the dialog's controls and layout, and carries the offsets between the `offsets` record
 * and the hexadecimal text fields. Row i of the dialog stands for entry i of kOffsetFields, which
 * gives both the label and the record member, so plain loops fill and read the rows. The caller
 * sets `offsets` before ShowModal, which writes it into the fields. A preset replaces the record
 * and refills the fields at once, while typed text reaches the record only after OK.
 */
#include "editor/offset_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

static_assert(OffsetDlg::kRows == kOffsetFieldCount, "one row for each offset");
// Counted from 0, so this is the fifth row. The assertion below stops the build if the table is
// reordered, as ShowModal would then keep the wrong member.
constexpr int kLevelNumberRow = 4;
static_assert(kOffsetFields[kLevelNumberRow].member == &RomOffsets::TstLvlNum, "the level number row");

}  // namespace

wxBEGIN_EVENT_TABLE(OffsetDlg, wxDialog)
  EVT_BUTTON(OffsetDlg::ID_ORIGINAL, OffsetDlg::OnOriginal)
  EVT_BUTTON(OffsetDlg::ID_EXPANDED, OffsetDlg::OnExpanded)
wxEND_EVENT_TABLE()

OffsetDlg::OffsetDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE) {
  // Keyboard traversal follows the order of creation.
  okButton = new wxButton(this, wxID_OK, wxEmptyString);
  cancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString);
  presetsBox = new wxStaticBox(this, wxID_ANY, "Presets");
  originalButton = new wxButton(this, ID_ORIGINAL, kOffsetPresets[0].button);
  expandedButton = new wxButton(this, ID_EXPANDED, kOffsetPresets[1].button);
  for (int i = 0; i < kRows; ++i) {
    rows[i].label = new wxStaticText(this, wxID_ANY, wxString(kOffsetFields[i].label) + ":");
    rows[i].field = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  }
  fileText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxST_ELLIPSIZE_MIDDLE);
  fileText->SetMinSize(wxSize(-1, fileText->GetCharHeight()));  // one line also before it is named
  SetTitle("File Offsets");
  okButton->SetDefault();

  auto* presets = new wxStaticBoxSizer(presetsBox, wxHORIZONTAL);
  presets->Add(originalButton, 1, wxLEFT | wxTOP | wxBOTTOM, 3);
  presets->Add(expandedButton, 1, wxALL, 3);

  // wxEXPAND already makes the grid as wide as the column, so it needs no centring.
  auto* grid = new wxFlexGridSizer(kRows, 2, 8, 8);
  for (const Row& row : rows) {
    grid->Add(row.label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 0);
    grid->Add(row.field, 0, wxEXPAND, 0);
  }

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Cancel stands left of OK on screen, although OK was created first and so comes first in
  // keyboard traversal.
  buttons->Add(cancelButton, 1, wxEXPAND, 0);
  buttons->Add(okButton, 1, wxEXPAND | wxLEFT, 8);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(fileText, 0, wxEXPAND | wxBOTTOM, 8);
  column->Add(presets, 0, wxEXPAND, 0);
  column->Add(grid, 0, wxEXPAND | wxTOP, 8);
  column->Add(buttons, 0, wxEXPAND | wxTOP, 8);

  auto* outer = new wxBoxSizer(wxHORIZONTAL);
  outer->Add(column, 1, wxEXPAND | wxALL, 8);
  SetSizerAndFit(outer);
  Layout();
  rows[0].field->SetFocus();
}

OffsetDlg::~OffsetDlg() = default;

void OffsetDlg::FillFields() {
  for (int i = 0; i < kRows; ++i) {
    // A negative value shows as its 32-bit two's complement, which does not parse back.
    rows[i].field->ChangeValue(
        wxString::Format("%X", static_cast<unsigned>(offsets.*kOffsetFields[i].member)));
  }
}

void OffsetDlg::SetFileName(const wxString& name) {
  fileText->SetLabelText("ROM: " + name);  // an "&" in the name is no mnemonic
  // The tooltip gives the whole name where the line has shortened its middle.
  fileText->SetToolTip(name);
}

int OffsetDlg::ShowModal() {
  FillFields();
  rows[0].field->SetFocus();
  rows[0].field->SelectAll();
  const int result = wxDialog::ShowModal();
  if (result != wxID_OK) return result;
  // A field without a number gives 0, except the level number, which keeps its value.
  for (int i = 0; i < kRows; ++i) {
    // Clearing has to come before parsing: the parse result is not checked, so a field without a
    // number leaves whatever the record already holds.
    if (i != kLevelNumberRow) offsets.*kOffsetFields[i].member = 0;
  }
  for (int i = 0; i < kRows; ++i) {
    ParseHexOffset(rows[i].field->GetValue().ToStdString(wxConvUTF8), &(offsets.*kOffsetFields[i].member));
  }
  // Runs after all fields are parsed, as it needs the final start and stop together; two empty
  // fields, for example, leave both at 0.
  RepairLevelStop(&offsets);
  return result;
}

// Copies the whole record, level number included, so anything typed before is overwritten.
void OffsetDlg::ApplyPreset(const RomOffsets& preset) {
  offsets = preset;
  FillFields();
}

void OffsetDlg::OnOriginal(wxCommandEvent&) { ApplyPreset(kOffsetPresets[0].offsets); }

void OffsetDlg::OnExpanded(wxCommandEvent&) { ApplyPreset(kOffsetPresets[1].offsets); }
