// mirk import: the editor's level files into levels of the ROM, saved as the editor saves.

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/level_folder.h"
#include "cli/level_saving.h"
#include "cli/loaded_rom.h"
#include "core/file_io.h"
#include "level/cell_edits.h"
#include "level/level_file.h"
#include "tiled/tiled_export.h"
#include "tiled/tmx_reader.h"

namespace {

// Reads Tiled maps: "Level 1.tmx" to "Level 50.tmx" from the folder, or the one map. Every map
// is read and checked before the ROM is touched.
bool ReadTmxLevels(const std::string& path, bool all, std::vector<LevelGrid>* grids, std::string* failedFile,
                   std::string* error) {
  // With all there is one grid per level, and grid i comes from the file named for index i;
  // otherwise path is the single map.
  grids->resize(all ? kLevelCount : 1);
  for (std::size_t i = 0; i < grids->size(); ++i) {
    const std::string file = all ? PathIn(path, TmxFileName(static_cast<int>(i))) : path;
    // The first bad map ends the reading. The grids may then be partly filled, so the caller must
    // not use them.
    if (!ReadTmxLevel(file, &(*grids)[i], error)) {
      *failedFile = file;
      return false;
    }
  }
  return true;
}

// A level's text is a few hundred bytes; far more is no level, whatever it holds.
constexpr std::size_t kMaxLevelTextBytes = 64 * 1024;

// Reads a level in `mirk dump`'s text form from the file, or from standard input for "-", and
// checks it. False with the line and column of the fault, or why the file cannot be read.
bool ReadLevelText(const std::string& path, LevelGrid* grid, std::string* error) {
  std::vector<uint8_t> bytes;
  // Only "-" means standard input; a file of that name can be given as "./-".
  if (path == "-") {
    uint8_t chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
      bytes.insert(bytes.end(), chunk, chunk + got);
      // Tested inside the loop, so that endless input stops at most one chunk beyond the limit, at
      // 65536 + 4096 bytes.
      if (bytes.size() > kMaxLevelTextBytes) {
        *error = "larger than " + std::to_string(kMaxLevelTextBytes) + " bytes";
        return false;
      }
    }
    // fread returns 0 at the end and on an error alike; without this test a broken read would pass
    // as a short text.
    if (std::ferror(stdin) != 0) {
      *error = "cannot read";
      return false;
    }
  } else if (ReadWholeFile(path, kMaxLevelTextBytes, &bytes, error) != ReadResult::Ok) {
    return false;
  }
  *error = ParseLevelText(std::string(bytes.begin(), bytes.end()), grid);
  // ParseLevelText answers with the fault it found, so an empty answer means success.
  return error->empty();
}

