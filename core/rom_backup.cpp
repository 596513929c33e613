#include "core/rom_backup.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <sstream>
#include <vector>

#include "core/file_io.h"

const char kBackupOrderFile[] = ".mirk-backup-order";

namespace {

// A file larger than this is not copied; no cartridge image comes near it.
constexpr std::size_t kLargestBackedUpRom = std::size_t{64} * 1024 * 1024;
// "2026-12-15T06-42-03.123456Z"
constexpr std::size_t kStampLength = 27;
constexpr char kFolderSuffix[] = " backups";
// "~" and eight hex digits after a shortened name.
constexpr std::size_t kHashLength = 9;

struct RomName {
  std::string folder;     // with its trailing '/', or empty for the current folder
  std::string file;       // "demo.nes"
  std::string stem;       // "demo", shortened where the backups' names would be too long
  std::string extension;  // ".nes", or empty
};

// The longest file name the folder's file system takes.
std::size_t LongestNameIn(const std::string& folder) {
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// "~" and the FNV-1a hash of the whole name, which tells shortened names apart.
std::string NameHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  char text[16];
  std::snprintf(text, sizeof text, "~%08x", static_cast<unsigned>(hash));
  return text;
}

// The first bytes of `text`, at most `length`, not cutting a UTF-8 character in two.
std::string CutAt(const std::string& text, std::size_t length) {
  if (text.size() <= length) return text;
  while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

RomName SplitRomPath(const std::string& romPath) {
  RomName name;
  const std::size_t slash = romPath.rfind('/');
  name.folder = slash == std::string::npos ? "" : romPath.substr(0, slash + 1);
  name.file = slash == std::string::npos ? romPath : romPath.substr(slash + 1);
  const std::size_t dot = name.file.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot != 0;
  name.stem = hasExtension ? name.file.substr(0, dot) : name.file;
  name.extension = hasExtension ? name.file.substr(dot) : "";

  // "STEM STAMP.EXT" must fit; a stem too long is cut and marked with the whole name's hash, an
  // extension too long to leave room for any stem goes into the stem.
  const std::size_t longest = LongestNameIn(name.folder);
  const std::size_t fixed = 1 + kStampLength;
  if (name.stem.size() + fixed + name.extension.size() > longest) {
    if (fixed + kHashLength + name.extension.size() + 1 > longest) {
      name.stem = name.file;
      name.extension.clear();
    }
    name.stem = CutAt(name.stem, longest - fixed - kHashLength - name.extension.size()) + NameHash(name.file);
  }
  return name;
}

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

bool IsStamp(const std::string& text) {
  static const char kPattern[] = "dddd-dd-ddTdd-dd-dd.ddddddZ";
  if (text.size() != kStampLength) return false;
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
  }
  return true;
}

// The backups of this ROM in its folder, sorted by name.
bool ListBackups(const std::string& folder, const RomName& rom, std::vector<std::string>* names) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  const std::string prefix = rom.stem + " ";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + kStampLength + rom.extension.size() &&
        name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - rom.extension.size(), rom.extension.size(), rom.extension) == 0 &&
        IsStamp(name.substr(prefix.size(), kStampLength))) {
      names->push_back(name);
    }
  }
  closedir(dir);
  std::sort(names->begin(), names->end());
  return true;
}

// The backups in the order they were made, oldest first: those the record does not name, by
// name, then those it names, in its order.
std::vector<std::string> MadeOrder(const std::string& folder, const std::vector<std::string>& backups) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  std::vector<std::string> recorded;
  const std::set<std::string> present(backups.begin(), backups.end());
  std::set<std::string> seen;
  if (ReadWholeFile(folder + "/" + kBackupOrderFile, 1 << 20, &bytes, &ignored) == ReadResult::Ok) {
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);) {
      if (present.count(line) != 0 && seen.insert(line).second) recorded.push_back(line);
    }
  }
  std::vector<std::string> order;
  for (const std::string& name : backups) {
    if (seen.count(name) == 0) order.push_back(name);
  }
  order.insert(order.end(), recorded.begin(), recorded.end());
  return order;
}

