#pragma once
// Answers the offsets dialog in tests: the action gets the dialog after its fields were filled,
// may edit fields or press buttons, and returns the id the dialog ends with.

#include <functional>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "editor/offset_dlg.h"
#include "gui_support.h"

class ExpectOffsetDlg : public wxExpectModalBase<OffsetDlg, ExpectOffsetDlg> {
 public:
  using Action = std::function<int(OffsetDlg*)>;
  explicit ExpectOffsetDlg(Action action) : action_(std::move(action)) {}

 protected:
  int OnInvoked(OffsetDlg* dialog) const override { return action_(dialog); }

 private:
  Action action_;
};

// The five field texts, top to bottom.
inline std::vector<wxString> FieldTexts(const OffsetDlg& dialog) {
  std::vector<wxString> texts;
  for (const OffsetDlg::Row& row : dialog.rows) texts.push_back(row.field->GetValue());
  return texts;
}

// Clicks a button of the dialog as the user would.
inline void Press(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}
