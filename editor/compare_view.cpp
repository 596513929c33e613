/*
 * Compares the open document's levels with a second set, decoded from a ROM or a patched image,
 * and shows where they differ. Both CompareWith functions read and decode first and call Start
 * only when that worked, so a failure leaves a running comparison as it was. Start stores the
 * other levels and calls Follow, which recounts, tells the status line and repaints. Follow has to
 * run after an edit, because differs is a cached result.
 */
#include "editor/compare_view.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "compare/decoded_rom.h"
#include "compare/diff_report.h"
#include "compare/level_diff.h"
#include "document/level_document.h"
#include "editor/error_boxes.h"
#include "editor/file_selector.h"
#include "editor/file_system_path.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/overview_window.h"
#include "patch/patch_input.h"
#include "render/cell_frames.h"
#include "render/level_picture.h"

namespace {

const char kCannotCompare[] = "Unable to compare.";

}  // namespace

CompareView::CompareView(MirkFrame& frame_, wxMenu& viewMenu, MirkMap& map_, LevelDocument& document_)
    : frame(frame_), menu(viewMenu), map(map_), document(document_) {
  menu.AppendSeparator();
  menu.Append(kIdCompareWithRom, L"&Compare With ROM\u2026");
  menu.Append(kIdCompareWithPatch, L"Compare With &Patch\u2026");
  menu.Append(kIdStopComparing, "S&top Comparing");
  menu.Append(kIdNextDifference, "&Next Difference\tF7");
  menu.Append(kIdPreviousDifference, "Pre&vious Difference\tShift+F7");
  // One binding covers the whole range of ids, so the other three must lie between these two.
  frame.Bind(wxEVT_MENU, &CompareView::OnCommand, this, kIdCompareWithRom, kIdPreviousDifference);
  map.SetCellMarks([this](int level) { return ChangedCells(level); });
  UpdateItems();
}

CompareView::~CompareView() {
  // The callback captures this, so the map has to drop it before the object is gone.
  map.SetCellMarks(nullptr);
  frame.Unbind(wxEVT_MENU, &CompareView::OnCommand, this, kIdCompareWithRom, kIdPreviousDifference);
}

void CompareView::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdCompareWithRom: {
      const wxString path = SelectFile("Compare with ROM", wxEmptyString, "NES ROMs (*.nes)|*.nes|All files|*",
                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, &frame);
      if (!path.empty()) CompareWithRom(path);
      break;
    }
    case kIdCompareWithPatch: {
      const wxString path = SelectFile("Compare with patch", wxEmptyString,
                                       "Patches (*.bps;*.ips)|*.bps;*.ips;*.BPS;*.IPS|All files|*",
                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, &frame);
      if (!path.empty()) CompareWithPatch(path);
      break;
    }
    case kIdStopComparing:
      Stop();
      break;
    case kIdNextDifference:
      GoToDifference(1);
      break;
    case kIdPreviousDifference:
      GoToDifference(-1);
      break;
    default:
      break;
  }
}

bool CompareView::CompareWithRom(const wxString& path) {
  if (!document.IsOpen()) return false;
  PatchBytes image;
  std::string error;
  if (!ReadPatchInput(FileSystemPath(path), kMaxPatchedFileSize, &image, &error)) {
    ShowFileError(kCannotCompare, path, error, &frame);
    return false;
  }
  // Asked before the image is moved into DecodeRomImage below, which gives its bytes away.
  const OffsetPreset* layout = LayoutOfImage(image);
  auto rom = std::make_unique<DecodedRom>();
  if (!DecodeRomImage(std::move(image), layout != nullptr ? layout->offsets : document.Offsets(), rom.get(), &error)) {
    ShowFileError(kCannotCompare, path, error, &frame);
    return false;
  }
  return Start(std::make_unique<LevelSet>(rom->levels), wxFileName(path).GetFullName());
}