bool MakeFolder(const std::string& folder, bool* made, std::string* error) {
  *made = false;
  if (mkdir(folder.c_str(), 0777) == 0) {
    *made = true;
    return true;
  }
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

bool BackUpBytes(const std::string& romPath, const std::vector<uint8_t>& bytes, std::string* backupPath,
                 std::string* error, std::string* warning, int keep) {
  const RomName rom = SplitRomPath(romPath);
  const std::string folder = BackupFolderOf(romPath);
  bool madeFolder = false;
  if (!MakeFolder(folder, &madeFolder, error)) return false;

  std::vector<std::string> order;
  {
    std::vector<std::string> names;
    if (ListBackups(folder, rom, &names)) order = MadeOrder(folder, names);
  }
  if (!order.empty()) {
    const std::string latest = folder + "/" + order.back();
    std::vector<uint8_t> held;
    std::string ignored;
    if (ReadWholeFile(latest, bytes.size(), &held, &ignored) == ReadResult::Ok && held == bytes) {
      *backupPath = latest;
      return true;
    }
  }

  // A name of its own even when two backups fall into the same microsecond.
  auto when = std::chrono::system_clock::now();
  std::string name;
  for (int attempt = 0;; ++attempt) {
    name = rom.stem + " " + Stamp(when) + rom.extension;
    struct stat existing;
    if (lstat((folder + "/" + name).c_str(), &existing) != 0) break;
    if (attempt == 1000) {
      *error = "cannot find a free name for a backup in \"" + folder + "\"";
      if (madeFolder) rmdir(folder.c_str());
      return false;
    }
    when += std::chrono::microseconds(1);
  }
  const std::string path = folder + "/" + name;
  std::string fault;
  if (ReplaceFile(path, bytes.data(), bytes.size(), &fault) != ReplaceResult::Written) {
    *error = "cannot write the backup \"" + path + "\": " + fault;
    if (madeFolder) rmdir(folder.c_str());
    return false;
  }
  *backupPath = path;

  order.erase(std::remove(order.begin(), order.end(), name), order.end());
  order.push_back(name);
  const std::size_t kept = static_cast<std::size_t>(std::max(keep, 1));
  const std::size_t removed = order.size() > kept ? order.size() - kept : 0;
  for (std::size_t i = 0; i < removed; ++i) {
    const std::string old = folder + "/" + order[i];
    // Gone already: another program pruning at the same time removed it.
    if (unlink(old.c_str()) != 0 && errno != ENOENT) {
      *warning = "cannot remove the old backup \"" + old + "\" (" + std::strerror(errno) + ")";
    }
  }
  std::string record;
  for (std::size_t i = removed; i < order.size(); ++i) record += order[i] + "\n";
  const std::string recordPath = folder + "/" + kBackupOrderFile;
  // Not waited for on the disk: a record lost in a crash only makes the order go by the names.
  if (ReplaceFile(recordPath, reinterpret_cast<const uint8_t*>(record.data()), record.size(), &fault,
                  FlushToDisk::No) != ReplaceResult::Written) {
    *warning = "cannot record the order of the backups in \"" + recordPath + "\": " + fault;
  }
  return true;
}

}  // namespace

std::string BackupFolderOf(const std::string& romPath) {
  const std::size_t slash = romPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : romPath.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? romPath : romPath.substr(slash + 1);
  const std::size_t longest = LongestNameIn(folder);
  const std::size_t suffix = sizeof kFolderSuffix - 1;
  if (file.size() + suffix <= longest) return folder + file + kFolderSuffix;
  return folder + CutAt(file, longest - suffix - kHashLength) + NameHash(file) + kFolderSuffix;
}

bool BackupRom(const std::string& romPath, std::string* backupPath, std::string* error,
               std::string* warning, int keep) {
  std::vector<uint8_t> bytes;
  std::string fault;
  if (ReadWholeFile(romPath, kLargestBackedUpRom, &bytes, &fault) != ReadResult::Ok) {
    *error = "cannot back up the ROM: " + fault;
    return false;
  }
  return BackUpBytes(romPath, bytes, backupPath, error, warning, keep);
}

bool BackupBeforeReplacing(const std::string& path, const uint8_t* bytes, std::size_t size,
                           std::string* backupPath, std::string* error, std::string* warning) {
  backupPath->clear();
  struct stat existing;
  if (stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return true;
  std::vector<uint8_t> old;
  std::string fault;
  if (ReadWholeFile(path, kLargestBackedUpRom, &old, &fault) != ReadResult::Ok) {
    *error = "cannot back up the file: " + fault;
    return false;
  }
  if (old.size() == size && std::equal(old.begin(), old.end(), bytes)) return true;
  return BackUpBytes(path, old, backupPath, error, warning, kBackupsKept);
}
