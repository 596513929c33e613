// mirk: the editor's command-line twin. This file only dispatches to the commands.

#include <cstdio>
#include <cstring>

#include "cli/commands.h"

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
    &kDemoCommand,
    &kPatchCommand,
};

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "Usage: mirk COMMAND [ARGUMENTS...]\n\nCommands:\n");
  for (const Command* command : kCommands) std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
  std::fprintf(out, "\nmirk COMMAND --help shows how to use one command.\n");
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintOverview(stderr);
    return kExitUsage;
  }
  if (IsHelp(argv[1])) {
    PrintOverview(stdout);
    return kExitOk;
  }
  const Command* command = nullptr;
  for (const Command* candidate : kCommands)
    if (std::strcmp(candidate->name, argv[1]) == 0) command = candidate;
  if (command == nullptr) {
    std::fprintf(stderr, "mirk: unknown command \"%s\"\n\n", argv[1]);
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
      return kExitOk;
    }
    args.emplace_back(argv[i]);
  }
  const int status = command->run(args);
  if (status == kExitUsage) std::fprintf(stderr, "\n%s", command->usage);
  if (std::fflush(stdout) != 0 && status == kExitOk) {
    std::fprintf(stderr, "mirk: cannot write to standard output\n");
    return kExitFailure;
  }
  return status;
}
