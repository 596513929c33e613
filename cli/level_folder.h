#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of "Level 1.mirk" to "Level 50.mirk" that export --all writes and import --all
// reads. All 50 files are handled as one: every file is written in full before the first one
// replaces anything.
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
  // Checks every target and writes every file under a temporary name first, then renames them
  // all into place. False with the path and the fault of the file that failed; the temporary
  // files are then removed. Should a rename still fail, the fault says which files were
  // replaced before it.
  bool WriteAll(const std::vector<std::vector<uint8_t>>& files, std::string* failedFile,
                std::string* error) const;

  std::string path;
};

