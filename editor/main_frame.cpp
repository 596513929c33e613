#include "editor/main_frame.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/mirk_icon.xpm"
#include "editor/tile_views.h"

namespace {

constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;
constexpr int kSliderPage = 5;

wxMenu* BuildFileMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdLoadFile, "L&oad File\tCtrl+O", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdSaveFile, "&Save File\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdCalculateBits, "&Calculate Bits Used\tCtrl+C", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdAbout, "&About\tCtrl+A", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdExit, "E&xit\tCtrl+X", wxEmptyString, wxITEM_NORMAL);
  return menu;
}

wxMenu* BuildLevelMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdImportLevel, "&Import Level\tCtrl+I", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdExportLevel, "&Export Level\tCtrl+E", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  menu->Append(kIdImportAllLevels, "&Import All Levels\tCtrl+V", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdExportAllLevels, "&Export All Levels\tCtrl+B", wxEmptyString, wxITEM_NORMAL);
  return menu;
}

wxMenu* BuildOptionsMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdSaveTestLevelNumber, "&Save Test Level Number\tCtrl+T", wxEmptyString, wxITEM_CHECK);
  menu->AppendSeparator();
  menu->Append(kIdOffsetDlgAtStart, "&Offset Dlg At Start\tCtrl+D", wxEmptyString, wxITEM_CHECK);
  menu->AppendSeparator();
  menu->Append(kIdSelectEmulator, "&Select Emulator\tCtrl+R", wxEmptyString, wxITEM_NORMAL);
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
  EVT_MENU(kIdSaveTestLevelNumber, MirkFrame::OnToggleSaveTestLevelNumber)
  EVT_MENU(kIdOffsetDlgAtStart, MirkFrame::OnToggleOffsetDlgAtStart)
  EVT_MENU(kIdSelectEmulator, MirkFrame::OnSelectEmulator)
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

MirkFrame::MirkFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long /*style*/)
    : wxFrame(parent, id, title, pos, size, kFrameStyle, "frame"), levelCount(kLevelCount) {
  optionsMenu = BuildOptionsMenu();
  auto* menuBar = new wxMenuBar();
  menuBar->Append(BuildFileMenu(), "&File");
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
  map = new MirkMap(panel, wxID_ANY, wxSize(452, 228));
  upperLine = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(30, 1), wxLI_HORIZONTAL);
  selWnd = new MirkSelWnd(panel, wxID_ANY, wxSize(36, 35));
  tileDivider = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(1, 30), wxLI_VERTICAL);
  lowerLine = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(30, 1), wxLI_HORIZONTAL);
  tileset = new MirkTileset(panel, wxID_ANY, wxSize(324, 36));

  SetTitle("Mirk Toller");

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

  SetIcon(wxIcon(mirk_icon_xpm));
}

void MirkFrame::SetLevel(int index, bool force) {
  if (!wxGetApp().IsRomLoaded()) return;
  if (index < 0) index = 0;
  if (index > kLevelCount - 1) index = kLevelCount - 1;
  if (!force && index == currentLevel) return;
  currentLevel = index;
  levelSlider->SetValue(index);
  map->SetLevel(index);
  levelText->SetLabel(wxString::Format("Editing Level:  %d", index + 1));
  panelSizer->Layout();
}

void MirkFrame::OnRomLoaded(const wxString& romPath, const wxString& emulatorPath) {
  fileNameText->SetLabelText(romPath);  // an "&" in the path is no mnemonic
  levelDownButton->Enable(true);
  levelUpButton->Enable(true);
  saveButton->Enable(true);
  if (!emulatorPath.empty()) testButton->Enable(true);
  levelSlider->Enable(true);
  tileset->Refresh(false);
  SetCurrentTile(0);
  SetLevel(0, true);
}

void MirkFrame::SetCurrentTile(int kind) {
  selWnd->SetTile(kind);
  map->SetTile(kind);
}

void MirkFrame::RefreshMap() { map->SetLevel(currentLevel); }

void MirkFrame::EnableTest() { testButton->Enable(true); }

void MirkFrame::CheckSaveTestLevelNumber(bool on) { optionsMenu->Check(kIdSaveTestLevelNumber, on); }

void MirkFrame::CheckOffsetDlgAtStart(bool on) { optionsMenu->Check(kIdOffsetDlgAtStart, on); }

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

void MirkFrame::OnSaveFile(wxCommandEvent&) {
  if (wxGetApp().SaveTestLevelNumber(1) == 0) wxGetApp().SaveMaps();
}

void MirkFrame::OnCalculateBits(wxCommandEvent&) { wxGetApp().ShowBitCalculation(); }

void MirkFrame::OnAbout(wxCommandEvent&) { wxGetApp().ShowAbout(); }

void MirkFrame::OnExit(wxCommandEvent&) { Close(false); }

void MirkFrame::OnImportLevel(wxCommandEvent&) {
  if (wxGetApp().ImportLevel(false, 0) == 0) RefreshMap();
}

void MirkFrame::OnExportLevel(wxCommandEvent&) { wxGetApp().ExportLevel(false, 0); }

void MirkFrame::OnImportAllLevels(wxCommandEvent&) {
  int index = 0;
  while (index < levelCount && wxGetApp().ImportLevel(true, index) == 0) ++index;
  if (index > 0) RefreshMap();  // a missing file ends the run; the levels before it stay
}

void MirkFrame::OnExportAllLevels(wxCommandEvent&) {
  for (int index = 0; index < levelCount && wxGetApp().ExportLevel(true, index) == 0; ++index) {
  }
}

void MirkFrame::OnToggleSaveTestLevelNumber(wxCommandEvent&) {
  wxGetApp().SetSaveTestLevelNumber(optionsMenu->IsChecked(kIdSaveTestLevelNumber) ? 1 : 0);
}

void MirkFrame::OnToggleOffsetDlgAtStart(wxCommandEvent&) {
  wxGetApp().SetOffsetDlgAtStart(optionsMenu->IsChecked(kIdOffsetDlgAtStart) ? 1 : 0);
}

void MirkFrame::OnSelectEmulator(wxCommandEvent&) { wxGetApp().SelectEmulator(); }

void MirkFrame::OnLevelDown(wxCommandEvent&) { SetLevel(currentLevel - 1, false); }

void MirkFrame::OnLevelUp(wxCommandEvent&) { SetLevel(currentLevel + 1, false); }

void MirkFrame::OnTest(wxCommandEvent&) {
  const int number = CurrentLevel() + 1;
  if (wxGetApp().SaveTestLevelNumber(number) == 0) wxGetApp().SaveMaps();
  wxGetApp().RunEmulator();  // also after a failure, which the user has already been told
}

void MirkFrame::OnLevelScroll(wxScrollEvent& event) { SetLevel(event.GetPosition(), false); }
