/*
 * Turns the text table of editing sequences into typed commands, and builds the ROM image expected
 * after a sequence from a text of levels. ParseEditSequences walks the table line by line, tracks
 * whether a sequence is open, and gives lines other than its start and end to ParseCommand, which
 * reports faults through a callback that throws with the line's number and text. ImageWithLevels
 * decodes a ROM, replaces the levels its text names and encodes the set again. Faults surface as
 * std::runtime_error, except that SequenceLevelsText turns an unreadable file into empty text.
 */
#include "tests/support/edit_sequences.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "level/level_grid.h"
#include "level/cell_edits.h"
#include "rom/rom_image.h"
#include "rom/save_encoding.h"
#include "tests/support/files.h"
#include "tools/tool_keys.h"

namespace {

using Op = SequenceCommand::Op;

const std::map<std::string, int>& NamedKeys() {
  static const std::map<std::string, int> keys = {
      {"Escape", kKeyEscape}, {"Space", kKeySpace}, {"Enter", kKeyEnter},   {"Delete", kKeyDelete},
      {"Left", kKeyLeft},     {"Right", kKeyRight}, {"Up", kKeyUp},         {"Down", kKeyDown},
      {"PageUp", kKeyPageUp}, {"PageDown", kKeyPageDown}, {"Home", kKeyHome}, {"End", kKeyEnd}};
  return keys;
}

// A one-character name is its own code, so "A" gives 65; a lower-case "a" falls through to the
// table of names and gives -1, which ParseCommand reports as unknown.
int KeyCodeOf(const std::string& name) {
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  const auto named = NamedKeys().find(name);
  return named == NamedKeys().end() ? -1 : named->second;
}

// Takes one to four digits and nothing else, so signs and spaces are refused and std::stoi can't
// overflow. On failure the value is left as it was.
bool ReadInt(const std::string& word, int* value) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 4) return false;
  *value = std::stoi(word);
  return true;
}

// The words after the command; "shift" (and for a key "ctrl") taken off the end.
SequenceCommand ParseCommand(const std::vector<std::string>& words, const std::function<void(const std::string&)>& fail) {
  static const std::map<std::string, Op> ops = {
      {"level", Op::Level},   {"key", Op::Key},         {"down", Op::Down},       {"move", Op::Move},
      {"up", Op::Up},         {"right", Op::Right},     {"copy", Op::Copy},       {"cut", Op::Cut},
      {"paste", Op::Paste},   {"selectall", Op::SelectAll}, {"replace", Op::Replace}, {"undo", Op::Undo},
      {"redo", Op::Redo},     {"expect-bits", Op::ExpectBits}};
  SequenceCommand command;
  const auto op = ops.find(words[0]);
  // The callback has to throw: the next line dereferences the iterator, and the later checks rely
  // on it in the same way.
  if (op == ops.end()) fail("unknown command \"" + words[0] + "\"");
  command.op = op->second;
  std::vector<std::string> args(words.begin() + 1, words.end());
  // Erases the first match from the arguments, so that the count afterwards sees just the
  // positional ones. It returns at once because the erase invalidates the iterator.
  const auto flag = [&args](const char* name) {
    for (auto it = args.begin(); it != args.end(); ++it) {
      if (*it == name) {
        args.erase(it);
        return true;
      }
    }
    return false;
  };
  const auto count = [&](std::size_t n) {
    if (args.size() != n) fail(words[0] + " takes " + std::to_string(n) + " arguments");
  };
  switch (command.op) {
    case Op::Level:
      count(1);
      if (!ReadInt(args[0], &command.level) || command.level < 1 || command.level > 50) fail("level from 1 to 50");
      // The table counts levels from 1 and the command from 0: "level 50" is stored as 49.
      --command.level;
      break;
    case Op::Key:
      // Both flags come off before the count: "key Z shift ctrl" leaves the single argument Z.
      command.modifiers = (flag("shift") ? kModShift : 0) | (flag("ctrl") ? kModControl : 0);
      count(1);
      command.keyCode = KeyCodeOf(args[0]);
      if (command.keyCode < 0) fail("unknown key \"" + args[0] + "\"");
      break;
    case Op::Down: case Op::Move: case Op::Up: case Op::Right:
      // "right" has no shift form, so the word stays among its arguments and "right 3 4 shift"
      // fails the count.
      if (command.op != Op::Right) command.shift = flag("shift");
      count(2);
      // Cells aren't checked against the size of the grid here; numbers up to 9999 pass.
      if (!ReadInt(args[0], &command.x) || !ReadInt(args[1], &command.y)) fail("a cell is two numbers");
      break;
    case Op::Replace: {
      count(3);
      // Only the upper bound needs a test, since ReadInt refuses a minus sign.
      if (!ReadInt(args[0], &command.from) || !ReadInt(args[1], &command.to) || command.from > 9 || command.to > 9) {
        fail("replace takes two kinds");
      }
      static const std::map<std::string, SequenceCommand::Scope> scopes = {
          {"selection", SequenceCommand::Scope::Selection},
          {"level", SequenceCommand::Scope::Level},
          {"all", SequenceCommand::Scope::All}};
      const auto scope = scopes.find(args[2]);
      if (scope == scopes.end()) fail("replace's scope is selection, level or all");
      command.scope = scope->second;
      break;
    }
    default:
      // The remaining commands stand alone, so "undo 2" is a fault.
      count(0);
  }
  return command;
}

}  // namespace

