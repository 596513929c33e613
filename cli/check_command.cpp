// mirk check: the findings of the rules (problems/) for each ROM, as lines or as JSON.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/loaded_rom.h"
#include "problems/problem_text.h"
#include "problems/rom_check.h"
#include "rom/rom_bytes.h"

namespace {

// Checks the ROMs one after another and adds up their findings. A ROM that cannot be read is
// reported and passed over, so one bad file does not hide the findings of the rest.
int RunCheck(ParsedArguments& parsed) {
  if (parsed.positional.empty()) return ReportUsageError("check takes one ROM or more");
  const bool json = parsed.options.count("--json") != 0;
  const bool strict = parsed.options.count("--strict") != 0;

  int status = kExitOk;
  ProblemCounts total;
  std::vector<std::string> objects;
  for (const std::string& path : parsed.positional) {
    RomOffsets offsets{};
    if (int failed = OffsetsFromOptions(parsed, path, &offsets)) {
      // Wrong options would fail alike for the other ROMs, so the run ends here and the dispatcher
      // prints the usage.
      if (failed == kExitUsage) return failed;
      // The failure stays in status whatever later ROMs give, so the run cannot end with 0.
      status = failed;
      continue;
    }
    RomBytes bytes;
    std::string error;
    if (!ReadRomBytes(path, offsets, &bytes, &error)) {
      status = ReportFailure(path, error);
      continue;
    }
    const std::vector<Problem> problems = CheckStoredRom(bytes, offsets);
    // JSON objects are collected because the array and its commas are printed after the last ROM;
    // text lines go out at once.
    for (const Problem& problem : problems) {
      if (json)
        objects.push_back(ProblemJson(path, problem));
      else
        std::printf("%s\n", ProblemLine(path, problem).c_str());
    }
    const ProblemCounts counts = CountProblems(problems);
    total.errors += counts.errors;
    total.warnings += counts.warnings;
    total.notes += counts.notes;
  }
  if (json) {
    std::printf("[");
    // Each object but the first is preceded by a comma: two findings give four lines, "[", "  A,",
    // "  B" and "]", and none give "[]".
    for (std::size_t i = 0; i < objects.size(); ++i) std::printf("%s\n  %s", i == 0 ? "" : ",", objects[i].c_str());
    std::printf("%s]\n", objects.empty() ? "" : "\n");
  } else {
    std::printf("%s\n", CountsLine(total).c_str());
  }
  // Findings come before status: one warning and no error gives 1 with --strict, and without it
  // whatever status the reading left.
  if (total.errors > 0 || (strict && total.warnings > 0)) return kExitFailure;
  return status;
}

}  // namespace

const Command kCheckCommand = {
    "check", "list what is wrong or odd in ROMs: errors, warnings and notes",
    "Usage: mirk check ROM... [--json] [--strict] [--preset original|expanded | --offsets LIST]\n"
    "\n"
    "Checks each ROM's regions and levels and prints one line per finding, such as\n"
    "\"demo.nes: level 7 (12, 3): W4 two sprites in one cell; only the single sprite is drawn\",\n"
    "then a count line. Errors (E) stop a save or lose data; warnings (W) are stored data the\n"
    "editor evens out, which the next save changes; notes (N) say what a save or a patch will do.\n"
    "Exits with 1 when there are errors, 0 otherwise.\n"
    "\n"
    "Options:\n"
    "  --json                       print an array of objects with file, code, severity, level,\n"
    "                               cells, text and bits instead\n"
    "  --strict                     count warnings as errors\n" MIRK_OFFSETS_HELP,
    {WithOffsetOptions({}), {"--json", "--strict"}},
    RunCheck};
