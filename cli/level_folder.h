#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of "Level 1.mirk" to "Level 50.mirk" that export --all writes and import --all
// reads. All 50 files are handled as one: a failure while writing leaves the folder as it was.
struct LevelFolder {
  explicit LevelFolder(std::string folder) : path(std::move(folder)) {}

  // False with *error when the path is not an existing folder.
  bool Check(std::string* error) const;
  // The path of level index's file.
  std::string FilePath(int index) const;
  // Reads every file (each up to its first 408 bytes: more is never looked at). False with
  // the path and the fault of the first file that cannot be read.
  bool ReadAll(std::vector<std::vector<uint8_t>>* files, std::string* failedFile,
               std::string* error) const;
  // Writes every file under a temporary name first, then renames them all into place. False
  // with the path and the fault of the file that failed; the temporary files are then removed.
  bool WriteAll(const std::vector<std::vector<uint8_t>>& files, std::string* failedFile,
                std::string* error) const;

  std::string path;
};

