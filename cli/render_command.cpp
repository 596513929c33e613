// mirk render: one level as the editor's map view draws it, as a PNG picture.

#include <memory>

#include "cli/commands.h"
#include "cli/picture_output.h"
#include "cli/rom_source.h"
#include "render/level_picture.h"

namespace {

int RunRender(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, WithOffsetOptions({"--level", "--out", "--scale"}), {}, &parsed, &error)) {
    return ReportUsageError(error);
  }
  if (parsed.positional.size() != 1) return ReportUsageError("render takes one ROM");
  const auto level = parsed.options.find("--level");
  int index = 0;
  if (level == parsed.options.end() || !LevelIndexFromText(level->second, &index)) {
    return ReportUsageError("--level takes a level number from 1 to 50");
  }
  PictureTarget target;
  if (int status = PictureTargetFromOptions(parsed, &target)) return status;
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  const RgbImage map = LevelImage(rom->levels, index, SheetImage(rom->regions));
  return WritePicture(target, map);
}

}  // namespace

const Command kRenderCommand = {
    "render", "draw a level as the editor's map view shows it, into a PNG file",
    "Usage: mirk render ROM --level N --out FILE.png [--scale S]\n"
    "                  [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Draws level N (1 to 50) as the editor's map view shows it: 448 x 224 pixels, times S,\n"
    "written as an 8-bit RGB PNG file.\n"
    "\n"
    "Options:\n"
    "  --level N                    the level, 1 to 50\n"
    "  --out FILE.png               the picture to write\n" MIRK_SCALE_HELP MIRK_OFFSETS_HELP,
    RunRender};
