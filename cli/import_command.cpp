// mirk import: the editor's level files into levels of the ROM, saved as the editor saves.

#include <memory>

#include "cli/commands.h"
#include "cli/level_folder.h"
#include "cli/level_saving.h"
#include "cli/rom_source.h"
#include "level/level_file.h"

namespace {

int RunImport(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, WithOffsetOptions({"--level", "--dir"}), {"--all", "--no-backup"}, &parsed, &error)) {
    return ReportUsageError(error);
  }
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  const bool all = has("--all");
  if (all ? has("--level") || !has("--dir") || parsed.positional.size() != 1
          : !has("--level") || has("--dir") || parsed.positional.size() != 2) {
    return ReportUsageError("give ROM --level N FILE.mirk, or ROM --all --dir DIR");
  }
  int index = 0;
  if (!all && !LevelIndexFromText(parsed.options["--level"], &index)) {
    return ReportUsageError("--level takes a level number from 1 to 50");
  }
  const std::string& romPath = parsed.positional[0];
  RomOffsets offsets;
  if (int status = OffsetsFromOptions(parsed, romPath, &offsets)) return status;

  // Every level file is read before the ROM is touched: a missing one changes nothing.
  std::vector<std::vector<uint8_t>> files;
  std::string failedFile;
  if (all) {
    const LevelFolder folder(parsed.options["--dir"]);
    if (!folder.Check(&error)) return ReportFailure(folder.path, error);
    if (!folder.ReadAll(&files, &failedFile, &error)) return ReportFailure(failedFile, error);
  } else {
    files.resize(1);
    if (!ReadLevelFile(parsed.positional[1], &files[0], &error)) {
      return ReportFailure(parsed.positional[1], error);
    }
  }
  // Locked from before the read to after the write.
  std::unique_ptr<RomSave> save;
  if (int status = LockRomForSave(romPath, !has("--no-backup"), &save)) return status;
  auto rom = std::make_unique<LoadedRom>();
  if (int status = LoadRom(romPath, offsets, rom.get())) return status;
  for (std::size_t i = 0; i < files.size(); ++i) {
    LevelRecord& record = rom->levels.Level(all ? static_cast<int>(i) : index);
    ImportLevelRecord(files[i].data(), files[i].size(), &record);
  }
  return SaveLevels(*save, rom.get());
}

}  // namespace

const Command kImportCommand = {
    "import", "read the editor's level files into levels and save them into the ROM",
    "Usage: mirk import ROM --level N FILE.mirk [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk import ROM --all --dir DIR [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Reads the level file FILE.mirk into level N (1 to 50), or \"Level 1.mirk\" to\n"
    "\"Level 50.mirk\" from the folder DIR into every level, by the editor's import rules, then\n"
    "saves the levels into the ROM as the editor saves them. Nothing is written when a file\n"
    "cannot be read or the levels do not fit the level data region. The test level number\n"
    "byte is not touched. Before the ROM is written, a copy of it as it was goes into a folder\n"
    "beside it named after it (\"demo.nes backups\" for demo.nes), where the ten latest copies\n"
    "are kept; when no copy can be made, nothing is written.\n"
    "\n"
    "Options:\n"
    "  --level N FILE.mirk          one file into level N\n"
    "  --all --dir DIR              every level from the folder DIR\n"
    "  --no-backup                  write without taking a backup first\n" MIRK_OFFSETS_HELP,
    RunImport};
