#include "editor/level_number_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "level/level_set.h"

namespace {

// The level index that `text` names ("7" is index 6), or -1 when it is not a whole number from 1
// to 50. Spaces around the number are allowed; signs, letters and other characters are not.
int LevelOfText(const wxString& text) {
  wxString digits = text;
  digits.Trim(true).Trim(false);
  if (digits.empty()) return -1;
  long value = 0;
  for (const wxUniChar c : digits) {
    if (c < '0' || c > '9') return -1;
    value = std::min(value * 10 + static_cast<long>(c.GetValue() - '0'), 1000L);  // enough to be out of range
  }
  return value >= 1 && value <= kLevelCount ? static_cast<int>(value - 1) : -1;
}

}  // namespace

LevelNumberDlg::LevelNumberDlg(wxWindow* parent, const wxString& title, const wxString& promptText,
                               int initialLevel)
    : wxDialog(parent, wxID_ANY, title) {
  prompt = new wxStaticText(this, wxID_ANY, promptText);
  number = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", initialLevel + 1));
  number->SetInitialSize(wxSize(number->GetCharWidth() * 8, -1));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(prompt, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(number, 0, wxALIGN_CENTER_VERTICAL, 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(column);
  okButton = wxDynamicCast(FindWindow(wxID_OK), wxButton);
  number->Bind(wxEVT_TEXT, &LevelNumberDlg::OnTextChanged, this);
  number->SetFocus();
  number->SelectAll();  // typing replaces the number offered
  UpdateOk();
}

int LevelNumberDlg::Level() const { return LevelOfText(Text()); }

void LevelNumberDlg::SetLevel(int index) { number->SetValue(wxString::Format("%d", index + 1)); }

wxString LevelNumberDlg::Prompt() const { return prompt->GetLabel(); }

wxString LevelNumberDlg::Text() const { return number->GetValue(); }

void LevelNumberDlg::EnterText(const wxString& text) { number->SetValue(text); }  // sends wxEVT_TEXT

bool LevelNumberDlg::CanAccept() const { return okButton != nullptr && okButton->IsEnabled(); }

void LevelNumberDlg::OnTextChanged(wxCommandEvent& event) {
  UpdateOk();
  event.Skip();
}

void LevelNumberDlg::UpdateOk() {
  if (okButton != nullptr) okButton->Enable(Level() >= 0);
}
