#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

// Asks for one level number, 1 to 50, as the target of a level operation ("Copy level 7 over
// level:"). Levels are indexed 0 to 49 here as everywhere in the code. OK is enabled only while
// the field holds a number from 1 to 50: an empty field, letters or a number out of range are
// never taken for a level. The field is a plain text field: it never turns what was typed into
// another number behind the user's back (a spin field would make 999 into 50).
class LevelNumberDlg : public wxDialog {
 public:
  LevelNumberDlg(wxWindow* parent, const wxString& title, const wxString& promptText, int initialLevel);

  // The index chosen, 0 to 49, or -1 while the field holds no level number.
  int Level() const;
  void SetLevel(int index);
  wxString Prompt() const;
  // The field's text, as the user typed it.
  wxString Text() const;
  // Puts `text` into the field in place of what it held; the dialog hears of it as of typing.
  void EnterText(const wxString& text);
  bool CanAccept() const;  // whether OK is enabled

 private:
  void OnTextChanged(wxCommandEvent& event);
  void UpdateOk();

  wxStaticText* prompt;
  wxTextCtrl* number;
  wxButton* okButton = nullptr;
};
