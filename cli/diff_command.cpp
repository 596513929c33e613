// mirk diff: what differs between two ROMs, or what a patch would change, level by level.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/loaded_rom.h"
#include "cli/picture_output.h"
#include "compare/diff_report.h"
#include "compare/rom_diff.h"
#include "patch/patch_input.h"
#include "render/cell_frames.h"
#include "render/level_picture.h"

namespace {

// As cmp and diff: 0 the levels are the same, 1 they differ, 2 trouble.
constexpr int kExitDiffer = 1;

// Reads a ROM or a patch, bounded as mirk patch reads them.
bool ReadWhole(const std::string& path, std::size_t maxBytes, PatchBytes* bytes) {
  // Prints the reason itself, so callers only have to return kExitTrouble.
  std::string error;
  if (ReadPatchInput(path, maxBytes, bytes, &error)) return true;
  ReportFailure(path, error);
  return false;
}

// The image at the offsets the options name, or those of its own layout. Returns kExitOk, or
// kExitUsage / kExitTrouble after saying what is wrong.
int Decode(const ParsedArguments& parsed, PatchBytes image, const std::string& name, DecodedRom* rom) {
  RomOffsets offsets;
  // A usage fault keeps its status, so that the dispatcher prints the usage. Any other becomes
  // kExitTrouble, since kExitFailure is 1 and would read as "the levels differ".
  if (int status = OffsetsForImage(parsed, image, name, &offsets)) return status == kExitUsage ? status : kExitTrouble;
  std::string error;
  // The image is moved in only now, after OffsetsForImage has looked at it.
  if (DecodeRomImage(std::move(image), offsets, rom, &error)) return kExitOk;
  ReportFailure(name, error);
  return kExitTrouble;
}

// The changed levels side by side, their changed cells framed.
int Render(const std::string& path, const DecodedRom& before, const DecodedRom& after, const RomDiff& diff) {
  // Without a differing level there is nothing to draw. An older file at path is left as it is,
  // and the result still counts as success.
  if (diff.levels.empty()) {
    ReportWarning("no level differs: " + path + " is not written");
    return kExitOk;
  }
  std::vector<FramedLevel> rows;
  for (const LevelChange& change : diff.levels) {
    // One row per changed level; its frames are the cells that changed.
    FramedLevel row{change.level, {}};
    for (const CellChange& cell : change.cells) row.cells.push_back(cell.cell);
    rows.push_back(std::move(row));
  }
  // Each side gets the sheet made from its own ROM's regions, so the two halves need not share the
  // same tiles.
  return WritePicture(PictureTarget{path, 1}, ComparisonImage(before.levels, SheetImage(before.regions), after.levels,
                                                              SheetImage(after.regions), rows));
}

// Brings both sides to images in memory, then decodes and compares them the same way, whether the
// second came from a file or from a patch. Failures on the way return kExitTrouble, or kExitUsage
// for a wrong command line.
int RunDiff(ParsedArguments& parsed) {
  const std::vector<std::string>& files = parsed.positional;
  const auto patchOption = parsed.options.find("--patch");
  const bool withPatch = patchOption != parsed.options.end();
  if (files.size() != (withPatch ? 1u : 2u)) return ReportUsageError("give two ROMs, or one ROM and --patch PATCH");
  const auto render = parsed.options.find("--render");
  // The patch is an input too, so --render may not name it any more than a ROM.
  std::vector<std::string> inputs = files;
  if (withPatch) inputs.push_back(patchOption->second);
  // RefuseInputAsOutput returns kExitFailure, which has the same value as kExitDiffer, so its
  // status is replaced.
  if (render != parsed.options.end() && RefuseInputAsOutput(render->second, inputs) != kExitOk) return kExitTrouble;

  PatchBytes first, second;
  if (!ReadWhole(files[0], kMaxPatchedFileSize, &first)) return kExitTrouble;
  // Names the second side in messages. A patched image is no file of its own, so it reads like
  // "A.nes patched by fix.ips".
  const std::string secondName = withPatch ? files[0] + " patched by " + patchOption->second : files[1];
  if (withPatch) {
    PatchBytes patch;
    std::string error;
    if (!ReadWhole(patchOption->second, kMaxPatchFileSize, &patch)) return kExitTrouble;
    // The patch is applied to first, which must still be whole here; it is moved away only by the
    // Decode calls below.
    const PatchStatus status = ApplyPatch(first, patch, &second, &error);
    if (status != PatchStatus::Ok) {
      // WrongSource is a mismatch between ROM and patch and is reported under the ROM's name;
      // other faults are reported under the patch's.
      ReportFailure(status == PatchStatus::WrongSource ? files[0] : patchOption->second, error);
      return kExitTrouble;
    }
  } else if (!ReadWhole(files[1], kMaxPatchedFileSize, &second)) {
    return kExitTrouble;
  }
  auto before = std::make_unique<DecodedRom>(), after = std::make_unique<DecodedRom>();
  // These calls give up first and second, so neither may be used after them.
  if (int status = Decode(parsed, std::move(first), files[0], before.get())) return status;
  if (int status = Decode(parsed, std::move(second), secondName, after.get())) return status;

  const RomDiff diff = DiffRoms(*before, *after);
  const std::string report = parsed.options.count("--json") ? DiffJson(diff) : DiffText(diff);
  std::fputs(report.c_str(), stdout);
  // The report is already printed when drawing fails, but the status is then kExitTrouble even if
  // levels differ.
  if (render != parsed.options.end() && Render(render->second, *before, *after, diff) != kExitOk) return kExitTrouble;
  // Only levels count: two ROMs that differ in palette bytes alone still give 0.
  return diff.levels.empty() ? kExitOk : kExitDiffer;
}

}  // namespace

const Command kDiffCommand = {
    "diff", "show what differs between two ROMs, or what a patch would change",
    "Usage: mirk diff A.nes B.nes [--json] [--render OUT.png]\n"
    "                [--preset original|expanded | --offsets LIST]\n"
    "       mirk diff A.nes --patch PATCH [--json] [--render OUT.png]\n"
    "                [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Decodes the 50 levels of both ROMs and prints, for each level that differs, its cells as\n"
    "\"(x, y) 3\u21925\" (column, row, the kind before and after; 8 is a group sprite, 9 the single\n"
    "sprite), the sprites moved, added or removed, and the bits the level takes before and after.\n"
    "Then the bytes that differ outside the level data: their count and their stretches, named\n"
    "when they lie in the iNES header, the CHR tiles, the palette or the test level number byte.\n"
    "With --patch, B is A with the IPS or BPS patch applied in memory: nothing is written, and a\n"
    "damaged patch, or a BPS patch made for another ROM, is refused as mirk patch apply refuses it.\n"
    "\n"
    "Each ROM is read at the offsets of its own layout (its iNES header and size), or at those\n"
    "the options name for both. Exit status: 0 when the levels are the same, 1 when they differ\n"
    "(bytes outside the level data do not count), 2 for wrong usage or a file that cannot be read.\n"
    "\n"
    "Options:\n"
    "  --patch PATCH                compare A with A patched\n"
    "  --json                       print the differences as one JSON object\n"
    "  --render OUT.png             draw each level that differs, A on the left and B on the\n"
    "                               right, its changed cells framed\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--patch", "--render"}), {"--json"}},
    RunDiff};
