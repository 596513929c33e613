#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>

#include "level/cell_edits.h"
#include "patch/patch.h"

class LevelDocument;
class LevelSet;
class MirkFrame;
class MirkMap;
class wxMenu;

// View > Compare With ROM… and Compare With Patch…: the levels shown against those of another
// ROM, or of the loaded ROM with a patch applied in memory. The map view frames the cells of the
// shown level that differ, in a colour that shows on every block of this ROM; the overview marks
// the levels that differ; the status line counts them ("12 cells in 3 levels differ from
// hack-base.nes"). F7 and Shift+F7 show the next and the previous level that differs. The
// comparison follows every edit, and ends with View > Stop Comparing or when another ROM is loaded.
class CompareView : public wxEvtHandler {
 public:
  // Appends its items to the View menu and takes their commands from the frame.
  CompareView(MirkFrame& frame, wxMenu& viewMenu, MirkMap& map, LevelDocument& document);
  ~CompareView() override;
  CompareView(const CompareView&) = delete;
  CompareView& operator=(const CompareView&) = delete;

  // Compares with the ROM at `path`, read at the offsets of its own layout (its header and size),
  // or at the loaded ROM's when it fits no known layout. False after an "Error" box.
  bool CompareWithRom(const wxString& path);
  // Compares with the loaded ROM's file as it is on disk with the patch at `path` applied in
  // memory. A damaged patch, or a BPS patch for another ROM, is refused: false after an "Error" box.
  bool CompareWithPatch(const wxString& path);
  void Stop();
  // Called by the frame when a ROM is loaded: the comparison with the ROM before ends.
  void RomLoaded();
  bool Comparing() const { return other != nullptr; }

  // Called by the frame after every change of the levels: counts again and tells the status line.
  void Follow();
  // Shows the next (step 1) or the previous (step -1) level that differs, after or before the one
  // shown, going round; nothing when none differs.
  void GoToDifference(int step);

  // The cells of `level` that differ (none while not comparing), and whether any does.
  std::vector<CellPoint> ChangedCells(int level) const;
  bool LevelDiffers(int level) const;
  const wxColour& FrameColour() const { return frameColour; }

 private:
  bool Start(std::unique_ptr<LevelSet> levels, const wxString& name);
  void OnCommand(wxCommandEvent& event);
  void UpdateItems();
  void RefreshViews();

  MirkFrame& frame;
  wxMenu& menu;
  MirkMap& map;
  LevelDocument& document;
  std::unique_ptr<LevelSet> other;  // the levels compared with; null while not comparing
  wxString otherName;               // the file name the status line gives
  std::vector<bool> differs;        // per level, as last counted
  wxColour frameColour;
};