std::string EditSequencesFolder() { return std::string(MIRK_SOURCE_DIR) + "/tests/support/edit_sequences"; }

std::vector<EditSequence> ParseEditSequences(const std::string& text) {
  std::vector<EditSequence> sequences;
  bool inSequence = false;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Made anew for each line, after the number has gone up, so a message names the line being
    // read.
    const auto fail = [number, &line](const std::string& why) {
      throw std::runtime_error("sequences line " + std::to_string(number) + " \"" + line + "\": " + why);
    };
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // Blank and comment-only lines are skipped after being counted, which keeps the numbers in
    // messages true to the file.
    if (words.empty()) continue;
    if (words[0] == "sequence") {
      if (inSequence || words.size() != 2) fail("a sequence starts with its one-word name after the last one ended");
      // Added when it opens, so that the commands that follow can go to sequences.back().
      sequences.push_back(EditSequence{words[1], {}});
      inSequence = true;
    } else if (words[0] == "end") {
      if (!inSequence || words.size() != 1) fail("end without a sequence");
      inSequence = false;
    } else {
      if (!inSequence) fail("a command outside a sequence");
      SequenceCommand command = ParseCommand(words, fail);
      command.line = number;
      command.text = line;
      sequences.back().commands.push_back(command);
    }
  }
  if (inSequence) throw std::runtime_error("sequence " + sequences.back().name + " has no end");
  return sequences;
}

std::vector<EditSequence> ReadEditSequences(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  // ReadFileBytes gives no bytes for a missing file and for an empty one, so an empty table is an
  // error too.
  if (bytes.empty()) throw std::runtime_error("cannot read " + path);
  return ParseEditSequences(std::string(bytes.begin(), bytes.end()));
}

std::string SequenceLevelsText(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFileBytes(EditSequencesFolder() + "/" + name + ".txt");
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> ImageWithLevels(const std::vector<uint8_t>& image, const RomOffsets& offsets,
                                     const std::string& levelsText) {
  RomRegions regions{};
  auto levels = std::make_unique<LevelSet>();
  std::string error;
  if (!ReadImageRegions(image.data(), image.size(), offsets, &regions, levels.get(), &error)) {
    throw std::runtime_error("the image cannot be read: " + error);
  }
  // Blocks of 15 lines, each after its "Level N" line.
  std::istringstream lines(levelsText);
  std::vector<std::string> blockLines;
  std::string line;
  // From here on, a true value means that the line variable holds a header not yet handled: the
  // inner loop reads until the next "Level " line and leaves it there for the next turn.
  bool more = static_cast<bool>(std::getline(lines, line));
  while (more) {
    int number = 0;
    if (line.rfind("Level ", 0) != 0 || !ReadInt(line.substr(6), &number) || number < 1 || number > kLevelCount) {
      throw std::runtime_error("a block of levels starts with \"" + line + "\", not \"Level N\"");
    }
    // The header goes into the block too, so ParseLevelText gets it ahead of the rows.
    std::string block = line + "\n";
    while ((more = static_cast<bool>(std::getline(lines, line))) && line.rfind("Level ", 0) != 0) block += line + "\n";
    LevelGrid grid;
    error = ParseLevelText(block, &grid);
    // Runs only after a clean parse, so the first error is the one reported. Block "Level 3" goes
    // to index 2; levels without a block stay as read from the image.
    if (error.empty()) error = LevelFromGrid(grid, &levels->Level(number - 1));
    if (!error.empty()) throw std::runtime_error("level " + std::to_string(number) + ": " + error);
  }
  EncodedLevels encoded;
  // The region's length is the limit, checked before anything is copied into the output.
  if (!EncodeForSave(*levels, regions.levelDataLength, &encoded)) throw std::runtime_error("the levels do not fit");
  std::vector<uint8_t> out = image;
  // Overwrites just the encoded bytes from the start of the level data; the rest of the output
  // stays as in the input image.
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), out.begin() + offsets.LevStrt);
  return out;
}
