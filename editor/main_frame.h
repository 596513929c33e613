#pragma once

#include <cstdint>

#include <wx/frame.h>

class MirkMap;
class MirkSelWnd;
class MirkTileset;
class wxBoxSizer;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxMenu;
class wxPanel;
class wxScrollEvent;
class wxSlider;
class wxStaticLine;
class wxStaticText;

// Menu item and control ids of the main window.
enum MirkId {
  kIdLoadFile = 1,
  kIdSaveFile = 2,
  kIdCalculateBits = 3,
  kIdExit = 4,
  kIdImportLevel = 5,
  kIdExportLevel = 6,
  kIdImportAllLevels = 7,
  kIdExportAllLevels = 8,
  kIdSaveTestLevelNumber = 9,
  kIdOffsetDlgAtStart = 10,
  kIdSelectEmulator = 11,
  kIdAbout = 12,
  kIdLevelDown = 6999,
  kIdLevelSlider = 7000,
  kIdLevelUp = 7001,
  kIdSave = 7002,
  kIdTest = 7003,
};

// The editor's only top-level window: menus, level navigation, Save and Test, the texts that
// tell what is loaded, and the map view, current-tile view and tile picker. Every command but
// Exit and the level navigation forwards to the application object.
class MirkFrame : public wxFrame {
 public:
  // The window always gets its fixed style (no resize border, no maximise box) and the title
  // "Mirk Toller", whatever `title` and `style` say.
  MirkFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
            const wxSize& size, long style);

  void OnRomLoaded(const wxString& romPath, const wxString& emulatorPath);
  void SetLevel(int index, bool force);
  void SetCurrentTile(int kind);
  void RefreshMap();
  void EnableTest();
  void CheckSaveTestLevelNumber(bool on);
  void CheckOffsetDlgAtStart(bool on);
  int CurrentLevel() const { return currentLevel; }

  // The views, for the application's tests and screenshots.
  MirkMap* MapView() const { return map; }
  MirkSelWnd* SelView() const { return selWnd; }
  MirkTileset* TilesetView() const { return tileset; }

 private:
  void OnClose(wxCloseEvent& event);
  void OnLoadFile(wxCommandEvent& event);
  void OnSaveFile(wxCommandEvent& event);
  void OnCalculateBits(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnImportLevel(wxCommandEvent& event);
  void OnExportLevel(wxCommandEvent& event);
  void OnImportAllLevels(wxCommandEvent& event);
  void OnExportAllLevels(wxCommandEvent& event);
  void OnToggleSaveTestLevelNumber(wxCommandEvent& event);
  void OnToggleOffsetDlgAtStart(wxCommandEvent& event);
  void OnSelectEmulator(wxCommandEvent& event);
  void OnLevelDown(wxCommandEvent& event);
  void OnLevelUp(wxCommandEvent& event);
  void OnTest(wxCommandEvent& event);
  void OnLevelScroll(wxScrollEvent& event);

  wxMenu* optionsMenu;
  wxStaticText* fileCaption;
  wxStaticText* fileNameText;
  wxStaticText* levelText;
  wxStaticText* infoText;
  wxButton* levelDownButton;
  wxButton* levelUpButton;
  wxButton* saveButton;
  wxButton* testButton;
  wxSlider* levelSlider;
  MirkMap* map;
  MirkSelWnd* selWnd;
  wxStaticLine* upperLine;
  wxStaticLine* tileDivider;
  wxStaticLine* lowerLine;
  MirkTileset* tileset;
  wxPanel* panel;
  wxBoxSizer* panelSizer;
  int32_t currentLevel = 0;  // meaningful once a ROM is loaded
  int32_t levelCount;

  wxDECLARE_EVENT_TABLE();
};
