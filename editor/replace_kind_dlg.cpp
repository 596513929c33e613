/*
 * Lets the user choose two kinds and a scope, and shows what the replace would do before it is
 * made. The controls themselves hold the choice: FromKind, ToKind and Scope read them each time,
 * and ScopeLevel and ScopeRect turn the scope into the arguments that both the count and the
 * replace take. Any change of a control, by the user or through SetKinds and SetScope, must end in
 * UpdateCount, or the text would describe an earlier choice.
 */
#include "editor/replace_kind_dlg.h"

#include <wx/bitmap.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/level_bit_counts.h"
#include "document/level_document.h"
#include "editor/tile_sheet.h"
#include "editor/warning_colour.h"
#include "level/level_set.h"
#include "render/tile_pixels.h"

namespace {

wxString KindLabel(int kind) {
  if (kind == kKindGroupSprite) return wxString::Format("%d  group sprite", kind);
  if (kind == kKindSingleSprite) return wxString::Format("%d  single sprite", kind);
  return wxString::Format("%d", kind);
}

// A choice of the ten kinds, each beside its block when the tile sheet is built.
wxBitmapComboBox* KindChoice(wxWindow* parent, const TileSheet& tiles, int kind) {
  auto* choice = new wxBitmapComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                      nullptr, wxCB_READONLY);
  const wxImage* sheet = tiles.SheetImage();
  // Entries are added in kind order, so an entry's index is its kind; FromKind and ToKind rely on
  // this. The blocks lie side by side in the sheet's top row, kind 3 starting at x = 3 *
  // kBlockSize.
  for (int k = 0; k < kCellKinds; ++k) {
    if (sheet != nullptr && sheet->IsOk()) {
      choice->Append(KindLabel(k), wxBitmap(sheet->GetSubImage(wxRect(kBlockSize * k, 0, kBlockSize, kBlockSize))));
    } else {
      choice->Append(KindLabel(k));
    }
  }
  choice->SetSelection(kind);
  // Wide enough for the longest label beside its block and the drop-down button: the toolkit's
  // own size leaves the block out.
  choice->SetMinSize(wxSize(choice->GetTextExtent(KindLabel(kKindSingleSprite)).x + kBlockSize +
                                6 * choice->GetCharWidth() + 40,
                            -1));
  return choice;
}

}  // namespace

