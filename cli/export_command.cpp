// mirk export: levels into the editor's level files.

#include <memory>

#include "cli/commands.h"
#include "cli/level_folder.h"
#include "cli/rom_source.h"
#include "core/file_io.h"
#include "level/level_file.h"

namespace {

int RunExport(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, WithOffsetOptions({"--level", "--out", "--dir"}), {"--all"}, &parsed, &error)) {
    return ReportUsageError(error);
  }
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  const bool all = has("--all");
  if (parsed.positional.size() != 1 ||
      (all ? has("--level") || has("--out") || !has("--dir") : !has("--level") || !has("--out") || has("--dir"))) {
    return ReportUsageError("give ROM --level N --out FILE.mirk, or ROM --all --dir DIR");
  }
  int index = 0;
  if (!all && !LevelIndexFromText(parsed.options["--level"], &index)) {
    return ReportUsageError("--level takes a level number from 1 to 50");
  }
  const std::string& romPath = parsed.positional[0];
  if (!all) {
    if (int status = RefuseInputAsOutput(parsed.options["--out"], {romPath})) return status;
  } else {
    const LevelFolder folder(parsed.options["--dir"]);
    for (int i = 0; i < kLevelCount; ++i) {
      if (int status = RefuseInputAsOutput(folder.FilePath(i), {romPath})) return status;
    }
  }
  std::unique_ptr<LoadedRom> rom;
  if (int status = LoadRomFromOptions(parsed, &rom)) return status;

  if (!all) {
    uint8_t bytes[kLevelFileSize];
    ExportLevelRecord(rom->levels.Level(index), bytes);
    const std::string& out = parsed.options["--out"];
    if (ReplaceFile(out, bytes, sizeof bytes, &error) != ReplaceResult::Written) {
      return ReportFailure(out, error);
    }
    return kExitOk;
  }
  const LevelFolder folder(parsed.options["--dir"]);
  if (!folder.Check(&error)) return ReportFailure(folder.path, error);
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
    "export", "write levels into the editor's level files",
    "Usage: mirk export ROM --level N --out FILE.mirk [--preset original|expanded | --offsets LIST]\n"
    "       mirk export ROM --all --dir DIR [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Writes level N (1 to 50) into FILE.mirk, or every level into the folder DIR as\n"
    "\"Level 1.mirk\" to \"Level 50.mirk\": the editor's 408-byte level files. Existing files are\n"
    "replaced; on a failure none is.\n"
    "\n"
    "Options:\n"
    "  --level N --out FILE.mirk    one level into one file\n"
    "  --all --dir DIR              every level into the folder DIR, which must exist\n" MIRK_OFFSETS_HELP,
    RunExport};
