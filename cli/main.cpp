// mirk: the editor's command-line twin. This file only dispatches to the commands.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "core/file_io.h"
#include "core/message_text.h"

namespace {

// One row per command, in the order `mirk --help` lists them.
const Command* const kCommands[] = {
    &kDecodeCommand,
    &kEncodeCommand,
    &kInfoCommand,
    &kDumpCommand,
    &kRenderCommand,
    &kSheetCommand,
    &kExportCommand,
    &kImportCommand,
    &kLevelCommand,
    &kReplaceCommand,
    &kDemoCommand,
    &kPatchCommand,
    &kCheckCommand,
    &kDiffCommand,
};

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "Usage: mirk COMMAND [ARGUMENTS...]\n\nCommands:\n");
  for (const Command* command : kCommands) std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
  std::fprintf(out, "\nmirk COMMAND --help shows how to use one command.\nmirk --version prints the version.\n");
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// Every command's output ends here: a write that failed on the way (a full disk, a closed pipe)
// left the error flag set even when nothing is left to flush, and turns success into failure.
int Finish(int status) {
  errno = 0;
  const bool outputLost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (outputLost && status == kExitOk) {
    return ReportFailure("standard output",
                         std::string("cannot write (") + std::strerror(errno != 0 ? errno : EIO) + ")");
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  if (argc < 2) {
    PrintOverview(stderr);
    return kExitUsage;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("mirk %s\n", MIRK_VERSION);
    return Finish(kExitOk);
  }
  if (IsHelp(argv[1])) {
    PrintOverview(stdout);
    return Finish(kExitOk);
  }
  const Command* command = nullptr;
  for (const Command* candidate : kCommands)
    if (std::strcmp(candidate->name, argv[1]) == 0) command = candidate;
  if (command == nullptr) {
    std::fprintf(stderr, "mirk: unknown command \"%s\"\n\n", EscapeForMessage(argv[1]).c_str());
    PrintOverview(stderr);
    return kExitUsage;
  }

  Arguments args;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      args.insert(args.end(), argv + i, argv + argc);
      break;
    }
    if (IsHelp(argv[i])) {
      std::fputs(command->usage, stdout);
      return Finish(kExitOk);
    }
    args.emplace_back(argv[i]);
  }
  ParsedArguments parsed;
  std::string error;
  const int status =
      ParseArguments(args, command->options, &parsed, &error) ? command->run(parsed) : ReportUsageError(error);
  if (status == kExitUsage) std::fprintf(stderr, "\n%s", command->usage);
  return Finish(status == kExitTrouble ? kExitUsage : status);
}
