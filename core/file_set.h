#pragma once

// Several files that are replaced as one: a folder of level files, a Tiled map with its tileset.

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_io.h"

struct FileToWrite {
  std::string path;
  std::vector<uint8_t> bytes;
};

// Checks every target and writes every file under a temporary name first (FileReplacement),
// then renames them all into place, in the order given. False with the path and the fault of
// the file that failed; the temporary files are then removed and no file was replaced. Should a
// rename still fail, the fault says which files (by their names without the folder) were
// replaced before it. `flush` as for ReplaceFile.
bool ReplaceFilesTogether(const std::vector<FileToWrite>& files, std::string* failedFile, std::string* error,
                          FlushToDisk flush = FlushToDisk::Yes);
