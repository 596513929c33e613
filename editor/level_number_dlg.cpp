#include "editor/level_number_dlg.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "level/level_set.h"

LevelNumberDlg::LevelNumberDlg(wxWindow* parent, const wxString& title, const wxString& promptText,
                               int initialLevel)
    : wxDialog(parent, wxID_ANY, title) {
  prompt = new wxStaticText(this, wxID_ANY, promptText);
  number = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxSP_ARROW_KEYS, 1, kLevelCount, initialLevel + 1);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(prompt, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(number, 0, wxALIGN_CENTER_VERTICAL, 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(column);
  number->SetFocus();
}

int LevelNumberDlg::Level() const { return number->GetValue() - 1; }

void LevelNumberDlg::SetLevel(int index) { number->SetValue(index + 1); }

wxString LevelNumberDlg::Prompt() const { return prompt->GetLabel(); }
