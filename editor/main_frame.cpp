#include "editor/main_frame.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>

#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/cell_clipboard.h"
#include "editor/cell_status.h"
#include "editor/compare_view.h"
#include "editor/key_map.h"
#include "editor/level_operations.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/mirk_icon.xpm"
#include "editor/overview_window.h"
#include "editor/path_display.h"
#include "editor/problems_view.h"
#include "editor/patch_maker.h"
#include "editor/replace_kind_dlg.h"
#include "editor/status_words.h"
#include "editor/tile_sheet.h"
#include "editor/tile_views.h"
#include "editor/tiled_exchange.h"
#include "editor/tool_box.h"
#include "editor/tool_buttons.h"
#include "editor/view_options.h"
#include "editor/warning_colour.h"
#include "tools/floating_paste.h"

namespace {

constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;
constexpr int kSliderPage = 5;
const char kTitle[] = "Mirk Toller";

}  // namespace

wxBEGIN_EVENT_TABLE(MirkFrame, wxFrame)
  EVT_CLOSE(MirkFrame::OnClose)
  EVT_MENU(kIdLoadFile, MirkFrame::OnLoadFile)
  EVT_MENU(kIdSaveFile, MirkFrame::OnSaveFile)
  EVT_MENU(kIdSaveAs, MirkFrame::OnSaveAs)
  EVT_MENU(kIdCalculateBits, MirkFrame::OnCalculateBits)
  EVT_MENU(kIdAbout, MirkFrame::OnAbout)
  EVT_MENU(kIdExit, MirkFrame::OnExit)
  EVT_MENU(kIdImportLevel, MirkFrame::OnImportLevel)
  EVT_MENU(kIdExportLevel, MirkFrame::OnExportLevel)
  EVT_MENU(kIdImportAllLevels, MirkFrame::OnImportAllLevels)
  EVT_MENU(kIdExportAllLevels, MirkFrame::OnExportAllLevels)
  EVT_MENU(kIdImportFromTiled, MirkFrame::OnImportFromTiled)
  EVT_MENU(kIdExportToTiled, MirkFrame::OnExportToTiled)
  EVT_MENU(kIdSaveTestLevelNumber, MirkFrame::OnToggleSaveTestLevelNumber)
  EVT_MENU(kIdOffsetDlgAtStart, MirkFrame::OnToggleOffsetDlgAtStart)
  EVT_MENU(kIdSelectEmulator, MirkFrame::OnSelectEmulator)
  EVT_MENU(kIdUndo, MirkFrame::OnUndo)
  EVT_MENU(kIdRedo, MirkFrame::OnRedo)
  EVT_MENU(kIdCut, MirkFrame::OnCut)
  EVT_MENU(kIdCopy, MirkFrame::OnCopy)
  EVT_MENU(kIdPaste, MirkFrame::OnPaste)
  EVT_MENU(kIdReplaceKind, MirkFrame::OnReplaceKind)
  EVT_MENU(kIdCreatePatch, MirkFrame::OnCreatePatch)
  EVT_MENU(kIdKeepBackups, MirkFrame::OnToggleKeepBackups)
  EVT_MENU(kIdReuseEmulator, MirkFrame::OnToggleReuseEmulator)
  EVT_MENU_RANGE(kIdCopyLevel, kIdClearLevel, MirkFrame::OnLevelOperation)
  EVT_MENU(kIdAllLevels, MirkFrame::OnAllLevels)
  EVT_MENU_RANGE(kIdZoomIn, kIdShowHiddenTiles, MirkFrame::OnViewOption)
  EVT_MENU_RANGE(wxID_FILE1, wxID_FILE8, MirkFrame::OnRecentFile)
  EVT_DROP_FILES(MirkFrame::OnDropFiles)
  EVT_ACTIVATE(MirkFrame::OnActivate)
  EVT_BUTTON(kIdLevelDown, MirkFrame::OnLevelDown)
  EVT_BUTTON(kIdLevelUp, MirkFrame::OnLevelUp)
  EVT_BUTTON(kIdSave, MirkFrame::OnSaveFile)
  EVT_BUTTON(kIdTest, MirkFrame::OnTest)
  EVT_COMMAND_SCROLL_TOP(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_BOTTOM(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_LINEUP(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_LINEDOWN(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_PAGEUP(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_PAGEDOWN(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_THUMBTRACK(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_THUMBRELEASE(kIdLevelSlider, MirkFrame::OnLevelScroll)
  EVT_COMMAND_SCROLL_CHANGED(kIdLevelSlider, MirkFrame::OnLevelScroll)
wxEND_EVENT_TABLE()

MirkFrame::MirkFrame(LevelDocument& document_, const TileSheet& tiles_, wxWindow* parent, wxWindowID id,
                     const wxString& title, const wxPoint& pos, const wxSize& size, long /*style*/)
    : wxFrame(parent, id, title, pos, size, kFrameStyle, "frame"),
      document(document_),
      tiles(tiles_),
      levelCount(kLevelCount) {
  BuildMenus();
  BuildControls();
  BuildTools();
  SetTitle(kTitle);
  // What the last Test did in the emulator, among others. Its tooltip is ShowStatus's, which
  // holds the whole of a message that the line shows shortened.
  CreateStatusBar(1, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE);
  LayOut();
  SetStartState();
  ConnectFeatures();
}

void MirkFrame::BuildMenus() { menus = std::make_unique<MainMenus>(*this); }

void MirkFrame::BuildControls() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  fileCaption = new wxStaticText(panel, wxID_ANY, "Editing File:", wxDefaultPosition, wxDefaultSize, 0);
  fileNameText = new wxStaticText(panel, wxID_ANY, "No File Loaded", wxDefaultPosition, wxDefaultSize, 0);
  levelText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  infoText = new wxStaticText(
      panel, wxID_ANY,
      "Info: Left mouse button - set tile. Right mouse button - copy tile from map.",
      wxDefaultPosition, wxDefaultSize, 0);
  levelDownButton = new wxButton(panel, kIdLevelDown, "Lvl -", wxDefaultPosition, wxDefaultSize, 0);
  levelSlider = new wxSlider(panel, kIdLevelSlider, 0, 0, 10, wxDefaultPosition, wxSize(295, 35),
                             wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP);
  levelUpButton = new wxButton(panel, kIdLevelUp, "Lvl +", wxDefaultPosition, wxDefaultSize, 0);
  saveButton = new wxButton(panel, kIdSave, "Save", wxDefaultPosition, wxDefaultSize, 0);
  testButton = new wxButton(panel, kIdTest, "Test", wxDefaultPosition, wxDefaultSize, 0);
  map = new MirkMap(panel, wxID_ANY, wxSize(452, 228), document, tiles);
  upperLine = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(30, 1), wxLI_HORIZONTAL);
  selWnd = new MirkSelWnd(panel, wxID_ANY, wxSize(36, 35), document, tiles);
  tileDivider = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(1, 30), wxLI_VERTICAL);
  lowerLine = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(30, 1), wxLI_HORIZONTAL);
  tileset = new MirkTileset(panel, wxID_ANY, wxSize(324, 36), document, tiles);
  budgetText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  // One line high also while empty, so that the window's size never depends on the text.
  budgetText->SetMinSize(wxSize(-1, budgetText->GetCharHeight()));
}

void MirkFrame::BuildTools() {
  toolBox = std::make_unique<ToolBox>(*this, *map);
  menus->Bar().Insert(3, toolBox->BuildMenu(), "&Tools");  // after View
  toolRow = toolBox->BuildButtons(*panel);  // above the level
  // The tool buttons follow the map view in tab order, and the keys start with the view (else
  // the toolkit gives them to the top left button before the tab order is set).
  toolBox->Buttons()->FollowInTabOrder(*map);
  map->SetFocus();
  keyMap = std::make_unique<KeyMap>(*this, *map, *toolBox);
  map->SetPreviewListener([this] { ShowBudget(); });
  map->SetStatusListener([this](const std::string& text) { ShowStatus(wxString::FromUTF8(text)); });
  paste = std::make_unique<FloatingPaste>(
      *map, [this] { toolBox->Float(*paste); }, [this] { toolBox->StopFloating(); });
  map->SetSelectionListener([this] { UpdateClipboardItems(); });
}

void MirkFrame::LayOut() {
  auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
  buttonColumn->Add(levelUpButton, 0, wxLEFT | wxTOP | wxBOTTOM, 4);
  buttonColumn->Add(levelDownButton, 0, wxLEFT | wxTOP | wxBOTTOM, 4);
  buttonColumn->Add(saveButton, 0, wxLEFT | wxTOP | wxBOTTOM, 4);
  buttonColumn->Add(testButton, 0, wxLEFT | wxTOP | wxBOTTOM, 4);

  // The column hangs 52 pixels below the top of the map row (a horizontal alignment flag would
  // be inert inside a horizontal sizer).
  auto* mapRow = new wxBoxSizer(wxHORIZONTAL);
  mapRow->Add(map, 0, 0, 0);
  mapRow->Add(buttonColumn, 0, wxTOP, 52);

  auto* tileRow = new wxBoxSizer(wxHORIZONTAL);
  tileRow->Add(selWnd, 0, 0, 0);
  tileRow->Add(tileDivider, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  tileRow->Add(tileset, 0, 0, 0);

  auto* captionColumn = new wxBoxSizer(wxVERTICAL);
  captionColumn->Add(fileCaption, 0, wxALIGN_RIGHT, 0);
  auto* nameColumn = new wxBoxSizer(wxVERTICAL);
  nameColumn->Add(fileNameText, 0, wxEXPAND, 0);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  fileRow->Add(captionColumn, 0, wxEXPAND, 0);
  fileRow->Add(nameColumn, 1, wxEXPAND | wxLEFT, 8);

  panelSizer = new wxBoxSizer(wxVERTICAL);
  panelSizer->Add(toolRow, 0, wxLEFT | wxRIGHT | wxTOP, 3);
  panelSizer->Add(mapRow, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, 8);
  panelSizer->Add(budgetText, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);  // the window's only extra height
  panelSizer->Add(upperLine, 0, wxEXPAND | wxALL, 8);
  panelSizer->Add(tileRow, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  panelSizer->Add(levelSlider, 1, wxALIGN_CENTER_HORIZONTAL, 0);
  panelSizer->Add(levelText, 0, wxALIGN_CENTER | wxBOTTOM, 4);
  panelSizer->Add(lowerLine, 0, wxEXPAND | wxBOTTOM, 4);
  panelSizer->Add(infoText, 0, wxEXPAND | wxLEFT, 8);
  panelSizer->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(panelSizer);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);
  frameSizer->Fit(this);
  Layout();
}

void MirkFrame::SetStartState() {
  levelSlider->SetRange(0, kLevelCount - 1);
  levelSlider->SetPageSize(kSliderPage);
  levelSlider->SetValue(0);

  levelSlider->Enable(false);
  levelDownButton->Enable(false);
  levelUpButton->Enable(false);
  saveButton->Enable(false);
  testButton->Enable(false);
  menus->Enable(kIdCreatePatch, false);  // made from the loaded ROM
  menus->Enable(kIdSaveAs, false);
  menus->Enable(kIdAllLevels, false);    // shows the loaded ROM's levels

  SetIcon(wxIcon(mirk_icon_xpm));
  DragAcceptFiles(true);  // a ROM dropped on the window is loaded
  ShowRecentFiles({});
}

void MirkFrame::ConnectFeatures() {
  viewOptions = std::make_unique<ViewOptions>(*this, menus->View(), *map, *selWnd, *tileset, wxGetApp().Prefs());
  viewOptions->Restore();  // 1x until the preferences are read
  cellStatus = std::make_unique<CellStatus>(*this, *map, document);
  map->SetCursorListener([this] { cellStatus->FollowCursor(); });
  problems = std::make_unique<ProblemsView>(*this, menus->View(), document);
  levelOperations = std::make_unique<LevelOperations>(document, *this);

  compareView = std::make_unique<CompareView>(*this, menus->View(), *map, document);
  document.SetChangeListener(this, [this] { OnDocumentChanged(); });
  OnDocumentChanged();
}

MirkFrame::~MirkFrame() {
  document.RemoveChangeListener(this);
  map->SetPreviewListener(nullptr);
  map->SetStatusListener(nullptr);
  map->SetSelectionListener(nullptr);
  map->SetCursorListener(nullptr);
  map->CancelTool();  // a floating paste gives the view back to the chosen tool
  paste.reset();
  keyMap.reset();
  toolBox.reset();  // before the map view goes with the other windows
  compareView.reset();
}

void MirkFrame::OnDocumentChanged() {
  const wxString title = document.IsModified() ? wxString("*") + kTitle : wxString(kTitle);
  if (GetTitle() != title) SetTitle(title);
  menus->ShowUndoRedo(document.UndoName(), document.CanUndo(), document.RedoName(), document.CanRedo());
  ShowBudget();
  UpdateClipboardItems();
  if (overview != nullptr && overview->IsShown()) overview->Canvas()->Follow();
  if (cellStatus) cellStatus->Update();
  if (problems) problems->Follow();
  if (compareView) compareView->Follow();
}

void MirkFrame::ShowBudget() {
  wxString text;
  bool fits = true;
  int64_t over = 0;
  if (document.IsOpen()) {
    const BudgetFigures figures = document.Budget(currentLevel);
    text = wxString::FromUTF8(BudgetLineText(figures) + (problems ? problems->BudgetSuffix() : ""));
    fits = figures.Fits();
    // The status line speaks of the levels as they stand, not of what floats over them.
    if (!figures.Fits()) over = figures.total - figures.budget;
    if (const PaintPreview* preview = map->Preview()) {
      // What the rectangle, line or paste floating over the level would change.
      text += wxString::FromUTF8(" \u00B7 " + BitChangeText(preview->bitChange));
      fits = figures.total + preview->bitChange <= figures.budget;
    }
  }
  if (budgetText->GetLabel() != text) budgetText->SetLabel(text);
  // The status line tells it too, once each time the levels come to need another number of bits
  // beyond the region.
  if (over != 0 && over != shownBitsOver) ShowStatus(wxString::FromUTF8(OverBudgetStatusText(over)));
  shownBitsOver = over;
  const bool warning = budgetText->GetForegroundColour() == WarningColour();
  if (warning != !fits) {
    budgetText->SetForegroundColour(fits ? wxNullColour : WarningColour());  // null: the usual one
    budgetText->Refresh();
  }
}

void MirkFrame::OnViewOption(wxCommandEvent& event) { viewOptions->OnCommand(event.GetId()); }

void MirkFrame::SetLevel(int index, bool force) {
  if (!document.IsOpen()) return;
  if (index < 0) index = 0;
  if (index > kLevelCount - 1) index = kLevelCount - 1;
  if (!force && index == currentLevel) return;
  currentLevel = index;
  levelSlider->SetValue(index);
  levelSlider->Refresh();  // a value set by a key or a button is not drawn by the toolkit until repainted
  map->SetLevel(index);
  levelText->SetLabel(wxString::Format("Editing Level:  %d", index + 1));
  ShowBudget();
  if (overview != nullptr) overview->Canvas()->SetShownLevel(index);
  cellStatus->Update();
  panelSizer->Layout();
}

void MirkFrame::ShowFileName(const wxString& romPath) {
  fileNameText->SetLabelText(romPath);  // an "&" in the path is no mnemonic
}

void MirkFrame::OnRomLoaded(const wxString& romPath, const wxString& emulatorPath) {
  ShowFileName(romPath);
  levelDownButton->Enable(true);
  levelUpButton->Enable(true);
  saveButton->Enable(true);
  menus->Enable(kIdCreatePatch, true);
  menus->Enable(kIdSaveAs, true);
  menus->Enable(kIdAllLevels, true);
  if (!emulatorPath.empty()) testButton->Enable(true);
  levelSlider->Enable(true);
  tileset->Refresh(false);
  SetCurrentTile(0);
  toolBox->ForgetLevels();
  compareView->RomLoaded();
  ShowStatus(wxEmptyString);  // what was said of the ROM before
  SetLevel(0, true);
}

void MirkFrame::SetCurrentTile(int kind) {
  selWnd->SetTile(kind);
  map->SetTile(kind);
  tileset->SetCurrent(kind);
}

void MirkFrame::RefreshMap() { map->SetLevel(currentLevel); }

void MirkFrame::EnableTest() { testButton->Enable(true); }

void MirkFrame::CheckSaveTestLevelNumber(bool on) { menus->Check(kIdSaveTestLevelNumber, on); }

void MirkFrame::CheckOffsetDlgAtStart(bool on) { menus->Check(kIdOffsetDlgAtStart, on); }

void MirkFrame::CheckKeepBackups(bool on) { menus->Check(kIdKeepBackups, on); }

void MirkFrame::CheckReuseEmulator(bool on) { menus->Check(kIdReuseEmulator, on); }

void MirkFrame::ShowStatus(const wxString& text) {
  statusText = text;
  wxStatusBar* bar = GetStatusBar();
  // The pane's border and the toolkit's margin take a few pixels of the bar's width.
  const int width = bar->GetClientSize().x - 2 * bar->GetCharWidth();
  SetStatusText(ShortenInWords(text, width, [bar](const wxString& part) { return bar->GetTextExtent(part).x; }));
  if (text.empty()) {
    bar->UnsetToolTip();
  } else {
    bar->SetToolTip(text);
  }
}

void MirkFrame::OnClose(wxCloseEvent& event) {
  wxGetApp().SavePrefs();  // also when the close is refused afterwards
  if (!event.CanVeto()) {
    Destroy();
    return;
  }
  if (wxGetApp().AskSaveChanges() != 0) {
    event.Veto();
    return;
  }
  Destroy();
}

void MirkFrame::OnLoadFile(wxCommandEvent&) { wxGetApp().LoadRom(); }

void MirkFrame::OnSaveFile(wxCommandEvent&) { wxGetApp().SaveRom(1); }

void MirkFrame::OnSaveAs(wxCommandEvent&) { wxGetApp().SaveAs().Run(); }

void MirkFrame::OnCalculateBits(wxCommandEvent&) { wxGetApp().ShowBitCalculation(); }

void MirkFrame::OnAbout(wxCommandEvent&) { wxGetApp().ShowAbout(); }

void MirkFrame::OnExit(wxCommandEvent&) { Close(false); }

void MirkFrame::OnImportLevel(wxCommandEvent&) {
  if (wxGetApp().ImportLevel(false, 0) == 0) RefreshMap();
}

void MirkFrame::OnExportLevel(wxCommandEvent&) { wxGetApp().ExportLevel(false, 0); }

void MirkFrame::OnImportAllLevels(wxCommandEvent&) {
  // Every level imported is one step, undone at once.
  document.BeginStep("Import All Levels");
  int index = 0;
  while (index < levelCount && wxGetApp().ImportLevel(true, index) == 0) ++index;
  document.EndStep();
  if (index > 0) RefreshMap();  // a missing file ends the run; the levels before it stay
}

void MirkFrame::OnExportAllLevels(wxCommandEvent&) {
  for (int index = 0; index < levelCount && wxGetApp().ExportLevel(true, index) == 0; ++index) {
  }
}

void MirkFrame::OnImportFromTiled(wxCommandEvent&) {
  if (TiledExchange(document, this).ImportLevel(currentLevel) == 0) RefreshMap();
}

void MirkFrame::OnExportToTiled(wxCommandEvent&) {
  TiledExchange exchange(document, this);
  if (exchange.ExportLevel(currentLevel) == 0) ShowStatus(exchange.Told());
}

void MirkFrame::OnToggleSaveTestLevelNumber(wxCommandEvent&) {
  wxGetApp().Prefs().SetSaveTestLevelNumber(menus->IsChecked(kIdSaveTestLevelNumber) ? 1 : 0);
}

void MirkFrame::OnToggleOffsetDlgAtStart(wxCommandEvent&) {
  wxGetApp().Prefs().SetOffsetDlgAtStart(menus->IsChecked(kIdOffsetDlgAtStart) ? 1 : 0);
}

void MirkFrame::OnSelectEmulator(wxCommandEvent&) { wxGetApp().SelectEmulator(); }

void MirkFrame::OnCreatePatch(wxCommandEvent&) {
  PatchMaker(document, *this, [] { return wxGetApp().AskSaveChanges(); }).Create();
}

void MirkFrame::OnToggleKeepBackups(wxCommandEvent&) {
  wxGetApp().Prefs().SetKeepBackups(menus->IsChecked(kIdKeepBackups) ? 1 : 0);
}

void MirkFrame::OnToggleReuseEmulator(wxCommandEvent&) {
  wxGetApp().Prefs().SetReuseEmulator(menus->IsChecked(kIdReuseEmulator) ? 1 : 0);
}

void MirkFrame::OnLevelDown(wxCommandEvent&) { SetLevel(currentLevel - 1, false); }

void MirkFrame::OnLevelUp(wxCommandEvent&) { SetLevel(currentLevel + 1, false); }

void MirkFrame::OnTest(wxCommandEvent&) {
  wxGetApp().SaveRom(CurrentLevel() + 1);
  wxGetApp().RunEmulator();  // also after a failure, which the user has already been told
}

void MirkFrame::OnLevelScroll(wxScrollEvent& event) { SetLevel(event.GetPosition(), false); }

// Undo and redo show the level the step changed, redrawn: the one shown when the step changed it.
void MirkFrame::OnUndo(wxCommandEvent&) {
  const int level = document.Undo(currentLevel);
  if (level >= 0) SetLevel(level, true);
}

void MirkFrame::OnRedo(wxCommandEvent&) {
  const int level = document.Redo(currentLevel);
  if (level >= 0) SetLevel(level, true);
}

void MirkFrame::UpdateClipboardItems() {
  const bool selected = document.IsOpen() && Selection().has_value();
  menus->EnableClipboard(selected, document.IsOpen());
}

std::optional<CellRect> MirkFrame::Selection() const {
  if (!map->HasSelection()) return std::nullopt;
  return map->Selection();
}

bool MirkFrame::CopySelection() {
  const std::optional<CellRect> selection = Selection();
  if (!document.IsOpen() || !selection) return false;
  return CellClipboard::Put(CopyBlock(ShownGrid(document.Levels(), currentLevel), *selection));
}

void MirkFrame::OnCut(wxCommandEvent&) {
  const std::optional<CellRect> selection = Selection();
  if (!CopySelection()) return;
  map->Apply(RectanglePaints(*selection, 0), "Cut");
}

void MirkFrame::OnCopy(wxCommandEvent&) { CopySelection(); }

void MirkFrame::OnPaste(wxCommandEvent&) {
  CellBlock block;
  if (!document.IsOpen() || !CellClipboard::Take(&block, this)) return;
  paste->Start(block);
}

void MirkFrame::OnReplaceKind(wxCommandEvent&) {
  if (!document.IsOpen()) return;
  ReplaceKindDlg dialog(this, document, tiles, currentLevel, Selection(), map->Tile(), replaceChoice);
  const bool ok = dialog.ShowModal() == wxID_OK;
  replaceChoice = dialog.Choice();  // offered again for the rest of the run
  if (ok && dialog.Apply() > 0) RefreshMap();
}

void MirkFrame::OnLevelOperation(wxCommandEvent& event) {
  static constexpr LevelOpKind kKinds[] = {LevelOpKind::Copy, LevelOpKind::Swap, LevelOpKind::Move,
                                           LevelOpKind::Clear};  // in id order
  levelOperations->Apply(kKinds[event.GetId() - kIdCopyLevel]);
}

void MirkFrame::OnAllLevels(wxCommandEvent&) {
  if (!document.IsOpen()) return;  // nothing to show yet
  if (overview == nullptr) overview = new MirkOverview(*this, document);
  overview->Canvas()->Follow();  // it follows changes only while shown
  overview->Show();
  overview->Raise();
  overview->Canvas()->ScrollToShown();
}

void MirkFrame::OnRecentFile(wxCommandEvent& event) {
  const wxString path = wxGetApp().Recent().PathToLoad(static_cast<std::size_t>(event.GetId() - wxID_FILE1));
  if (!path.empty()) wxGetApp().LoadRomFile(path);
}

// The first .nes file of those dropped is loaded as File > Load File loads a chosen one.
void MirkFrame::OnDropFiles(wxDropFilesEvent& event) {
  const wxString* files = event.GetFiles();
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
    if (wxFileName(files[i]).GetExt().Lower() == "nes") {
      wxGetApp().LoadRomFile(wxFileName(files[i]).GetAbsolutePath());
      return;
    }
  }
}

void MirkFrame::OnActivate(wxActivateEvent& event) {
  // Asked once the activation is over, not inside the toolkit's focus change. While a modal
  // dialog is up the window is disabled; the check waits for the next activation.
  if (event.GetActive() && IsEnabled()) CallAfter([] { wxGetApp().Watch().CheckOnDisk(); });
  event.Skip();  // the toolkit gives the focus back to the child that had it
}
