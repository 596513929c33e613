#include "editor/main_frame.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/cell_clipboard.h"
#include "editor/cell_status.h"
#include "editor/compare_view.h"
#include "editor/floating_paste.h"
#include "editor/key_map.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/mirk_icon.xpm"
#include "editor/overview_window.h"
#include "editor/path_display.h"
#include "editor/problems_view.h"
#include "editor/replace_kind_dlg.h"
#include "editor/tile_sheet.h"
#include "editor/tile_views.h"
#include "editor/tiled_exchange.h"
#include "editor/tool_box.h"
#include "editor/view_options.h"
#include "editor/warning_colour.h"

namespace {

constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;
constexpr int kSliderPage = 5;
const char kTitle[] = "Mirk Toller";

wxMenu* BuildFileMenu(wxMenu* recentMenu) {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdLoadFile, "L&oad File\tCtrl+O", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdRecentFiles, "Recent &Files", recentMenu);
  menu->Append(kIdSaveFile, "&Save File\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdCreatePatch, L"Create &Patch\u2026\tCtrl+P", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdCalculateBits, "&Calculate Bits Used\tCtrl+C", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdAbout, "&About\tCtrl+A", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdExit, "E&xit\tCtrl+X", wxEmptyString, wxITEM_NORMAL);
  return menu;
}

// Undo and Redo start disabled; their labels name the step they would undo or redo.
wxMenu* BuildEditMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdUndo, "&Undo\tCtrl+Z", wxEmptyString, wxITEM_NORMAL);
  wxMenuItem* redo = menu->Append(kIdRedo, "&Redo\tCtrl+Y", wxEmptyString, wxITEM_NORMAL);
  redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', kIdRedo));
  menu->Enable(kIdUndo, false);
  menu->Enable(kIdRedo, false);
  // Ctrl+X, Ctrl+C and Ctrl+V are Exit, Calculate Bits Used and Import All Levels: the clipboard
  // takes the keys that programs use where Ctrl+C is taken, and the older ones beside them.
  menu->AppendSeparator();
  wxMenuItem* cut = menu->Append(kIdCut, "Cu&t\tCtrl+Shift+X", wxEmptyString, wxITEM_NORMAL);
  cut->AddExtraAccel(wxAcceleratorEntry(wxACCEL_SHIFT, WXK_DELETE, kIdCut));
  wxMenuItem* copy = menu->Append(kIdCopy, "&Copy\tCtrl+Shift+C", wxEmptyString, wxITEM_NORMAL);
  copy->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_INSERT, kIdCopy));
  wxMenuItem* paste = menu->Append(kIdPaste, "&Paste\tCtrl+Shift+V", wxEmptyString, wxITEM_NORMAL);
  paste->AddExtraAccel(wxAcceleratorEntry(wxACCEL_SHIFT, WXK_INSERT, kIdPaste));
  menu->AppendSeparator();
  menu->Append(kIdReplaceKind, L"Replace &Kind\u2026\tCtrl+H", wxEmptyString, wxITEM_NORMAL);
  return menu;
}

// "+37 bits", "-12 bits": the change a preview would make.
std::string BitChangeText(int64_t change) {
  return (change < 0 ? "-" : "+") + GroupThousands(change < 0 ? -change : change) + " bits";
}

// "&Undo Paint\tCtrl+Z", or "&Undo\tCtrl+Z" when there is nothing to undo.
wxString EditLabel(const char* verb, const std::string& step, const char* accelerator) {
  wxString label = verb;
  if (!step.empty()) label += " " + wxString::FromUTF8(step);
  return label + "\t" + accelerator;
}

void EnableItem(wxMenu* menu, int id, bool enabled) {
  if (menu->IsEnabled(id) != enabled) menu->Enable(id, enabled);
}

void UpdateEditItem(wxMenu* menu, int id, const wxString& label, bool enabled) {
  if (menu->GetLabel(id) != label) menu->SetLabel(id, label);
  EnableItem(menu, id, enabled);
}

wxMenu* BuildViewMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdAllLevels, "&All Levels\tCtrl+L", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  wxMenuItem* zoomIn = menu->Append(kIdZoomIn, "Zoom &In\tCtrl++", wxEmptyString, wxITEM_NORMAL);
  zoomIn->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, '=', kIdZoomIn));
  zoomIn->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_ADD, kIdZoomIn));
  wxMenuItem* zoomOut = menu->Append(kIdZoomOut, "Zoom &Out\tCtrl+-", wxEmptyString, wxITEM_NORMAL);
  zoomOut->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, kIdZoomOut));
  menu->Append(kIdActualSize, "Actual &Size\tCtrl+0", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdShowGrid, "Show &Grid\tCtrl+G", wxEmptyString, wxITEM_CHECK);
  menu->Append(kIdShowHiddenTiles, "Show &Hidden Tiles\tCtrl+J", wxEmptyString, wxITEM_CHECK);
  return menu;
}