// Works in two halves. First the new levels are read into files or maps without changing the ROM;
// then the ROM is locked, loaded, given the new levels and saved. A fault in the first half
// therefore returns before the lock is taken.
int RunImport(ParsedArguments& parsed) {
  const auto has = [&parsed](const char* name) { return parsed.options.count(name) != 0; };
  const bool all = has("--all");
  const bool tmx = has("--tmx");
  const bool text = has("--text");
  // With --all, has("--dir") == tmx refuses both a missing folder and two of them. For one level,
  // the ROM is the only positional with --tmx or --text; otherwise FILE.mirk is the second, so two
  // are expected.
  if (all ? has("--level") || text || has("--dir") == tmx || parsed.positional.size() != 1
          : !has("--level") || has("--dir") || (tmx && text) || parsed.positional.size() != (tmx || text ? 1u : 2u)) {
    return ReportUsageError("give ROM --level N FILE.mirk, ROM --all --dir DIR, ROM --level N --tmx FILE.tmx, "
                            "ROM --all --tmx DIR, or ROM --level N --text FILE");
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
  // Only one of files and maps is filled: level files go into files, Tiled maps and text into
  // maps. The other stays empty, and its loop at the end does nothing.
  std::vector<LevelGrid> maps;
  std::string failedFile, error;
  if (tmx) {
    const std::string& path = parsed.options["--tmx"];
    if (all) {
      const LevelFolder folder(path);
      if (!folder.Check(&error)) return ReportFailure(folder.path, error);
    }
    if (!ReadTmxLevels(path, all, &maps, &failedFile, &error)) return ReportFailure(failedFile, error);
  } else if (text) {
    const std::string& path = parsed.options["--text"];
    maps.resize(1);
    if (!ReadLevelText(path, &maps[0], &error)) return ReportFailure(path == "-" ? "standard input" : path, error);
  } else if (all) {
    const LevelFolder folder(parsed.options["--dir"]);
    if (!folder.Check(&error)) return ReportFailure(folder.path, error);
    if (!folder.ReadAll(&files, &failedFile, &error)) return ReportFailure(failedFile, error);
  } else {
    // The form ROM --level N FILE.mirk: a list of one, so that the loop below serves it as well as
    // --all.
    files.resize(1);
    if (!ReadLevelFile(parsed.positional[1], &files[0], &error)) {
      return ReportFailure(parsed.positional[1], error);
    }
  }
  // Locked from before the read to after the write.
  std::unique_ptr<RomSave> save;
  // Taking the lock after LoadRom instead would let another save come in between, and SaveLevels
  // would then overwrite it with older levels.
  if (int status = LockRomForSave(romPath, !has("--no-backup"), &save)) return status;
  auto rom = std::make_unique<LoadedRom>();
  // All levels are loaded even when one is imported, since the set is saved as a whole; those not
  // imported keep what the ROM held.
  if (int status = LoadRom(romPath, offsets, rom.get())) return status;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The list holds either every level in order or just one: with --level 7 the single file goes
    // to index 6.
    LevelRecord& record = rom->levels.Level(all ? static_cast<int>(i) : index);
    ImportLevelRecord(files[i].data(), files[i].size(), &record);
  }
  // Writes into the loaded record rather than an empty one: a grid does not tell which tile lies
  // under a sprite, and the record still has it.
  for (std::size_t i = 0; i < maps.size(); ++i) LevelFromGrid(maps[i], &rom->levels.Level(all ? static_cast<int>(i) : index));
  return SaveLevels(*save, rom.get());
}

}  // namespace

// --level takes a value, so in "--level 3 a.mirk" the 3 is used up and a.mirk becomes the second
// positional.
const Command kImportCommand = {
    "import", "read levels from level files, Tiled maps or text and save them into the ROM",
    "Usage: mirk import ROM --level N FILE.mirk [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk import ROM --all --dir DIR [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk import ROM --level N --tmx FILE.tmx [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk import ROM --all --tmx DIR [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "       mirk import ROM --level N --text FILE [--no-backup] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Reads the level file FILE.mirk into level N (1 to 50), or \"Level 1.mirk\" to\n"
    "\"Level 50.mirk\" from the folder DIR into every level, by the editor's import rules, then\n"
    "saves the levels into the ROM as the editor saves them. With --tmx the levels come from\n"
    "Tiled maps (\"Level 1.tmx\" to \"Level 50.tmx\" for --all) as mirk export writes them and\n"
    "Tiled saves them; a map that is not a level of 28 x 14 cells of the ten kinds, with one\n"
    "single sprite and one to seven group sprites, is refused with the reason. With --text the\n"
    "level comes from a text as mirk dump prints it (14 lines of 28 digits, after its \"Level N\"\n"
    "line or without it; FILE - reads standard input); a text with other characters, lines of\n"
    "another length, other than exactly one 9, or no 8 or more than seven is refused with its\n"
    "line and column. A cell where a sprite stands keeps the tile the level held there, which\n"
    "the save then rewrites as every save rewrites the tiles hidden under sprites. All files are\n"
    "read and checked before anything is written. Nothing is written when a file\n"
    "cannot be read or the levels do not fit the level data region. The test level number\n"
    "byte is not touched. Before the ROM is written, a copy of it as it was goes into a folder\n"
    "beside it named after it (\"demo.nes backups\" for demo.nes), where the ten latest copies\n"
    "are kept; when no copy can be made, nothing is written.\n"
    "\n"
    "Options:\n"
    "  --level N FILE.mirk          one file into level N\n"
    "  --all --dir DIR              every level from the folder DIR\n"
    "  --level N --tmx FILE.tmx     one Tiled map into level N\n"
    "  --all --tmx DIR              every level from the Tiled maps in the folder DIR\n"
    "  --level N --text FILE        one level's text into level N (- for standard input)\n"
    "  --no-backup                  write without taking a backup first\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({"--level", "--dir", "--tmx", "--text"}), {"--all", "--no-backup"}},
    RunImport};