bool CompareView::CompareWithPatch(const wxString& path) {
  if (!document.IsOpen()) return false;
  PatchBytes rom, patch, patched;
  std::string error;
  // The base comes from disk, so unsaved edits are not in it and show up as differences.
  if (!ReadPatchInput(document.Path(), kMaxPatchedFileSize, &rom, &error)) {
    ShowFileError(kCannotCompare, PathFromFileSystem(document.Path()), error, &frame);
    return false;
  }
  // A failed read stops the condition before ApplyPatch runs; either failure is reported against
  // the patch's path.
  if (!ReadPatchInput(FileSystemPath(path), kMaxPatchFileSize, &patch, &error) ||
      ApplyPatch(rom, patch, &patched, &error) != PatchStatus::Ok) {
    ShowFileError(kCannotCompare, path, error, &frame);
    return false;
  }
  // The patched image keeps the loaded ROM's layout unless the patch made it another one.
  const OffsetPreset* layout = LayoutOfImage(patched);
  // Equal sizes count as the same layout: the document's offsets are then used even if
  // LayoutOfImage found a preset. Only a changed size together with a known layout switches
  // offsets. The sizes must be compared before patched is moved away.
  const bool sameSize = patched.size() == rom.size();
  auto decoded = std::make_unique<DecodedRom>();
  if (!DecodeRomImage(std::move(patched), layout != nullptr && !sameSize ? layout->offsets : document.Offsets(),
                      decoded.get(), &error)) {
    ShowFileError(kCannotCompare, path, error, &frame);
    return false;
  }
  return Start(std::make_unique<LevelSet>(decoded->levels), wxFileName(path).GetFullName());
}

bool CompareView::Start(std::unique_ptr<LevelSet> levels, const wxString& name) {
  other = std::move(levels);
  otherName = name;
  const IndexedImage sheet = SheetImage(document.Chr(), document.Palette());
  // The leading :: picks the free function, not the member of the same name.
  const uint32_t colour = ::FrameColour(sheet.palette);
  // Unpacks red, green and blue from the top down: 0x3366CC gives 0x33, 0x66 and 0xCC. The casts
  // drop the higher bits.
  frameColour = wxColour(static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                         static_cast<unsigned char>(colour));
  map.SetCellMarkColour(frameColour);
  Follow();
  return true;
}

void CompareView::RomLoaded() {
  Stop();
  // Stop returns early when nothing is being compared, so the items are updated here as well;
  // otherwise the first ROM loaded would not enable the two compare commands.
  UpdateItems();
}

void CompareView::Stop() {
  if (!Comparing()) return;
  // Goes first, so that Comparing() is already false when the items are updated and the views
  // repaint.
  other.reset();
  differs.clear();
  frame.ShowStatus(wxEmptyString);
  UpdateItems();
  RefreshViews();
}

void CompareView::Follow() {
  if (!Comparing()) return;
  if (!document.IsOpen()) {
    Stop();
    return;
  }
  const std::vector<LevelChange> changes = DiffLevels(*other, document.Levels(), false);
  // All flags start again from false: a level edited back until it matches has no entry in changes
  // and must lose its mark.
  differs.assign(kLevelCount, false);
  for (const LevelChange& change : changes) differs[static_cast<std::size_t>(change.level)] = true;
  frame.ShowStatus(wxString::FromUTF8(ComparisonStatus(CellCount(changes), changes.size(), otherName.utf8_string())));
  UpdateItems();
  RefreshViews();
}

void CompareView::GoToDifference(int step) {
  if (!Comparing()) return;
  const int shown = frame.CurrentLevel();
  // Running up to kLevelCount tries the shown level itself last, after all the others.
  for (int i = 1; i <= kLevelCount; ++i) {
    // A remainder in C++ can be negative, so kLevelCount is added and the remainder taken again.
    // From level 0 with step -1, the first try is -1, which becomes kLevelCount - 1, the last
    // level.
    const int level = ((shown + step * i) % kLevelCount + kLevelCount) % kLevelCount;
    if (LevelDiffers(level)) {
      frame.SetLevel(level, false);
      return;
    }
  }
}

std::vector<CellPoint> CompareView::ChangedCells(int level) const {
  if (!Comparing()) return {};
  // Worked out from the current levels at each call, whereas LevelDiffers answers from the last
  // Follow.
  return ::ChangedCells(*other, document.Levels(), level);
}

bool CompareView::LevelDiffers(int level) const {
  // differs is empty before the first comparison and after Stop, so the size test then answers
  // false.
  return level >= 0 && static_cast<std::size_t>(level) < differs.size() && differs[static_cast<std::size_t>(level)];
}

void CompareView::UpdateItems() {
  menu.Enable(kIdCompareWithRom, document.IsOpen());
  menu.Enable(kIdCompareWithPatch, document.IsOpen());
  for (int id : {kIdStopComparing, kIdNextDifference, kIdPreviousDifference}) menu.Enable(id, Comparing());
}

void CompareView::RefreshViews() {
  map.Refresh(false);
  if (frame.Overview() != nullptr) frame.Overview()->Canvas()->Refresh(false);
}