wxMenu* BuildLevelMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdImportLevel, "&Import Level\tCtrl+I", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdExportLevel, "&Export Level\tCtrl+E", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdImportAllLevels, "&Import All Levels\tCtrl+V", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdExportAllLevels, "&Export All Levels\tCtrl+B", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdImportFromTiled, L"Import from &Tiled\u2026", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdExportToTiled, L"Export t&o Tiled\u2026", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdCopyLevel, L"&Copy Level To\u2026", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdSwapLevels, L"S&wap With\u2026", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdMoveLevel, L"&Move To\u2026", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdClearLevel, "C&lear Level", wxEmptyString, wxITEM_NORMAL);
  return menu;
}

wxMenu* BuildOptionsMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdSaveTestLevelNumber, "&Save Test Level Number\tCtrl+T", wxEmptyString, wxITEM_CHECK);
  menu->AppendSeparator();
  menu->Append(kIdOffsetDlgAtStart, "&Offset Dlg At Start\tCtrl+D", wxEmptyString, wxITEM_CHECK);
  menu->AppendSeparator();
  menu->Append(kIdSelectEmulator, "&Select Emulator\tCtrl+R", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdReuseEmulator, "Re&use Running Emulator", wxEmptyString, wxITEM_CHECK);
  menu->AppendSeparator();
  menu->Append(kIdKeepBackups, "&Keep Backups", wxEmptyString, wxITEM_CHECK);
  return menu;
}

}  // namespace

wxBEGIN_EVENT_TABLE(MirkFrame, wxFrame)
  EVT_CLOSE(MirkFrame::OnClose)
  EVT_MENU(kIdLoadFile, MirkFrame::OnLoadFile)
  EVT_MENU(kIdSaveFile, MirkFrame::OnSaveFile)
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
  optionsMenu = BuildOptionsMenu();
  editMenu = BuildEditMenu();
  recentMenu = new wxMenu(wxEmptyString, 0);
  wxMenu* viewMenu = BuildViewMenu();
  auto* menuBar = new wxMenuBar();
  menuBar->Append(BuildFileMenu(recentMenu), "&File");
  menuBar->Append(editMenu, "&Edit");
  menuBar->Append(viewMenu, "&View");
  menuBar->Append(BuildLevelMenu(), "&Level");
  menuBar->Append(optionsMenu, "&Options");
  SetMenuBar(menuBar);

  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);

  // Created in keyboard tab order.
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
  toolBox = std::make_unique<ToolBox>(*this, *map);
  menuBar->Insert(3, toolBox->BuildMenu(), "&Tools");  // after View
  wxToolBar* toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);  // above the level
  toolBox->AddTools(*toolBar);
  toolBar->Realize();
  keyMap = std::make_unique<KeyMap>(*this, *map, *toolBox);
  map->SetPreviewListener([this] { ShowBudget(); });
  map->SetStatusListener([this](const std::string& text) { ShowStatus(wxString::FromUTF8(text)); });
  paste = std::make_unique<FloatingPaste>(*map, *toolBox);
  map->SetSelectionListener([this] { UpdateClipboardItems(); });
  budgetText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  // One line high also while empty, so that the window's size never depends on the text.
  budgetText->SetMinSize(wxSize(-1, budgetText->GetCharHeight()));

  SetTitle(kTitle);
  CreateStatusBar(1);  // what the last Test did in the emulator, among others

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

  levelSlider->SetRange(0, kLevelCount - 1);
  levelSlider->SetPageSize(kSliderPage);
  levelSlider->SetValue(0);

  levelSlider->Enable(false);
  levelDownButton->Enable(false);
  levelUpButton->Enable(false);
  saveButton->Enable(false);
  testButton->Enable(false);
  menuBar->Enable(kIdCreatePatch, false);  // made from the loaded ROM
  menuBar->Enable(kIdAllLevels, false);    // shows the loaded ROM's levels

  SetIcon(wxIcon(mirk_icon_xpm));
  DragAcceptFiles(true);  // a ROM dropped on the window is loaded
  ShowRecentFiles({});

  viewOptions = std::make_unique<ViewOptions>(*this, *viewMenu, *map, *selWnd, *tileset, wxGetApp().Prefs());
  viewOptions->Restore();  // 1x until the preferences are read
  cellStatus = std::make_unique<CellStatus>(*this, *map, document);
  map->SetCursorListener([this] { cellStatus->FollowCursor(); });
  problems = std::make_unique<ProblemsView>(*this, *viewMenu, document);

  compareView = std::make_unique<CompareView>(*this, *viewMenu, *map, document);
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
  UpdateEditItem(editMenu, kIdUndo, EditLabel("&Undo", document.UndoName(), "Ctrl+Z"), document.CanUndo());
  UpdateEditItem(editMenu, kIdRedo, EditLabel("&Redo", document.RedoName(), "Ctrl+Y"), document.CanRedo());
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
  map->SetLevel(index);
  levelText->SetLabel(wxString::Format("Editing Level:  %d", index + 1));
  ShowBudget();
  if (overview != nullptr) overview->Canvas()->SetShownLevel(index);
  cellStatus->Update();
  panelSizer->Layout();
}

