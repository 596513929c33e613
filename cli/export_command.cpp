// mirk export: levels into the editor's level files.

#include <memory>

#include "cli/commands.h"
#include "cli/level_folder.h"
#include "cli/loaded_rom.h"
#include "core/file_io.h"
#include "core/file_set.h"
#include "level/level_file.h"
#include "render/level_picture.h"
#include "tiled/tiled_export.h"

namespace {

// An output whose name ends in ".tmx" (in any letter case) is a Tiled map.
bool IsTmxName(const std::string& path) {
  // Keeps size() - 4 below from wrapping round on a shorter name.
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  // Lowers only A to Z, so the outcome does not depend on the locale; "MAP.TMX" matches too.
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ending == ".tmx";
}

// The maps, like pictures, are made again from the ROM by running the command again: they are
// not waited for until they reach the disk (which would cost most of the export's time). None is
// written when one of them is the ROM under another name.
int WriteTiledFiles(const std::vector<FileToWrite>& files, const std::string& romPath) {
  // A loop of its own, so that all paths are checked before the first file is written.
  for (const FileToWrite& file : files) {
    if (int status = RefuseInputAsOutput(file.path, {romPath})) return status;
  }
  std::string failedFile, error;
  // The files are handed over as one set; on failure failedFile names the one to report.
  if (!ReplaceFilesTogether(files, &failedFile, &error, FlushToDisk::No)) return ReportFailure(failedFile, error);
  return kExitOk;
}

// Four forms share this function: one level or all, as level files or as Tiled maps. The arguments
// are sorted out first, then level file outputs are checked against the ROM, then the ROM is
// loaded once and one branch writes and returns.
int RunExport(ParsedArguments& parsed) {
  // Looks an option up without adding it, which options[...] would do.
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  const bool tmx = has("--tmx");
  // --tmx DIR means every level by itself, so --all may be left out.
  const bool all = has("--all") || tmx;
  // Exporting every level needs exactly one folder, from --dir or --tmx, and no --level or --out;
  // exporting one needs --level and --out and no folder. ROM --level 3 --dir out is refused, as
  // --out is missing and --dir is present.
  if (parsed.positional.size() != 1 || (tmx && has("--dir")) ||
      (all ? has("--level") || has("--out") || !(has("--dir") || tmx)
           : !has("--level") || !has("--out") || has("--dir"))) {
    return ReportUsageError("give ROM --level N --out FILE.mirk|FILE.tmx, ROM --all --dir DIR, or ROM --tmx DIR");
  }
  int index = 0;
  if (!all && !LevelIndexFromText(parsed.options["--level"], &index)) {
    return ReportUsageError("--level takes a level number from 1 to 50");
  }
  const std::string& romPath = parsed.positional[0];
  // Level files are checked before the ROM is read; Tiled files by WriteTiledFiles, once made.
  const bool tiled = tmx || IsTmxName(parsed.options["--out"]);
  // The lookup above adds an empty --out when none was given, so from here on the branches go by
  // tiled, all and tmx, and not by has("--out").
  if (!tiled && !all) {
    if (int status = RefuseInputAsOutput(parsed.options["--out"], {romPath})) return status;
  } else if (!tiled) {
    const LevelFolder folder(parsed.options["--dir"]);
    // Any of the 50 file names could be a link to the ROM, so each is tested.
    for (int i = 0; i < kLevelCount; ++i) {
      if (int status = RefuseInputAsOutput(folder.FilePath(i), {romPath})) return status;
    }
  }
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  std::string error;
  if (tmx) {
    const LevelFolder folder(parsed.options["--tmx"]);
    if (!folder.Check(&error)) return ReportFailure(folder.path, error);
    return WriteTiledFiles(TiledFolderFiles(rom->levels, SheetImage(rom->regions), folder.path), romPath);
  }
  // Only the single-level form can have a .tmx name here, since --out is refused together with
  // --all.
  if (!all && IsTmxName(parsed.options["--out"])) {
    return WriteTiledFiles(TiledLevelFiles(rom->levels, SheetImage(rom->regions), index, parsed.options["--out"]),
                           romPath);
  }
  if (!all) {
    uint8_t bytes[kLevelFileSize];
    ExportLevelRecord(rom->levels.Level(index), bytes);
    return WriteOutputFile(parsed.options["--out"], bytes, sizeof bytes);
  }
  const LevelFolder folder(parsed.options["--dir"]);
  if (!folder.Check(&error)) return ReportFailure(folder.path, error);
  // Every record is turned into its file bytes before the first write, so that WriteAll gets the
  // whole set at once.
  std::vector<std::vector<uint8_t>> files(kLevelCount, std::vector<uint8_t>(kLevelFileSize));
  for (int i = 0; i < kLevelCount; ++i) {
    ExportLevelRecord(rom->levels.Level(i), files[static_cast<std::size_t>(i)].data());
  }
  std::string failedFile;
  if (!folder.WriteAll(files, &failedFile, &error)) return ReportFailure(failedFile, error);
  return kExitOk;
}

}  // namespace

const Command kExportCommand = {
    "export", "write levels into level files or Tiled maps (text: mirk dump)",
    "Usage: mirk export ROM --level N --out FILE.mirk [--preset original|expanded | --offsets LIST]\n"
    "       mirk export ROM --all --dir DIR [--preset original|expanded | --offsets LIST]\n"
    "       mirk export ROM --level N --out FILE.tmx [--preset original|expanded | --offsets LIST]\n"
    "       mirk export ROM --tmx DIR [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Writes level N (1 to 50) into FILE.mirk, or every level into the folder DIR as\n"
    "\"Level 1.mirk\" to \"Level 50.mirk\": the editor's 408-byte level files. An output whose\n"
    "name ends in .tmx is a Tiled map instead, written with the tileset \"cells.tsx\" and its\n"
    "picture \"cells.png\" beside it; --tmx DIR writes cells.png, cells.tsx, \"Level 1.tmx\" to\n"
    "\"Level 50.tmx\" and the Tiled world \"levels.world\" into the folder DIR. Existing files\n"
    "are replaced; on a failure none is.\n"
    "\n"
    "Options:\n"
    "  --level N --out FILE.mirk    one level into one file\n"
    "  --all --dir DIR              every level into the folder DIR, which must exist\n"
    "  --level N --out FILE.tmx     one level as a Tiled map\n"
    "  --tmx DIR                    every level as Tiled maps into the folder DIR, which must exist\n"
    MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--level", "--out", "--dir", "--tmx"}), {"--all"}},
    RunExport};
