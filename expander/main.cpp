// Brimmer turns a ROM in the game's shipped layout into the expanded layout, in which the level
// data has a 16 KB PRG bank of its own. The editor's "Expanded" offsets describe its output.
//
//   Brimmer <srcfile>     writes <srcfile> with ".nes" replaced by "_expanded.nes"
//   Brimmer --version     prints the version
//
// Each failure prints its one line on standard output, and the file and the system's reason on
// standard error. An existing output that differs from the new image is first copied into its
// backups ("NAME_expanded.nes backups/"); when that cannot be done, nothing is written. A source
// that is no ROM in the shipped layout (SourceRefusal), and an output name that leads to the
// source itself, are refused.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/message_text.h"
#include "core/rom_backup.h"
#include "core/same_file.h"
#include "expanded_image.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const char* message, const std::string& file, const std::string& reason) {
  std::printf("%s\n", message);
  std::fflush(stdout);
  std::fprintf(stderr, "Brimmer: %s: %s\n", EscapeForMessage(file).c_str(), reason.c_str());
  return kExitFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  IgnoreFileSizeSignal();
  if (argc < 2) {
    const char* programName = argc > 0 && argv[0] != nullptr ? argv[0] : "Brimmer";
    std::printf("usage:  %s <srcfile>\n", EscapeForMessage(programName).c_str());
    return kExitUsage;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("Brimmer %s\n", MIRK_VERSION);
    return std::fflush(stdout) == 0 ? kExitWritten : kExitFailed;
  }
  // Arguments after the source are ignored.
  const std::string sourcePath = argv[1];

  std::vector<uint8_t> source;
  std::string error;
  if (!ReadFilePrefix(sourcePath, kSourceSize, &source, &error)) {
    return Fail("Unable to open source file.", sourcePath, error);
  }
  const std::string refusal = SourceRefusal(source);
  if (!refusal.empty()) return Fail("Source file is not a ROM in the shipped layout.", sourcePath, refusal);
  source.resize(kSourceSize, 0);  // what a short source lacks is zero

  const std::string outputPath = ExpandedFileName(sourcePath);
  // An output name that links to the source would replace the source.
  if (!CheckOutputIsNoInput(outputPath, {sourcePath}, &error)) {
    return Fail("Unable to create expanded ROM file.", outputPath, error);
  }
  const std::vector<uint8_t> image = ExpandImage(source);
  const auto failedReplacement = [&](ReplaceResult result) {
    return Fail(result == ReplaceResult::CannotCreate ? "Unable to create expanded ROM file."
                                                      : "Unable to write expanded ROM file.",
                outputPath, error);
  };
  // Every refusal of the output comes before its backup: the new image is written under a
  // temporary name first, and put in place after the backup.
  FileReplacement replacement;
  const ReplaceResult prepared = replacement.Prepare(outputPath, image.data(), image.size(), &error);
  if (prepared != ReplaceResult::Written) return failedReplacement(prepared);
  // An earlier expansion that was edited since is kept in its backups, as mirk keeps a ROM's.
  std::string backupPath, warning;
  if (!BackupBeforeReplacing(outputPath, image.data(), image.size(), &backupPath, &error, &warning)) {
    return Fail("Unable to write expanded ROM file.", outputPath, error + "; nothing was written");
  }
  if (!warning.empty()) std::fprintf(stderr, "Brimmer: warning: %s\n", EscapeForMessage(warning).c_str());
  const ReplaceResult committed = replacement.Commit(&error);
  return committed == ReplaceResult::Written ? kExitWritten : failedReplacement(committed);
}
