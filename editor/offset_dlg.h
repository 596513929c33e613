#pragma once

#include <wx/dialog.h>

#include "rom/rom_offsets.h"

class wxButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The "File Offsets" dialog of a ROM load: shows the five offsets of `offsets` as hexadecimal
// numbers, fills in the "Original" and "Expanded" layouts on request, and on OK reads the fields
// back into `offsets`. OK is the default button: Enter in a field confirms the offsets shown, Esc
// cancels. The first field has the focus when it opens, never a preset button (whose Enter would
// put another layout in place of the one proposed). A line above the presets names the ROM.
class OffsetDlg : public wxDialog {
 public:
  static constexpr int kRows = 5;
  enum { ID_ORIGINAL = 6999, ID_EXPANDED = 7000 };

  OffsetDlg(wxWindow* parent, wxWindowID id, const wxString& title,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~OffsetDlg() override;

  // Fills the fields, runs the dialog and, on OK, parses them into `offsets`: rows 1 to 4 give 0
  // where they hold no number, row 5 keeps its value, and the level data region is made at
  // least one byte long. Returns what the dialog ended with.
  int ShowModal() override;
  void FillFields();
  // The ROM the offsets are for, named above the presets.
  void SetFileName(const wxString& name);

  RomOffsets offsets{};  // the record shown and edited; filled by the caller

  wxStaticBox* presetsBox;
  wxButton* originalButton;
  wxButton* expandedButton;
  struct Row {
    wxStaticText* label;
    wxTextCtrl* field;
  };
  Row rows[kRows];  // Level Start, Level Stop, Graphics, Palettes, Level Number
  wxButton* okButton;
  wxButton* cancelButton;
  wxStaticText* fileText;  // "ROM: demo.nes"; made last, as it takes no focus

 private:
  void OnOriginal(wxCommandEvent& event);
  void OnExpanded(wxCommandEvent& event);
  void ApplyPreset(const RomOffsets& preset);

  wxDECLARE_EVENT_TABLE();
};