void MirkFrame::OnRomLoaded(const wxString& romPath, const wxString& emulatorPath) {
  fileNameText->SetLabelText(romPath);  // an "&" in the path is no mnemonic
  levelDownButton->Enable(true);
  levelUpButton->Enable(true);
  saveButton->Enable(true);
  GetMenuBar()->Enable(kIdCreatePatch, true);
  GetMenuBar()->Enable(kIdAllLevels, true);
  if (!emulatorPath.empty()) testButton->Enable(true);
  levelSlider->Enable(true);
  tileset->Refresh(false);
  SetCurrentTile(0);
  toolBox->ForgetLevels();
  compareView->RomLoaded();
  SetLevel(0, true);
}

void MirkFrame::SetCurrentTile(int kind) {
  selWnd->SetTile(kind);
  map->SetTile(kind);
  tileset->SetCurrent(kind);
}

void MirkFrame::RefreshMap() { map->SetLevel(currentLevel); }

void MirkFrame::EnableTest() { testButton->Enable(true); }

void MirkFrame::CheckSaveTestLevelNumber(bool on) { optionsMenu->Check(kIdSaveTestLevelNumber, on); }

void MirkFrame::CheckOffsetDlgAtStart(bool on) { optionsMenu->Check(kIdOffsetDlgAtStart, on); }

void MirkFrame::CheckKeepBackups(bool on) { optionsMenu->Check(kIdKeepBackups, on); }

void MirkFrame::CheckReuseEmulator(bool on) { optionsMenu->Check(kIdReuseEmulator, on); }

void MirkFrame::ShowStatus(const wxString& text) { SetStatusText(text); }

void MirkFrame::ShowRecentFiles(const std::vector<wxString>& paths) {
  while (recentMenu->GetMenuItemCount() > 0) recentMenu->Destroy(recentMenu->FindItemByPosition(0));
  for (std::size_t i = 0; i < paths.size() && i < 8; ++i) {
    wxString label = PathForMenu(paths[i]);
    label.Replace("&", "&&");  // an "&" in a path is no mnemonic
    recentMenu->Append(wxID_FILE1 + static_cast<int>(i), wxString::Format("&%d %s", static_cast<int>(i + 1), label));
  }
  GetMenuBar()->Enable(kIdRecentFiles, !paths.empty());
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

void MirkFrame::OnExportToTiled(wxCommandEvent&) { TiledExchange(document, this).ExportLevel(currentLevel); }

void MirkFrame::OnToggleSaveTestLevelNumber(wxCommandEvent&) {
  wxGetApp().Prefs().SetSaveTestLevelNumber(optionsMenu->IsChecked(kIdSaveTestLevelNumber) ? 1 : 0);
}

void MirkFrame::OnToggleOffsetDlgAtStart(wxCommandEvent&) {
  wxGetApp().Prefs().SetOffsetDlgAtStart(optionsMenu->IsChecked(kIdOffsetDlgAtStart) ? 1 : 0);
}

void MirkFrame::OnSelectEmulator(wxCommandEvent&) { wxGetApp().SelectEmulator(); }

void MirkFrame::OnCreatePatch(wxCommandEvent&) { wxGetApp().Patches().Create(); }

void MirkFrame::OnToggleKeepBackups(wxCommandEvent&) {
  wxGetApp().Prefs().SetKeepBackups(optionsMenu->IsChecked(kIdKeepBackups) ? 1 : 0);
}

void MirkFrame::OnToggleReuseEmulator(wxCommandEvent&) {
  wxGetApp().Prefs().SetReuseEmulator(optionsMenu->IsChecked(kIdReuseEmulator) ? 1 : 0);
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
  EnableItem(editMenu, kIdCut, selected);
  EnableItem(editMenu, kIdCopy, selected);
  EnableItem(editMenu, kIdPaste, document.IsOpen());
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
  ReplaceKindDlg dialog(this, document, tiles, currentLevel, Selection(), map->Tile());
  if (dialog.ShowModal() == wxID_OK && dialog.Apply() > 0) RefreshMap();
}

void MirkFrame::OnLevelOperation(wxCommandEvent& event) {
  static constexpr LevelOpKind kKinds[] = {LevelOpKind::Copy, LevelOpKind::Swap, LevelOpKind::Move,
                                           LevelOpKind::Clear};  // in id order
  wxGetApp().LevelOps().Apply(kKinds[event.GetId() - kIdCopyLevel]);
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
