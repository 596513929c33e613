/*
 * Reads a file through ReadWholeFile and words the error itself only when the file is over the
 * bound.
 */
#include "patch/patch_input.h"

#include "core/file_io.h"

bool ReadPatchInput(const std::string& path, std::size_t maxBytes, PatchBytes* bytes, std::string* error) {
  switch (ReadWholeFile(path, maxBytes, bytes, error)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::TooLarge:
      *error = InputTooLargeText(maxBytes);
      break;
    // Keeps what ReadWholeFile put in *error.
    case ReadResult::Failed:
      break;
  }
  return false;
}
