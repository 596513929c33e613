// mirk sheet: the ten blocks of the tile sheet, as a PNG picture.

#include <memory>

#include "cli/commands.h"
#include "cli/picture_output.h"
#include "cli/loaded_rom.h"
#include "render/level_picture.h"

namespace {

// Follows the same order as the render command: the arguments and the output path are settled
// before the ROM is read, so a wrong option costs no work.
int RunSheet(ParsedArguments& parsed) {
  if (parsed.positional.size() != 1) return ReportUsageError("sheet takes one ROM");
  PictureTarget target;
  if (int status = PictureTargetFromOptions(parsed, &target)) return status;
  // Has to come before WritePicture, which would otherwise replace the ROM when --out names it.
  if (int status = RefuseInputAsOutput(target.path, {parsed.positional[0]})) return status;
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  const IndexedImage sheet = SheetImage(rom->regions);
  // The sheet is already a finished image, so only the scale is left to apply.
  return WritePicture(target, sheet);
}

}  // namespace

// No option stands alone here, so the second set is empty.
const Command kSheetCommand = {
    "sheet", "draw the ten blocks of the tile sheet into a PNG file",
    "Usage: mirk sheet ROM --out FILE.png [--scale S] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Draws the tile sheet: the blocks of the cell kinds 0 to 9 side by side, 160 x 16 pixels,\n"
    "times S, written as a palette PNG file.\n"
    "\n"
    "Options:\n"
    "  --out FILE.png               the picture to write\n" MIRK_SCALE_HELP MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--out", "--scale"}), {}},
    RunSheet};
