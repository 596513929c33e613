// mirk demo: our demo ROM.

#include "cli/commands.h"
#include "core/rom_backup.h"
#include "demo/demo_rom.h"

namespace {

// Builds the whole ROM in memory first, so that the backup step can be given the bytes about to
// replace the file.
int RunDemo(ParsedArguments& parsed) {
  if (parsed.positional.size() != 1) return ReportUsageError("demo takes one file name");
  const std::string& out = parsed.positional[0];
  const std::vector<uint8_t> rom = MakeDemoRom();
  std::string backupPath, error, warning;
  // The backup comes before the write, because WriteOutputFile replaces the file; a failed backup
  // ends the command with the old file still in place.
  if (!BackupBeforeReplacing(out, rom.data(), rom.size(), &backupPath, &error, &warning)) {
    return ReportFailure(out, error + "; nothing was written");
  }
  // A warning alone does not stop the write.
  if (!warning.empty()) ReportWarning(warning);
  return WriteOutputFile(out, rom.data(), rom.size());
}

}  // namespace

const Command kDemoCommand = {
    "demo", "write our demo ROM",
    "Usage: mirk demo OUT.nes\n"
    "\n"
    "Writes our demo ROM to OUT.nes: the \"Original\" layout with our own tiles, palette,\n"
    "50 levels and an NES program that shows the level named by the test level number byte\n"
    "(d-pad: scroll, A: next level, B: previous level). An existing file is replaced, after a\n"
    "copy of it goes into its backups (\"OUT.nes backups\"), as mirk import keeps a ROM's;\n"
    "when no copy can be made, nothing is written.\n",
    {{}, {}},
    RunDemo};
