#pragma once

#include <functional>

#include <wx/string.h>

class LevelDocument;
class MirkFrame;

// File > Save As: the whole ROM with the levels, as Save would leave it, written to a new file
// that the editor then edits. The way out of a ROM that cannot be written (read-only) or is gone
// (deleted or moved while open): the ROM's bytes are kept in memory from the load.
class RomSaveAs {
 public:
  // `testLevel` gives the test level number byte a save writes (0: none); `settled` is told the
  // new file's path once the editor edits it (recent files, offsets, the main window).
  RomSaveAs(LevelDocument& document_, MirkFrame& frame_, std::function<int()> testLevel_,
            std::function<void(const wxString& path)> settled_)
      : document(document_), frame(frame_), testLevel(std::move(testLevel_)), settled(std::move(settled_)) {}

  // Asks for the new file (the selector asks before replacing one) and writes it. 0 when it was
  // written, 1 when cancelled or refused (the user has been told why).
  int Run();
  // Run once the file is chosen.
  int SaveTo(const wxString& path);

 private:
  LevelDocument& document;
  MirkFrame& frame;
  std::function<int()> testLevel;
  std::function<void(const wxString& path)> settled;
};
