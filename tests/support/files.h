#pragma once
// Files and scratch folders of the tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fresh empty folder under /tmp for one test, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();  // throws when no folder can be made
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Removes a file, or a folder with everything in it; symbolic links are removed, not followed.
void RemoveAll(const std::string& path);

// The bytes of a regular file; none for anything else (a folder, a device, a missing file).
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes a whole file; throws when it cannot.
void WriteFileBytes(const std::string& path, const void* bytes, std::size_t size);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& path);
// Names of the backups in a backup folder, sorted: its entries without the record of their order.
std::vector<std::string> BackupEntries(const std::string& folder);
