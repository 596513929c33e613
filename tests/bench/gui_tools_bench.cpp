// Figures of the map view's tools: one pointer move of a rectangle drag or of a floating paste (the
// preview counted on a copy, the cells redrawn, the budget line), with and without the paint that
// follows. Goal: well under 2 ms a move. Run it on a display, for example: xvfb-run -a build/bench/gui_tools_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>

#include "editor/config_file.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/tool_box.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"
#include "tools/floating_paste.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void PrintFigure(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-52s median %9.1f us   p95 %9.1f us   (%zu moves)\n", what, samples[samples.size() / 2],
              samples[samples.size() * 95 / 100], samples.size());
}

void SendMouse(MirkMap& map, wxEventType type, int cellX, int cellY) {
  wxMouseEvent event(type);
  event.SetEventObject(&map);
  event.SetPosition(wxPoint(MirkMap::kCellSize * cellX + 8, MirkMap::kCellSize * cellY + 8));
  event.SetLeftDown(type != wxEVT_LEFT_UP);
  map.GetEventHandler()->ProcessEvent(event);
}

// A drag from the top left cell that sweeps the pointer over the level: every move enters
// another cell, so the rectangle grows and shrinks by rows and columns.
std::vector<double> TimeRectangleDrag(MirkMap& map, bool paint) {
  std::vector<double> samples;
  SendMouse(map, wxEVT_LEFT_DOWN, 0, 0);
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = 0; y < kRows; ++y) {
      for (int i = 0; i < kColumns; ++i) {
        const int x = y % 2 == 0 ? i : kColumns - 1 - i;  // back and forth, one cell a move
        const auto start = Clock::now();
        SendMouse(map, wxEVT_MOTION, x, y);
        if (paint) map.Update();
        samples.push_back(Microseconds(Clock::now() - start));
      }
    }
  }
  SendMouse(map, wxEVT_LEFT_UP, 0, 0);
  return samples;
}

// A block from the clipboard floating under the pointer as it sweeps over the level, every move
// into another cell; the block is dropped at the end.
std::vector<double> TimeFloatingPaste(MirkFrame& frame, const CellBlock& block, bool paint) {
  MirkMap& map = *frame.MapView();
  std::vector<double> samples;
  frame.Paste().Start(block);
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = 0; y < kRows; ++y) {
      for (int i = 0; i < kColumns; ++i) {
        const int x = y % 2 == 0 ? i : kColumns - 1 - i;
        const auto start = Clock::now();
        SendMouse(map, wxEVT_MOTION, x, y);
        if (paint) map.Update();
        samples.push_back(Microseconds(Clock::now() - start));
      }
    }
  }
  map.CancelTool();
  return samples;
}

// A block of `width` x `height` cells of several tile kinds, with the single sprite and two
// group sprites in it, so that every move also moves sprites.
CellBlock MixedBlock(int width, int height) {
  CellBlock block;
  block.width = width;
  block.height = height;
  for (int i = 0; i < width * height; ++i) block.kinds.push_back(static_cast<uint8_t>(i % 7));
  block.kinds[1] = 9;
  block.kinds[2] = 8;
  block.kinds[static_cast<std::size_t>(width + 3)] = 8;
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder folder;
  OverrideConfigFolder(wxString::FromUTF8(folder.path().c_str()));
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  (void)argc;
  wxTheApp->CallOnInit();
  MirkApp& app = wxGetApp();
  static LevelSet levels;
  MakeLevels(&levels, 17);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 17);
  const std::string path = folder.path() + "/bench.nes";
  WriteFileBytes(path, MakeRomImage(levels, chr, palette, kExpandedOffsets));
  if (app.OpenRomWithOffsets(wxString::FromUTF8(path.c_str()), kExpandedOffsets) != 0) {
    std::fprintf(stderr, "the generated ROM did not load\n");
    return 1;
  }
  wxYield();
  MirkMap& map = *app.frame->MapView();
  app.frame->SetCurrentTile(3);
  app.frame->Tools().ChooseByKey('R');
  PrintFigure("rectangle drag: one move (preview, cells, budget)", TimeRectangleDrag(map, false));
  PrintFigure("rectangle drag: one move and its paint", TimeRectangleDrag(map, true));
  PrintFigure("floating paste 8 x 4: one move", TimeFloatingPaste(*app.frame, MixedBlock(8, 4), false));
  PrintFigure("floating paste 8 x 4: one move and its paint", TimeFloatingPaste(*app.frame, MixedBlock(8, 4), true));
  PrintFigure("floating paste 28 x 14: one move and its paint",
              TimeFloatingPaste(*app.frame, MixedBlock(kColumns, kRows), true));
  app.frame->Destroy();
  wxYield();
  wxEntryCleanup();
  return 0;
}
