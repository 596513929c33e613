#include "cli/level_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/file_io.h"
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
  if (path.empty() || path.back() == '/') return path + LevelFileName(index);
  return path + "/" + LevelFileName(index);
}

bool LevelFolder::ReadAll(std::vector<std::vector<uint8_t>>* files, std::string* failedFile,
                          std::string* error) const {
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
  // Every file is checked and written under its temporary name before the first one replaces
  // anything: a folder or a link to one in a file's place stops the run with no file replaced.
  std::vector<FileReplacement> staged(kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) {
    const std::vector<uint8_t>& bytes = files[static_cast<std::size_t>(i)];
    if (staged[static_cast<std::size_t>(i)].Prepare(FilePath(i), bytes.data(), bytes.size(), error) !=
        ReplaceResult::Written) {
      *failedFile = FilePath(i);
      return false;  // the files written so far are removed with `staged`
    }
  }
  for (int i = 0; i < kLevelCount; ++i) {
    if (staged[static_cast<std::size_t>(i)].Commit(error) != ReplaceResult::Written) {
      *failedFile = FilePath(i);
      if (i > 0) {
        *error += i == 1 ? "; \"" + LevelFileName(0) + "\" was replaced already, the later files were not"
                         : "; \"" + LevelFileName(0) + "\" to \"" + LevelFileName(i - 1) +
                               "\" were replaced already, the later files were not";
      }
      return false;
    }
  }
  return true;
}
