#pragma once

#include <optional>

#include <wx/dialog.h>

#include "document/cell_painting.h"

class LevelDocument;
class TileSheet;
class wxBitmapComboBox;
class wxButton;
class wxCommandEvent;
class wxRadioBox;
class wxStaticText;

// Where Replace Kind replaces, in the order the dialog lists them.
enum class ReplaceScope { Selection, ShownLevel, AllLevels };

// What the dialog was last left with, which it offers again for the rest of the run.
struct ReplaceKindChoice {
  bool made = false;  // nothing yet: 0, the current kind, the selection or the level shown
  int from = 0;
  int to = 0;
  ReplaceScope scope = ReplaceScope::ShownLevel;
};

// Edit > Replace Kind: kind A becomes kind B in the selection, the level shown or all 50 levels.
// Before OK the dialog tells how many cells would change and the bits all levels would then
// take against the level data region's budget, counted on copies by the same code that replaces;
// a replace that would no longer fit is told in the warning colour and can still be made, as
// painting can.
class ReplaceKindDlg : public wxDialog {
 public:
  // `selection` null: there is none, and the dialog offers the level shown first. The kinds
  // offered are 0 and `toKind`, unless `last` holds the choice it was last left with: then its
  // kinds, and its scope where that is offered.
  ReplaceKindDlg(wxWindow* parent, LevelDocument& document, const TileSheet& tiles, int shownLevel,
                 std::optional<CellRect> selection, int toKind, const ReplaceKindChoice& last = {});
  // The kinds and scope chosen, to be offered next time.
  ReplaceKindChoice Choice() const;

  int FromKind() const;
  int ToKind() const;
  ReplaceScope Scope() const;
  // Choose as the user does; the counts follow.
  void SetKinds(int from, int to);
  void SetScope(ReplaceScope scope);
  bool CanChooseSelection() const;

  // What the dialog shows of the replace chosen, and whether in the warning colour.
  wxString CountText() const;
  bool Warns() const;

  // Makes the replace chosen, one step "Replace Kind"; returns the cells changed.
  int Apply();

 private:
  void OnChoice(wxCommandEvent& event);
  void UpdateCount();
  int ScopeLevel() const;  // -1: all levels
  const CellRect* ScopeRect() const;

  LevelDocument& document;
  int shownLevel;
  std::optional<CellRect> selection;
  wxBitmapComboBox* fromChoice;
  wxBitmapComboBox* toChoice;
  wxRadioBox* scopeBox;
  wxStaticText* countText;
};
