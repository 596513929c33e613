/*
 * File helpers for the tests, built on POSIX calls and the standard library. ScratchFolder makes a
 * unique folder and hands it to RemoveAll when it goes, which walks the tree through
 * FolderEntries. Reading and listing give empty results on failure, while creating and writing
 * throw.
 */
#include "tests/support/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/rom_backup.h"

ScratchFolder::ScratchFolder() {
  // A writable array, because mkdtemp replaces the X's in place.
  char name[] = "/tmp/mirk-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  path_ = name;
}

ScratchFolder::~ScratchFolder() { RemoveAll(path_); }

void RemoveAll(const std::string& path) {
  struct stat info;
  // lstat describes a link itself, so a link to a folder is unlinked and its target left alone.
  if (lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    for (const std::string& entry : FolderEntries(path)) RemoveAll(path + "/" + entry);
    // Comes after the entries, since rmdir removes only empty folders.
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  struct stat info;
  // A folder throws in a read, and a device such as /dev/full never ends.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const void* bytes, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot create " + path);
  // An empty vector's data() may be null, so fwrite is skipped for size 0.
  const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  // fclose is called first, so the file is closed even after a failed write, and errors that show
  // only on flushing are caught.
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(path, bytes.data(), bytes.size());
}

void WriteFileText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, text.data(), text.size());
}

bool FileExists(const std::string& path) {
  struct stat info;
  // stat follows links, so a dangling link counts as missing.
  return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Without this test RemoveAll would climb into the parent folder.
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> BackupEntries(const std::string& folder) {
  std::vector<std::string> entries = FolderEntries(folder);
  entries.erase(std::remove(entries.begin(), entries.end(), std::string(kBackupOrderFile)), entries.end());
  return entries;
}
