/*
 * Refuses an output path when stat resolves it to the same file as one of the inputs.
 */
#include "core/same_file.h"

#include <sys/stat.h>

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Both calls must succeed before the fields are compared, since a failed stat leaves its struct
  // unset.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs,
                          std::string* error) {
  for (const std::string& input : inputs) {
    if (IsSameFile(output, input)) {
      *error = "cannot write (it is the same file as the input \"" + input + "\")";
      return false;
    }
  }
  return true;
}
