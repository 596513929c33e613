#pragma once

// A folder opened once, whose files are then found, read, replaced and removed by name relative
// to it, never through a symbolic link: for a folder that another user could reach into, such as
// a backups folder beside a ROM in a shared folder, where a link planted between two steps must
// not make us read or write another file.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_io.h"

class OpenFolder {
 public:
  // Opens the folder at `path`. The system follows links on the way, as for any path.
  bool Open(const std::string& path, std::string* error);

  int fd() const { return folder_.fd(); }
  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const;

  // The names of its entries ("." and ".." left out); empty when it cannot be listed.
  std::vector<std::string> Names() const;
  // Whether anything, a link included, has this name.
  bool Has(const std::string& name) const;
  // ReadWholeFile of a regular file of this name; a link is not followed.
  ReadResult ReadWhole(const std::string& name, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                       std::string* error) const;
  // Writes the bytes as the file `name` (FileReplacement::PrepareIn, then Commit): a link of that
  // name is replaced, never written through. The file gets at most the permission bits `mostBits`.
  ReplaceResult Replace(const std::string& name, const uint8_t* bytes, std::size_t size, mode_t mostBits,
                        FlushToDisk flush, std::string* error) const;
  // Removes the entry `name`: 0, or the system's errno.
  int Remove(const std::string& name) const;

 private:
  FileHandle folder_;
  std::string path_;
};
