/*
 * Moves the levels' files between a folder and memory, as a vector whose position is the level
 * index. FilePath gives reading and writing the same names. Both report the path at fault apart
 * from the reason.
 */
#include "cli/level_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/file_set.h"
#include "core/path_names.h"
#include "level/level_file.h"
#include "level/level_set.h"

bool LevelFolder::Check(std::string* error) const {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = "not a folder";
    return false;
  }
  return true;
}

std::string LevelFolder::FilePath(int index) const {
  return PathIn(path, LevelFileName(index));
}

bool LevelFolder::ReadAll(std::vector<std::vector<uint8_t>>* files, std::string* failedFile,
                          std::string* error) const {
  // Sizes the vector before the loop takes pointers to its elements, and drops what the caller had
  // in it. After a failure the files read so far remain, so the result counts only when true is
  // returned.
  files->assign(kLevelCount, std::vector<uint8_t>());
  for (int i = 0; i < kLevelCount; ++i) {
    if (!ReadLevelFile(FilePath(i), &(*files)[static_cast<std::size_t>(i)], error)) {
      *failedFile = FilePath(i);
      return false;
    }
  }
  return true;
}

bool LevelFolder::WriteAll(const std::vector<std::vector<uint8_t>>& files,
                           std::string* failedFile, std::string* error) const {
  std::vector<FileToWrite> named;
  for (int i = 0; i < kLevelCount; ++i) named.push_back({FilePath(i), files[static_cast<std::size_t>(i)]});
  return ReplaceFilesTogether(named, failedFile, error);
}