ReplaceKindDlg::ReplaceKindDlg(wxWindow* parent, LevelDocument& document_, const TileSheet& tiles,
                               int shownLevel_, std::optional<CellRect> selection_, int toKind,
                               const ReplaceKindChoice& last)
    : wxDialog(parent, wxID_ANY, L"Replace Kind"),
      document(document_),
      shownLevel(shownLevel_),
      selection(selection_) {
  fromChoice = KindChoice(this, tiles, 0);
  // A current kind outside the ten offered falls back to 0.
  toChoice = KindChoice(this, tiles, toKind >= 0 && toKind < kCellKinds ? toKind : 0);
  // These labels must stand in the order of ReplaceScope, whose values are used as item indexes:
  // Selection 0, ShownLevel 1, AllLevels 2.
  const wxString scopes[] = {"The selection", wxString::Format("Level %d", shownLevel + 1), "All 50 levels"};
  scopeBox = new wxRadioBox(this, wxID_ANY, "Where", wxDefaultPosition, wxDefaultSize, 3, scopes, 1,
                            wxRA_SPECIFY_COLS);
  scopeBox->Enable(static_cast<unsigned>(ReplaceScope::Selection), selection.has_value());
  scopeBox->SetSelection(static_cast<int>(selection ? ReplaceScope::Selection : ReplaceScope::ShownLevel));
  if (last.made) {
    fromChoice->SetSelection(last.from);
    toChoice->SetSelection(last.to);
    // A remembered scope of Selection is skipped when nothing is selected now, which leaves the
    // shown level set above; the remembered kinds still apply.
    if (last.scope != ReplaceScope::Selection || selection) scopeBox->SetSelection(static_cast<int>(last.scope));
  }
  // Keeps the room of the longest count below, whatever it says.
  countText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);

  auto* kinds = new wxFlexGridSizer(2, 8, 8);
  kinds->Add(new wxStaticText(this, wxID_ANY, "Replace kind:"), 0, wxALIGN_CENTER_VERTICAL);
  kinds->Add(fromChoice, 0, wxEXPAND);
  kinds->Add(new wxStaticText(this, wxID_ANY, "With kind:"), 0, wxALIGN_CENTER_VERTICAL);
  kinds->Add(toChoice, 0, wxEXPAND);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(kinds, 0, wxALL, 12);
  column->Add(scopeBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
  column->Add(countText, 0, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  // Room for the longest count, so that the dialog keeps its size while the counts change.
  countText->SetLabel(wxString::Format("%d cells change; the levels then take 888,888 of 888,888 bits "
                                       "(888,888 over)", kRows * kColumns * kLevelCount));
  // Measured while the longest text is in place and before the sizer fits the dialog. The
  // UpdateCount at the end of the constructor then replaces this placeholder with the real count.
  countText->SetMinSize(countText->GetTextExtent(countText->GetLabel()) + wxSize(2 * countText->GetCharWidth(), 0));
  SetSizerAndFit(column);

  fromChoice->Bind(wxEVT_COMBOBOX, &ReplaceKindDlg::OnChoice, this);
  toChoice->Bind(wxEVT_COMBOBOX, &ReplaceKindDlg::OnChoice, this);
  scopeBox->Bind(wxEVT_RADIOBOX, &ReplaceKindDlg::OnChoice, this);
  UpdateCount();
}

// `made` is set to true here, so that a dialog given this choice as `last` takes it over its
// defaults.
ReplaceKindChoice ReplaceKindDlg::Choice() const { return {true, FromKind(), ToKind(), Scope()}; }

int ReplaceKindDlg::FromKind() const { return fromChoice->GetSelection(); }

int ReplaceKindDlg::ToKind() const { return toChoice->GetSelection(); }

ReplaceScope ReplaceKindDlg::Scope() const { return static_cast<ReplaceScope>(scopeBox->GetSelection()); }

void ReplaceKindDlg::SetKinds(int from, int to) {
  fromChoice->SetSelection(from);
  toChoice->SetSelection(to);
  // Setting a selection from code sends no event, so OnChoice does not run and the count is
  // renewed here.
  UpdateCount();
}

void ReplaceKindDlg::SetScope(ReplaceScope scope) {
  if (scope == ReplaceScope::Selection && !selection) return;  // not offered
  scopeBox->SetSelection(static_cast<int>(scope));
  UpdateCount();
}

bool ReplaceKindDlg::CanChooseSelection() const {
  return scopeBox->IsItemEnabled(static_cast<unsigned>(ReplaceScope::Selection));
}

wxString ReplaceKindDlg::CountText() const { return countText->GetLabel(); }

// Reads the warning back from the colour UpdateCount gave the text, so no separate flag has to be
// kept in step.
bool ReplaceKindDlg::Warns() const { return countText->GetForegroundColour() == WarningColour(); }

int ReplaceKindDlg::Apply() {
  // Takes the same four values as CountReplace in UpdateCount, so the replace covers what was
  // counted.
  return ReplaceKind(document, FromKind(), ToKind(), ScopeLevel(), ScopeRect());
}

void ReplaceKindDlg::OnChoice(wxCommandEvent&) { UpdateCount(); }

// With the scope Selection this is the shown level too; ScopeRect then narrows it to the
// rectangle.
int ReplaceKindDlg::ScopeLevel() const { return Scope() == ReplaceScope::AllLevels ? -1 : shownLevel; }

const CellRect* ReplaceKindDlg::ScopeRect() const {
  // Points into this dialog's own `selection`, so it is valid only while the dialog lives. Null
  // means no rectangle limits the replace.
  return Scope() == ReplaceScope::Selection && selection ? &*selection : nullptr;
}

void ReplaceKindDlg::UpdateCount() {
  const ReplaceCount count = CountReplace(document, FromKind(), ToKind(), ScopeLevel(), ScopeRect());
  // Filling the budget exactly still fits: with a budget of 1000 bits, 1000 passes and 1001 warns.
  const bool fits = count.bits <= count.budget;
  countText->SetLabel(wxString::FromUTF8(ReplaceCountText(count)));
  // The null colour drops an earlier warning colour and returns the text to its default.
  countText->SetForegroundColour(fits ? wxNullColour : WarningColour());
  countText->Refresh();
}
