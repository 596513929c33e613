#include "core/rom_backup.h"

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
#include "core/open_folder.h"
#include "core/path_names.h"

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
  std::string folder;     // empty for the current folder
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
  name.folder = FolderOf(romPath);
  name.file = FileNameOf(romPath);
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

// The whole file, and its permission bits, which its backups keep at most.
bool ReadWithMode(const std::string& path, std::vector<uint8_t>* bytes, mode_t* mode, std::string* error) {
  FileHandle file;
  struct stat info;
  if (!OpenForReading(path, &file, error)) return false;
  if (fstat(file.fd(), &info) != 0) {
    *error = std::string("cannot read (") + std::strerror(errno) + ")";
    return false;
  }
  *mode = info.st_mode & 0777;
  return ReadWholeOpenFile(file.fd(), kLargestBackedUpRom, bytes, error) == ReadResult::Ok;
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
std::vector<std::string> ListBackups(const OpenFolder& folder, const RomName& rom) {
  std::vector<std::string> names;
  const std::string prefix = rom.stem + " ";
  for (const std::string& name : folder.Names()) {
    if (name.size() == prefix.size() + kStampLength + rom.extension.size() &&
        name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - rom.extension.size(), rom.extension.size(), rom.extension) == 0 &&
        IsStamp(name.substr(prefix.size(), kStampLength))) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The backups in the order they were made, oldest first: those the record does not name, by
// name, then those it names, in its order.
std::vector<std::string> MadeOrder(const OpenFolder& folder, const std::vector<std::string>& backups) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  std::vector<std::string> recorded;
  const std::set<std::string> present(backups.begin(), backups.end());
  std::set<std::string> seen;
  if (folder.ReadWhole(kBackupOrderFile, 1 << 20, &bytes, &ignored) == ReadResult::Ok) {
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

// The mode of a backup folder we make for a file of mode `fileMode`: the owner's to use, and
// readable only by those who may read the file.
mode_t FolderModeFor(mode_t fileMode) {
  return 0700 | ((fileMode & S_IRGRP) != 0 ? 0050 : 0) | ((fileMode & S_IROTH) != 0 ? 0005 : 0);
}

// Opens the backup folder, making it when it is missing. A folder that another user could
// reach into is refused: one owned by another user (root aside), one that everyone may write, or
// another user's link to one in a shared folder.
bool OpenBackupFolder(const std::string& folder, mode_t fileMode, OpenFolder* opened, bool* made,
                      std::string* error) {
  *made = false;
  if (mkdir(folder.c_str(), FolderModeFor(fileMode)) == 0) {
    *made = true;
  } else {
    const int fault = errno;
    struct stat existing;
    if (fault != EEXIST || stat(folder.c_str(), &existing) != 0) {
      *error = "cannot create the backup folder \"" + folder + "\" (" + std::strerror(fault) + ")";
      return false;
    }
    if (!S_ISDIR(existing.st_mode)) {
      *error = "cannot create the backup folder \"" + folder + "\": a file of that name is in the way";
      return false;
    }
  }
  std::string fault;
  struct stat info;
  if (IsProtectedLink(folder)) {
    fault = "it is another user's link in a shared folder";
  } else if (!opened->Open(folder, &fault)) {
  } else if (fstat(opened->fd(), &info) != 0) {
    fault = std::string("cannot read (") + std::strerror(errno) + ")";
  } else if (info.st_uid != geteuid() && info.st_uid != 0) {
    fault = "it belongs to another user";
  } else if ((info.st_mode & S_IWOTH) != 0) {
    fault = "everyone may write into it";
  }
  if (fault.empty()) return true;
  *error = "cannot use the backup folder \"" + folder + "\": " + fault;
  if (*made) rmdir(folder.c_str());
  return false;
}

bool BackUpBytes(const std::string& romPath, const std::vector<uint8_t>& bytes, mode_t fileMode,
                 std::string* backupPath, std::string* error, std::string* warning, int keep) {
  const RomName rom = SplitRomPath(romPath);
  OpenFolder folder;
  bool madeFolder = false;
  if (!OpenBackupFolder(BackupFolderOf(romPath), fileMode, &folder, &madeFolder, error)) return false;
  const auto giveUp = [&] {
    if (madeFolder) rmdir(folder.path().c_str());
    return false;
  };

  std::vector<std::string> order = MadeOrder(folder, ListBackups(folder, rom));
  if (!order.empty()) {
    std::vector<uint8_t> held;
    std::string ignored;
    if (folder.ReadWhole(order.back(), bytes.size(), &held, &ignored) == ReadResult::Ok && held == bytes) {
      *backupPath = folder.PathOf(order.back());
      return true;
    }
  }

  // A name of its own even when two backups fall into the same microsecond.
  auto when = std::chrono::system_clock::now();
  std::string name;
  for (int attempt = 0;; ++attempt) {
    name = rom.stem + " " + Stamp(when) + rom.extension;
    if (!folder.Has(name)) break;
    if (attempt == 1000) {
      *error = "cannot find a free name for a backup in \"" + folder.path() + "\"";
      return giveUp();
    }
    when += std::chrono::microseconds(1);
  }
  const std::string path = folder.PathOf(name);
  std::string fault;
  // A backup may be read by no one who may not read the file itself.
  if (folder.Replace(name, bytes.data(), bytes.size(), fileMode, FlushToDisk::Yes, &fault) != ReplaceResult::Written) {
    *error = "cannot write the backup \"" + path + "\": " + fault;
    return giveUp();
  }
  *backupPath = path;

  order.erase(std::remove(order.begin(), order.end(), name), order.end());
  order.push_back(name);
  const std::size_t kept = static_cast<std::size_t>(std::max(keep, 1));
  const std::size_t removed = order.size() > kept ? order.size() - kept : 0;
  for (std::size_t i = 0; i < removed; ++i) {
    // Gone already: another program pruning at the same time removed it.
    const int removeFault = folder.Remove(order[i]);
    if (removeFault != 0 && removeFault != ENOENT) {
      *warning = "cannot remove the old backup \"" + folder.PathOf(order[i]) + "\" (" + std::strerror(removeFault) + ")";
    }
  }
  std::string record;
  for (std::size_t i = removed; i < order.size(); ++i) record += order[i] + "\n";
  // Not waited for on the disk: a record lost in a crash only makes the order go by the names.
  if (folder.Replace(kBackupOrderFile, reinterpret_cast<const uint8_t*>(record.data()), record.size(), fileMode,
                     FlushToDisk::No, &fault) != ReplaceResult::Written) {
    *warning = "cannot record the order of the backups in \"" + folder.PathOf(kBackupOrderFile) + "\": " + fault;
  }
  return true;
}

}  // namespace

std::string BackupFolderOf(const std::string& romPath) {
  const std::string folder = FolderOf(romPath);
  const std::string file = FileNameOf(romPath);
  const std::size_t longest = LongestNameIn(folder);
  const std::size_t suffix = sizeof kFolderSuffix - 1;
  if (file.size() + suffix <= longest) return PathIn(folder, file + kFolderSuffix);
  return PathIn(folder, CutAt(file, longest - suffix - kHashLength) + NameHash(file) + kFolderSuffix);
}

bool BackupRom(const std::string& romPath, std::string* backupPath, std::string* error,
               std::string* warning, int keep) {
  std::vector<uint8_t> bytes;
  mode_t mode = 0;
  std::string fault;
  if (!ReadWithMode(romPath, &bytes, &mode, &fault)) {
    *error = "cannot back up the ROM: " + fault;
    return false;
  }
  return BackUpBytes(romPath, bytes, mode, backupPath, error, warning, keep);
}

bool BackupBeforeReplacing(const std::string& path, const uint8_t* bytes, std::size_t size,
                           std::string* backupPath, std::string* error, std::string* warning) {
  backupPath->clear();
  // Its write will be refused: the file the link names is not ours to copy either.
  if (IsProtectedLink(path)) {
    *error = "cannot write (it is another user's link in a shared folder)";
    return false;
  }
  struct stat existing;
  if (stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return true;
  std::vector<uint8_t> old;
  mode_t mode = 0;
  std::string fault;
  if (!ReadWithMode(path, &old, &mode, &fault)) {
    *error = "cannot back up the file: " + fault;
    return false;
  }
  if (old.size() == size && std::equal(old.begin(), old.end(), bytes)) return true;
  return BackUpBytes(path, old, mode, backupPath, error, warning, kBackupsKept);
}
