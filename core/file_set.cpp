#include "core/file_set.h"

#include <memory>

#include "core/path_names.h"

bool ReplaceFilesTogether(const std::vector<FileToWrite>& files, std::string* failedFile, std::string* error,
                          FlushToDisk flush) {
  // Every file is checked and written under its temporary name before the first one replaces
  // anything: a folder or a link to one in a file's place stops the run with no file replaced.
  std::vector<std::unique_ptr<FileReplacement>> staged;
  staged.reserve(files.size());
  for (const FileToWrite& file : files) {
    staged.push_back(std::make_unique<FileReplacement>());
    if (staged.back()->Prepare(file.path, file.bytes.data(), file.bytes.size(), error, flush) != ReplaceResult::Written) {
      *failedFile = file.path;
      return false;  // the files written so far are removed with `staged`
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (staged[i]->Commit(error) != ReplaceResult::Written) {
      *failedFile = files[i].path;
      if (i > 0) {
        const std::string first = "\"" + FileNameOf(files[0].path) + "\"";
        *error += i == 1 ? "; " + first + " was replaced already, the later files were not"
                         : "; " + first + " to \"" + FileNameOf(files[i - 1].path) +
                               "\" were replaced already, the later files were not";
      }
      return false;
    }
  }
  return true;
}
