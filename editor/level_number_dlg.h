#pragma once

#include <wx/dialog.h>

class wxSpinCtrl;
class wxStaticText;

// Asks for one level number, 1 to 50, as the target of a level operation ("Copy level 7 over
// level:"). Levels are indexed 0 to 49 here as everywhere in the code.
class LevelNumberDlg : public wxDialog {
 public:
  LevelNumberDlg(wxWindow* parent, const wxString& title, const wxString& promptText, int initialLevel);

  int Level() const;  // the index chosen, 0 to 49
  void SetLevel(int index);
  wxString Prompt() const;

 private:
  wxStaticText* prompt;
  wxSpinCtrl* number;
};
