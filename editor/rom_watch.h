#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

class LevelDocument;
class MirkFrame;
struct RomOffsets;

// The ROM changed on disk by another program since the editor loaded or saved it, or gone from
// its place. The questions ("ROM Changed") and the "Cannot Save" box of a gone ROM have the main
// window as their parent.
class RomWatch {
 public:
  // Reads the ROM at `path` with `offsets` into the editor as a load does: 0 on success, 1 when
  // it cannot be read (*fault says why).
  using Open = std::function<int(const wxString& path, const RomOffsets& offsets, std::string* fault)>;

  RomWatch(LevelDocument& document_, MirkFrame& frame_, Open open_)
      : document(document_), frame(frame_), open(std::move(open_)) {}

  // When the main window becomes active: without unsaved changes, offers to reload the ROM.
  void CheckOnDisk();
  // Before a save that writes into the ROM: tells that the ROM is gone when it was deleted or
  // moved, else asks whether to save over the other program's changes. 0: go on; 1: the ROM is
  // gone or the user declined.
  int ConfirmSaveOverChanged();

 private:
  LevelDocument& document;
  MirkFrame& frame;
  Open open;
  bool asking = false;  // a question about the ROM on disk is open
};
