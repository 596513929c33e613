#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

#include "editor/main_menus.h"
#include "editor/replace_kind_dlg.h"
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
class wxPanel;
class wxScrollEvent;
class wxSlider;
class wxStaticLine;
class wxStaticText;
class TileSheet;
class FloatingPaste;
class LevelOperations;
class ToolBox;
class KeyMap;
class ViewOptions;

// The editor's only top-level window: menus, level navigation, Save and Test, the texts that
// tell what is loaded, the bit budget line, and the map view, current-tile view and tile picker.
// Commands on the ROM and the preferences forward to the application object; those that work
// on the level shown (the edits, the level operations, Tiled, the views) are the window's own
// and use the features it owns. The window shows the document it is given and follows its
// changes: the budget line, the Undo and Redo items and the unsaved mark in the title.
class MirkFrame : public wxFrame {
 public:
  // The window always gets its fixed style (no resize border, no maximise box) and the title
  // "Mirk Toller", whatever `title` and `style` say.
  MirkFrame(LevelDocument& document, const TileSheet& tiles, wxWindow* parent, wxWindowID id,
            const wxString& title, const wxPoint& pos, const wxSize& size, long style);
  ~MirkFrame() override;

  void OnRomLoaded(const wxString& romPath, const wxString& emulatorPath);
  // Names the ROM being edited under the map (also after Save As).
  void ShowFileName(const wxString& romPath);
  void SetLevel(int index, bool force);
  void SetCurrentTile(int kind);
  void RefreshMap();
  void EnableTest();
  void CheckSaveTestLevelNumber(bool on);
  void CheckOffsetDlgAtStart(bool on);
  void CheckKeepBackups(bool on);
  void CheckReuseEmulator(bool on);
  // Puts `text` into the status line under the window: shortened in words when it is too long
  // for the line, whole in the line's tooltip.
  void ShowStatus(const wxString& text);
  // The text the status line last got, whole.
  const wxString& StatusText() const { return statusText; }
  // Lists the ROMs in File > Recent Files, the latest first; the submenu is disabled while empty.
  void ShowRecentFiles(const std::vector<wxString>& paths) { menus->ShowRecentFiles(paths); }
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
  // The steps of building the window, in the order the constructor takes them.
  void BuildMenus();
  // The panel and its controls, created in keyboard tab order, and the budget line.
  void BuildControls();
  // The map view's tools: the Tools menu, the tool buttons, their keys and the floating paste.
  void BuildTools();
  void LayOut();
  // No ROM yet: the level controls and what needs a ROM disabled, the icon, dropped files.
  void SetStartState();
  // The frame's own features and the listeners that keep the window up to date.
  void ConnectFeatures();

  void OnClose(wxCloseEvent& event);
  void OnLoadFile(wxCommandEvent& event);
  void OnSaveFile(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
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
  std::unique_ptr<MainMenus> menus;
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
  wxSizer* toolRow = nullptr;  // the tool buttons above the level, laid out by LayOut
  MirkOverview* overview = nullptr;  // made by the first View > All Levels; a child window
  std::unique_ptr<ToolBox> toolBox;    // the map view's tools, the Tools menu and the tool buttons
  std::unique_ptr<KeyMap> keyMap;  // who gets each key
  std::unique_ptr<FloatingPaste> paste;  // Edit > Paste's block while it floats over the level
  int32_t currentLevel = 0;  // meaningful once a ROM is loaded
  int32_t levelCount;
  int64_t shownBitsOver = 0;  // what the status line last said the levels are over their budget
  wxString statusText;  // the status line's text, whole
  ReplaceKindChoice replaceChoice;  // what Edit > Replace Kind was last left with
  std::unique_ptr<ViewOptions> viewOptions;
  std::unique_ptr<CellStatus> cellStatus;
  std::unique_ptr<ProblemsView> problems;
  std::unique_ptr<CompareView> compareView;
  std::unique_ptr<LevelOperations> levelOperations;  // Level > Copy, Swap, Move and Clear

  wxDECLARE_EVENT_TABLE();
};
