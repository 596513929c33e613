#pragma once

#include <functional>
#include <string>
#include <utility>

#include <wx/string.h>

class LevelDocument;
class wxWindow;
struct RomOffsets;

// The ROM changed on disk by another program since the editor loaded or saved it, or gone from
// its place. The questions ("ROM Changed") and the "Cannot Save" box of a gone ROM have the main
// window as their parent.
class RomWatch {
 public:
  // What the watch needs of the main window and the application.
  struct Window {
    wxWindow* parent = nullptr;  // of the questions and boxes
    std::function<int()> shownLevel;
    std::function<void(int level)> showLevel;  // shows the level, redrawn
    // Reads the ROM at `path` with `offsets` into the editor as a load does: 0 on success, 1
    // when it cannot be read (*fault says why).
    std::function<int(const wxString& path, const RomOffsets& offsets, std::string* fault)> open;
  };

  RomWatch(LevelDocument& document_, Window window_) : document(document_), window(std::move(window_)) {}

  // When the main window becomes active: without unsaved changes, offers to reload the ROM.
  void CheckOnDisk();
  // Before a save that writes into the ROM: tells that the ROM is gone when it was deleted or
  // moved, else asks whether to save over the other program's changes. 0: go on; 1: the ROM is
  // gone or the user declined.
  int ConfirmSaveOverChanged();

 private:
  LevelDocument& document;
  Window window;
  bool asking = false;  // a question about the ROM on disk is open
};
