// A save's messages and the names of what it writes: no file is touched here, so the page's
// WebAssembly build tells a refused save in the editor's words too.
#include "rom/rom_save.h"

const char kLevelDataPart[] = "The level data region";
const char kTestLevelBytePart[] = "The test level number byte";

namespace {

const char kNotChanged[] = "The ROM file was not changed.";

}  // namespace

SaveMessage DescribeSave(const SaveOutcome& outcome) {
  SaveMessage message;
  // Lines of the editor's box; mirk prints them as one line, joined by spaces.
  std::string lines;
  // Said after the lines: in the box after a blank line with the file's name, by mirk in brackets.
  std::string reason;
  switch (outcome.status) {
    case SaveStatus::Saved:
    case SaveStatus::NothingToSave:
      return message;
    case SaveStatus::TooLarge:
      lines = "Maps cannot be compressed to a small enough size.\nMaps compress to " +
              std::to_string(outcome.bits) + " bits.\nMaximum is " + std::to_string(outcome.budget) + " bits.";
      break;
    case SaveStatus::Busy:
      lines = std::string("Another program is writing the ROM.\nTry again when it has finished.\n") + kNotChanged;
      break;
    case SaveStatus::CannotOpen:
      lines = "Unable to open ROM for writing.\nMake sure ROM is not marked as read-only.";
      reason = outcome.reason;
      break;
    case SaveStatus::BeyondEnd:
      lines = outcome.part + " lies beyond the end of the ROM file.\n" + kNotChanged;
      break;
    case SaveStatus::NoBackup:
      message.dialog = "Unable to back up the ROM before writing to it:\n" + outcome.reason + ".\n" + kNotChanged;
      message.line = outcome.reason + "; nothing was written (--no-backup writes without one)";
      return message;
    case SaveStatus::WriteFailed:
      lines = "Unable to write to ROM.";
      reason = outcome.reason;
      break;
  }
  message.dialog = lines;
  message.line = lines;
  for (char& c : message.line)
    if (c == '\n') c = ' ';
  if (!reason.empty()) {
    message.dialog += "\n\n\"" + outcome.file + "\": " + reason + ".";
    message.line += " (" + reason + ")";
  }
  return message;
}
