#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxFrame;
class wxMenu;
class wxMenuBar;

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
  kIdSaveAs = 22,
  kIdRecentFiles = 30,  // the File menu's submenu; its items are wxID_FILE1 to wxID_FILE8
  kIdCopyLevel = 31,
  kIdSwapLevels = 32,
  kIdMoveLevel = 33,
  kIdClearLevel = 34,
  kIdAllLevels = 35,
  kIdImportFromTiled = 36,
  kIdExportToTiled = 37,
  kIdReuseEmulator = 38,
  kIdSelectAll = 44,  // the Tools menu's; its tools are kIdToolFirst on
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
  kIdToolFirst = 100,  // the Tools menu and tool buttons: one id per row of ToolSpecs(), in its order
  kIdToolLast = 199,
  kIdLevelDown = 6999,
  kIdLevelSlider = 7000,
  kIdLevelUp = 7001,
  kIdSave = 7002,
  kIdTest = 7003,
};

// The main window's menu bar: File, Edit, View, Level and Options, built once with their items,
// accelerators and ticks, and what the window changes in them afterwards. The menus belong to
// the menu bar, the menu bar to the window.
class MainMenus {
 public:
  // Builds the menus and sets them as `frame`'s menu bar.
  explicit MainMenus(wxFrame& frame);

  wxMenuBar& Bar() const { return *bar; }
  wxMenu& View() const { return *viewMenu; }

  // The tick of a check item (Options, View).
  void Check(int id, bool on);
  bool IsChecked(int id) const;
  void Enable(int id, bool on);
  // The labels of Undo and Redo name the step they would undo or redo ("&Undo Paint"); an
  // empty name leaves the bare verb.
  void ShowUndoRedo(const std::string& undoName, bool canUndo, const std::string& redoName, bool canRedo);
  // Cut and Copy need a selection, Paste a ROM.
  void EnableClipboard(bool selected, bool romOpen);
  // Lists the ROMs in File > Recent Files, the latest first; the submenu is disabled while empty.
  void ShowRecentFiles(const std::vector<wxString>& paths);

 private:
  wxMenuBar* bar;
  wxMenu* editMenu;
  wxMenu* viewMenu;
  wxMenu* recentMenu;
};
