/*
 * Builds the menu bar of the main window and keeps its changing parts up to date. One free
 * function per menu fills it with ids, labels, accelerators and check items; the constructor joins
 * the menus in a bar and hands that to the frame. It keeps pointers to the menus that are reached
 * again later, while ticks and plain enabling look the id up through the bar. The later calls only
 * push state in: nothing here reads the document or the clipboard, so the caller must call again
 * whenever those change.
 */
#include "editor/main_menus.h"

#include <cstddef>

#include <wx/frame.h>
#include <wx/menu.h>

#include "editor/path_display.h"

namespace {

// Item ids are counted up from wxID_FILE1, so this cap keeps them within the reserved run, and the
// digit mnemonics at one digit.
constexpr std::size_t kRecentItems = 8;  // wxID_FILE1 to wxID_FILE8

// The submenu comes from the constructor, which keeps the pointer for refilling it; once appended
// it belongs to this menu.
wxMenu* BuildFileMenu(wxMenu* recentMenu) {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdLoadFile, "L&oad File\tCtrl+O", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdRecentFiles, "Recent &Files", recentMenu);
  menu->Append(kIdSaveFile, "&Save File\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
  menu->Append(kIdSaveAs, L"Sa&ve As\u2026\tCtrl+Shift+S", wxEmptyString, wxITEM_NORMAL);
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
  // A label can carry only one accelerator, so the second key is attached to the item itself and
  // survives a change of label.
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

wxMenu* BuildViewMenu() {
  auto* menu = new wxMenu(wxEmptyString, 0);
  menu->Append(kIdAllLevels, "&All Levels\tCtrl+L", wxEmptyString, wxITEM_NORMAL);
  menu->AppendSeparator();
  wxMenuItem* zoomIn = menu->Append(kIdZoomIn, "Zoom &In\tCtrl++", wxEmptyString, wxITEM_NORMAL);
  // On many keyboards plus is Shift and the equals key, so this lets Ctrl zoom in without Shift;
  // the numeric pad's keys have codes of their own.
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

// "&Undo Paint\tCtrl+Z", or "&Undo\tCtrl+Z" when there is nothing to undo.
wxString EditLabel(const char* verb, const std::string& step, const char* accelerator) {
  wxString label = verb;
  if (!step.empty()) label += " " + wxString::FromUTF8(step);
  // SetLabel replaces the whole text, so a label without the accelerator part would take the
  // shortcut away.
  return label + "\t" + accelerator;
}

// Changes only what differs, so that an unchanged item is not redrawn at every edit.
void EnableItem(wxMenu* menu, int id, bool enabled) {
  if (menu->IsEnabled(id) != enabled) menu->Enable(id, enabled);
}

void UpdateEditItem(wxMenu* menu, int id, const wxString& label, bool enabled) {
  // GetLabel returns the text with its mnemonic and accelerator, so it compares directly with what
  // EditLabel built.
  if (menu->GetLabel(id) != label) menu->SetLabel(id, label);
  EnableItem(menu, id, enabled);
}

}  // namespace

// The submenu must exist before the File menu is built around it. The frame owns the bar from
// SetMenuBar on, so this class deletes nothing and its pointers last only as long as that bar.
MainMenus::MainMenus(wxFrame& frame)
    : bar(new wxMenuBar()),
      editMenu(BuildEditMenu()),
      viewMenu(BuildViewMenu()),
      recentMenu(new wxMenu(wxEmptyString, 0)) {
  bar->Append(BuildFileMenu(recentMenu), "&File");
  bar->Append(editMenu, "&Edit");
  bar->Append(viewMenu, "&View");
  bar->Append(BuildLevelMenu(), "&Level");
  bar->Append(BuildOptionsMenu(), "&Options");
  frame.SetMenuBar(bar);
}

// Setting a tick this way sends no command event, so a stored preference can be shown without
// running its handler.
void MainMenus::Check(int id, bool on) { bar->Check(id, on); }

bool MainMenus::IsChecked(int id) const { return bar->IsChecked(id); }

void MainMenus::Enable(int id, bool on) { bar->Enable(id, on); }

// Name and flag are independent: "Paint" with true gives an enabled "Undo Paint", while an empty
// name with false gives a greyed bare verb.
void MainMenus::ShowUndoRedo(const std::string& undoName, bool canUndo, const std::string& redoName, bool canRedo) {
  UpdateEditItem(editMenu, kIdUndo, EditLabel("&Undo", undoName, "Ctrl+Z"), canUndo);
  UpdateEditItem(editMenu, kIdRedo, EditLabel("&Redo", redoName, "Ctrl+Y"), canRedo);
}

// Paste depends on the ROM alone, so it can be chosen with nothing suitable on the clipboard.
void MainMenus::EnableClipboard(bool selected, bool romOpen) {
  EnableItem(editMenu, kIdCut, selected);
  EnableItem(editMenu, kIdCopy, selected);
  EnableItem(editMenu, kIdPaste, romOpen);
}

// The list is rebuilt from nothing: destroying the item at position 0 moves the next one there
// until none is left, and the submenu itself stays.
void MainMenus::ShowRecentFiles(const std::vector<wxString>& paths) {
  while (recentMenu->GetMenuItemCount() > 0) recentMenu->Destroy(recentMenu->FindItemByPosition(0));
  // Paths beyond the eighth are dropped, which are the oldest as the latest come first.
  for (std::size_t i = 0; i < paths.size() && i < kRecentItems; ++i) {
    wxString label = PathForMenu(paths[i]);
    // Doubled before the number is put in front, whose own "&" must stay single to work as a
    // mnemonic.
    label.Replace("&", "&&");  // an "&" in a path is no mnemonic
    // The first path gets wxID_FILE1 and the key 1, the eighth wxID_FILE8 and the key 8.
    recentMenu->Append(wxID_FILE1 + static_cast<int>(i), wxString::Format("&%d %s", static_cast<int>(i + 1), label));
  }
  // This id is the File menu's item that opens the submenu, not an item inside it, hence the call
  // on the bar.
  bar->Enable(kIdRecentFiles, !paths.empty());
}
