// mirk import: the editor's level files into levels of the ROM, saved as the editor saves.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/level_folder.h"
#include "cli/rom_source.h"
#include "level/level_file.h"
#include "rom/rom_backup.h"
#include "rom/rom_write.h"

namespace {

// The editor's save: the count and its size check, the second encoding and its check, a backup
// of the ROM unless told not to, then only the bytes the stream needs, in place. The test level
// number byte is left alone.
int SaveLevels(const std::string& romPath, LoadedRom* rom, bool backup) {
  EncodedLevels encoded;
  if (!EncodeForSave(rom->levels, rom->regions.levelDataLength, &encoded)) {
    return ReportFailure(romPath, "Maps cannot be compressed to a small enough size. Maps compress to " +
                                      std::to_string(encoded.bits) + " bits. Maximum is " +
                                      std::to_string(encoded.budget) + " bits.");
  }
  if (backup) {
    std::string backupPath, error, warning;
    if (!BackupRom(romPath, &backupPath, &error, &warning)) {
      return ReportFailure(romPath, error + "; nothing was written (--no-backup writes without one)");
    }
    if (!warning.empty()) std::fprintf(stderr, "mirk: warning: %s\n", warning.c_str());
  }
  switch (WriteRomBytes(romPath, rom->offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size())) {
    case RomWriteError::None:
      return kExitOk;
    case RomWriteError::Open:
      return ReportFailure(romPath, "Unable to open ROM for writing.");
    case RomWriteError::BeyondEnd:
      return ReportFailure(romPath, "the levels' " + std::to_string(encoded.bytes.size()) +
                                        " bytes at offset " + std::to_string(rom->offsets.LevStrt) +
                                        " would reach past the end of the file, which is never grown; "
                                        "nothing was written");
    case RomWriteError::Write:
      break;
  }
  return ReportFailure(romPath, "writing the levels failed");
}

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
  auto rom = std::make_unique<LoadedRom>();
  if (int status = LoadRom(romPath, offsets, rom.get())) return status;
  for (std::size_t i = 0; i < files.size(); ++i) {
    LevelRecord& record = rom->levels.Level(all ? static_cast<int>(i) : index);
    ImportLevelRecord(files[i].data(), files[i].size(), &record);
  }
  return SaveLevels(romPath, rom.get(), !has("--no-backup"));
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
