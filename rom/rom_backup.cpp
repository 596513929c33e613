/*
 * Copies a ROM into a backup folder beside it and prunes the older copies. The file names carry
 * all the state: Stamp writes the time in a form whose text order is its time order, and
 * ListBackups recognises this ROM's copies by that form and sorts them by it. BackupRom reads,
 * creates the folder, picks a free name, writes, and only then removes old copies, so nothing is
 * deleted before the new backup exists.
 */
#include "rom/rom_backup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/file_io.h"

namespace {

// A ROM larger than this is not copied; no cartridge image comes near it.
constexpr std::size_t kLargestBackedUpRom = std::size_t{64} * 1024 * 1024;
// "2026-12-15T06-42-03.123456Z"
constexpr std::size_t kStampLength = 27;

struct RomName {
  std::string folder;  // with its trailing '/', or empty for the current folder
  std::string file;    // "demo.nes"
  std::string stem;    // "demo"
  std::string extension;  // ".nes", or empty
};

RomName SplitRomPath(const std::string& romPath) {
  RomName name;
  const std::size_t slash = romPath.rfind('/');
  name.folder = slash == std::string::npos ? "" : romPath.substr(0, slash + 1);
  name.file = slash == std::string::npos ? romPath : romPath.substr(slash + 1);
  const std::size_t dot = name.file.rfind('.');
  // A leading dot does not start an extension: ".nes" is all stem, while "a.b.nes" splits into
  // "a.b" and ".nes".
  const bool hasExtension = dot != std::string::npos && dot != 0;
  name.stem = hasExtension ? name.file.substr(0, dot) : name.file;
  name.extension = hasExtension ? name.file.substr(dot) : "";
  return name;
}

// Fixed widths and leading zeros make the text sort by time, which pruning depends on. UTC is used
// because local time would repeat an hour when summer time ends.
std::string Stamp(std::chrono::system_clock::time_point when) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros % 1000000));
  return text;
}

// Checks the shape only: a digit wherever the pattern has 'd', the very same character elsewhere.
// A month of 99 would pass.
bool IsStamp(const std::string& text) {
  static const char kPattern[] = "dddd-dd-ddTdd-dd-dd.ddddddZ";
  if (text.size() != kStampLength) return false;
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
  }
  return true;
}

// The backups of this ROM in its folder, oldest first.
bool ListBackups(const std::string& folder, const RomName& rom, std::vector<std::string>* names) {
  DIR* dir = opendir(folder.c_str());
  // Leaves errno as opendir set it, for the caller's warning.
  if (dir == nullptr) return false;
  const std::string prefix = rom.stem + " ";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The exact length is tested first, so the positions used by the later tests lie inside the
    // name and the three parts cannot overlap. For "demo.nes" it is 5 + 27 + 4 = 36 characters.
    if (name.size() == prefix.size() + kStampLength + rom.extension.size() &&
        name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - rom.extension.size(), rom.extension.size(), rom.extension) == 0 &&
        IsStamp(name.substr(prefix.size(), kStampLength))) {
      names->push_back(name);
    }
  }
  closedir(dir);
  // readdir promises no order. Prefix and extension are equal in these names, so the stamps alone
  // decide.
  std::sort(names->begin(), names->end());
  return true;
}

bool MakeFolder(const std::string& folder, std::string* error) {
  // Creating first and looking only on failure also accepts a folder that another program makes at
  // the same moment.
  if (mkdir(folder.c_str(), 0777) == 0) return true;
  // Saved at once, because the stat below may overwrite errno.
  const int fault = errno;
  struct stat existing;
  if (fault == EEXIST && stat(folder.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return true;
    *error = "cannot create the backup folder \"" + folder + "\": a file of that name is in the way";
    return false;
  }
  *error = "cannot create the backup folder \"" + folder + "\" (" + std::strerror(fault) + ")";
  return false;
}

}  // namespace

std::string BackupFolderOf(const std::string& romPath) {
  const RomName rom = SplitRomPath(romPath);
  // Uses the full file name, so "demo.nes" and "demo.bin" get separate folders.
  return rom.folder + rom.file + " backups";
}

bool BackupRom(const std::string& romPath, std::string* backupPath, std::string* error,
               std::string* warning, int keep) {
  const RomName rom = SplitRomPath(romPath);
  std::vector<uint8_t> bytes;
  std::string fault;
  // Read before the folder is made, so an unreadable ROM does not leave an empty folder behind.
  if (ReadWholeFile(romPath, kLargestBackedUpRom, &bytes, &fault) != ReadResult::Ok) {
    *error = "cannot back up the ROM: " + fault;
    return false;
  }
  const std::string folder = BackupFolderOf(romPath);
  if (!MakeFolder(folder, error)) return false;

  // A name of its own even when two backups fall into the same microsecond.
  auto when = std::chrono::system_clock::now();
  std::string path;
  for (int attempt = 0;; ++attempt) {
    path = folder + "/" + rom.stem + " " + Stamp(when) + rom.extension;
    struct stat existing;
    // lstat does not follow links, so a dangling link also counts as a taken name.
    if (lstat(path.c_str(), &existing) != 0) break;
    if (attempt == 1000) {
      *error = "cannot find a free name for a backup in \"" + folder + "\"";
      return false;
    }
    when += std::chrono::microseconds(1);
  }
  if (ReplaceFile(path, bytes.data(), bytes.size(), &fault) != ReplaceResult::Written) {
    *error = "cannot write the backup \"" + path + "\": " + fault;
    return false;
  }
  *backupPath = path;

  // The backup is complete from here on: trouble while pruning goes into *warning and the result
  // stays true.
  std::vector<std::string> names;
  if (!ListBackups(folder, rom, &names)) {
    *warning = "cannot list \"" + folder + "\" to remove old backups (" + std::strerror(errno) + ")";
    return true;
  }
  // The backup just made stays, even when a clock set back makes it sort first.
  names.erase(std::remove(names.begin(), names.end(), path.substr(folder.size() + 1)), names.end());
  // The new backup counts towards keep, and a keep below 1 acts as 1. With keep 10, older is 9,
  // and of 12 earlier names the first 3 go.
  const std::size_t older = static_cast<std::size_t>(std::max(keep, 1) - 1);
  // Written as a sum because names.size() - older would wrap around when there are fewer names
  // than that.
  for (std::size_t i = 0; i + older < names.size(); ++i) {
    const std::string old = folder + "/" + names[i];
    if (unlink(old.c_str()) != 0) {
      *warning = "cannot remove the old backup \"" + old + "\" (" + std::strerror(errno) + ")";
    }
  }
  return true;
}
