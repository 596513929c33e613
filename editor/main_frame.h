#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

#include "level/cell_edits.h"

class CellStatus;
class CompareView;
class LevelDocument;
class MirkMap;
class MirkOverview;
class ProblemsView;
class MirkSelWnd;
class MirkTileset;
class wxBoxSizer;
class wxButton;
class wxCloseEvent;
class wxActivateEvent;
class wxCommandEvent;
class wxDropFilesEvent;
class wxMenu;
class wxPanel;
class wxScrollEvent;
class wxSlider;
class wxStaticLine;
class wxStaticText;
class TileSheet;
class FloatingPaste;
class ToolBox;
class KeyMap;
class ViewOptions;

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
  kIdUndo = 13,
  kIdRedo = 14,
  kIdCreatePatch = 20,
  kIdKeepBackups = 21,
  kIdRecentFiles = 30,  // the File menu's submenu; its items are wxID_FILE1 to wxID_FILE8
  kIdCopyLevel = 31,
  kIdSwapLevels = 32,
  kIdMoveLevel = 33,
  kIdClearLevel = 34,
  kIdAllLevels = 35,
  kIdImportFromTiled = 36,
  kIdExportToTiled = 37,
  kIdReuseEmulator = 38,
  kIdSelectAll = 44,
  kIdCut = 50,
  kIdCopy = 51,
  kIdPaste = 52,
  kIdReplaceKind = 53,
  kIdZoomIn = 60,  // the View menu's zoom, grid and hidden tiles: 60 to 69
  kIdZoomOut = 61,
  kIdActualSize = 62,
  kIdShowGrid = 63,
  kIdShowHiddenTiles = 64,
  kIdProblems = 65,  // View > Problems (ProblemsView)
  kIdCompareWithRom = 70,  // the View menu's comparison (CompareView): 70 to 74
  kIdCompareWithPatch = 71,
  kIdStopComparing = 72,
  kIdNextDifference = 73,
  kIdPreviousDifference = 74,
  kIdToolFirst = 100,  // the Tools menu and tool bar: one id per row of ToolSpecs(), in its order
  kIdToolLast = 199,
  kIdLevelDown = 6999,
  kIdLevelSlider = 7000,
  kIdLevelUp = 7001,
  kIdSave = 7002,
  kIdTest = 7003,
};

// The editor's only top-level window: menus, level navigation, Save and Test, the texts that
// tell what is loaded, the bit budget line, and the map view, current-tile view and tile picker.
// Every command but Exit, Undo, Redo and the level navigation forwards to the application
// object. The window shows the document it is given and follows its changes: the budget line,
// the Undo and Redo items and the unsaved mark in the title.
class MirkFrame : public wxFrame {
 public:
  // The window always gets its fixed style (no resize border, no maximise box) and the title
  // "Mirk Toller", whatever `title` and `style` say.
  MirkFrame(LevelDocument& document, const TileSheet& tiles, wxWindow* parent, wxWindowID id,
            const wxString& title, const wxPoint& pos, const wxSize& size, long style);
  ~MirkFrame() override;

  void OnRomLoaded(const wxString& romPath, const wxString& emulatorPath);
  void SetLevel(int index, bool force);
  void SetCurrentTile(int kind);
  void RefreshMap();
  void EnableTest();
  void CheckSaveTestLevelNumber(bool on);
  void CheckOffsetDlgAtStart(bool on);
  void CheckKeepBackups(bool on);
  void CheckReuseEmulator(bool on);
  // Puts `text` into the status line under the window.
  void ShowStatus(const wxString& text);
  // Lists the ROMs in File > Recent Files, the latest first; the submenu is disabled while empty.
  void ShowRecentFiles(const std::vector<wxString>& paths);
  int CurrentLevel() const { return currentLevel; }

  // The views, for the application's tests and screenshots.
  MirkMap* MapView() const { return map; }
  MirkSelWnd* SelView() const { return selWnd; }
  MirkTileset* TilesetView() const { return tileset; }
  wxStaticText* BudgetText() const { return budgetText; }
  MirkOverview* Overview() const { return overview; }  // null until View > All Levels
  ProblemsView& Problems() const { return *problems; }  // View > Problems and the findings' words
  ToolBox& Tools() const { return *toolBox; }
  FloatingPaste& Paste() const { return *paste; }
  // The View menu's zoom, grid and hidden tiles.
  ViewOptions& Views() { return *viewOptions; }
  // The View menu's comparison with another ROM or a patch.
  CompareView& Comparison() const { return *compareView; }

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
  void OnImportFromTiled(wxCommandEvent& event);
  void OnExportToTiled(wxCommandEvent& event);
  void OnToggleSaveTestLevelNumber(wxCommandEvent& event);
  void OnToggleOffsetDlgAtStart(wxCommandEvent& event);
  void OnSelectEmulator(wxCommandEvent& event);
  void OnCreatePatch(wxCommandEvent& event);
  void OnToggleKeepBackups(wxCommandEvent& event);
  void OnToggleReuseEmulator(wxCommandEvent& event);
  void OnLevelDown(wxCommandEvent& event);
  void OnLevelUp(wxCommandEvent& event);
  void OnTest(wxCommandEvent& event);
  void OnLevelScroll(wxScrollEvent& event);
  void OnUndo(wxCommandEvent& event);
  void OnRedo(wxCommandEvent& event);
  void OnCut(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnReplaceKind(wxCommandEvent& event);
  void OnLevelOperation(wxCommandEvent& event);
  void OnAllLevels(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnViewOption(wxCommandEvent& event);

  // Brings the budget line, the Undo and Redo items and the title up to date.
  void OnDocumentChanged();
  void ShowBudget();
  // The selection of the map view, when there is one.
  std::optional<CellRect> Selection() const;
  // Cut and Copy need a selection, Paste a ROM.
  void UpdateClipboardItems();
  // The selection's cells on the clipboard; false when there is none or the clipboard is closed.
  bool CopySelection();

  LevelDocument& document;
  const TileSheet& tiles;
  wxMenu* optionsMenu;
  wxMenu* editMenu;
  wxMenu* recentMenu;
  wxStaticText* fileCaption;
  wxStaticText* fileNameText;
  wxStaticText* levelText;
  wxStaticText* infoText;
  wxStaticText* budgetText;  // the bits of all levels against the budget, under the map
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
  MirkOverview* overview = nullptr;  // made by the first View > All Levels; a child window
  std::unique_ptr<ToolBox> toolBox;    // the map view's tools, the Tools menu and the tool bar
  std::unique_ptr<KeyMap> keyMap;  // who gets each key
  std::unique_ptr<FloatingPaste> paste;  // Edit > Paste's block while it floats over the level
  int32_t currentLevel = 0;  // meaningful once a ROM is loaded
  int32_t levelCount;
  int64_t shownBitsOver = 0;  // what the status line last said the levels are over their budget
  std::unique_ptr<ViewOptions> viewOptions;
  std::unique_ptr<CellStatus> cellStatus;
  std::unique_ptr<ProblemsView> problems;
  std::unique_ptr<CompareView> compareView;

  wxDECLARE_EVENT_TABLE();
};
