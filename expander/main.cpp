// Brimmer turns a ROM in the game's shipped layout into the expanded layout, in which the level
// data has a 16 KB PRG bank of its own. The editor's "Expanded" offsets describe its output.
//
//   Brimmer <srcfile>     writes <srcfile> with ".nes" replaced by "_expanded.nes"

#include <cstdio>
#include <string>
#include <vector>

#include "expanded_image.h"
#include "file_io.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    const char* programName = argc > 0 && argv[0] != nullptr ? argv[0] : "Brimmer";
    std::printf("usage:  %s <srcfile>\n", programName);
    return kExitUsage;
  }
  // Arguments after the source are ignored.
  const std::string sourcePath = argv[1];

  std::vector<uint8_t> source;
  if (!ReadFilePrefix(sourcePath, kSourceSize, &source)) {
    std::printf("Unable to open source file.\n");
    return kExitFailed;
  }

  switch (ReplaceFile(ExpandedFileName(sourcePath), ExpandImage(source))) {
    case ReplaceResult::Written:
      return kExitWritten;
    case ReplaceResult::CannotCreate:
      std::printf("Unable to create expanded ROM file.\n");
      return kExitFailed;
    case ReplaceResult::CannotWrite:
      break;
  }
  std::printf("Unable to write expanded ROM file.\n");
  return kExitFailed;
}
