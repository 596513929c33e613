// mirk render: one level as the editor's map view draws it, or all 50 in a grid, as a PNG picture.

#include <memory>

#include "cli/commands.h"
#include "cli/picture_output.h"
#include "cli/loaded_rom.h"
#include "render/level_overview.h"
#include "render/level_picture.h"

namespace {

// Checks that the options fit together before the ROM is opened, then loads it, builds the tile
// sheet and draws either one level or the grid from it.
int RunRender(ParsedArguments& parsed) {
  if (parsed.positional.size() != 1) return ReportUsageError("render takes one ROM");
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  const bool all = has("--all");
  // Comparing the two flags refuses both wrong cases at once: neither option given, or both. Past
  // this line, a false `all` means that --level is present.
  if (all == has("--level")) return ReportUsageError("give --level N or --all");
  int index = 0;
  // The index counts from 0, so --level 50 gives 49. With --all it stays 0 and is not used.
  if (!all && !LevelIndexFromText(parsed.options["--level"], &index)) {
    return ReportUsageError("--level takes a level number from 1 to 50");
  }
  long long columns = kDefaultOverviewColumns;
  // A --columns without --all is refused even when its number is valid. When the option is absent,
  // the default stays in place.
  if (has("--columns") && (!all || !ParseCount(parsed.options["--columns"], 1, kLevelCount, &columns))) {
    return ReportUsageError("--columns takes a whole number from 1 to 50, with --all");
  }
  // Since --scale is refused here, the target keeps scale 1 for the grid.
  if (all && has("--scale")) return ReportUsageError("--scale draws one level larger; --all takes none");
  PictureTarget target;
  // This form relies on kExitOk being zero: any other status ends the command, its message already
  // printed.
  if (int status = PictureTargetFromOptions(parsed, &target)) return status;
  // Done before loading and drawing, so that the picture cannot replace the ROM it is drawn from.
  if (int status = RefuseInputAsOutput(target.path, {parsed.positional[0]})) return status;
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  const IndexedImage sheet = SheetImage(rom->regions);
  // The grid needs the sheet reduced to thumbnails first, while a single level uses it at full
  // size. With 5 columns the 50 levels fill 10 rows.
  return WritePicture(target, all ? OverviewImage(rom->levels, ThumbnailSheet(sheet), static_cast<int>(columns))
                                  : LevelImage(rom->levels, index, sheet));
}

}  // namespace

// The first set holds options that take a value, the second those that stand alone. An option read
// by RunRender has to be listed here too.
const Command kRenderCommand = {
    "render", "draw a level as the editor's map view shows it, or all 50, into a PNG file",
    "Usage: mirk render ROM --level N --out FILE.png [--scale S]\n"
    "                  [--preset original|expanded | --offsets LIST]\n"
    "       mirk render ROM --all --out FILE.png [--columns C]\n"
    "                  [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Draws level N (1 to 50) as the editor's map view shows it: 448 x 224 pixels, times S.\n"
    "With --all, draws the 50 levels as thumbnails in one picture: each level 112 x 56 pixels,\n"
    "4 x 4 a cell, each pixel in the colour found most often in its 4 x 4 square of the block;\n"
    "C levels side by side in each row (5 unless given), level 1 at the top left, 2 pixels of\n"
    "grey between them. The picture is written as a palette PNG file.\n"
    "\n"
    "Options:\n"
    "  --level N                    the level, 1 to 50\n"
    "  --all                        every level, in a grid\n"
    "  --columns C                  levels per row of the grid, 1 to 50 (default 5)\n"
    "  --out FILE.png               the picture to write\n"
    "  --scale S                    every pixel of one level S times in both directions, 1 to 8\n"
    "                               (default 1)\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--level", "--out", "--scale", "--columns"}), {"--all"}},
    RunRender};
