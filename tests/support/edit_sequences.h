#pragma once
// The editing sequences of tests/support/edit_sequences/sequences.txt, which every front end
// runs on a fresh demo ROM, and the ROM each must save: the demo ROM with the levels the
// sequence leaves (NAME.txt beside the table) written in as `mirk import --text` writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "rom/rom_offsets.h"

struct SequenceCommand {
  enum class Op { Level, Key, Down, Move, Up, Right, Copy, Cut, Paste, SelectAll, Replace, Undo, Redo, ExpectBits };
  enum class Scope { Selection, Level, All };
  Op op = Op::Level;
  int line = 0;        // in the table, for messages
  std::string text;    // the line as written
  int level = 0;       // Level: from 0
  int keyCode = 0;     // Key: tools/tool_keys.h's code (a letter or digit as its upper-case ASCII)
  int modifiers = 0;   // Key: kModShift, kModControl
  int x = 0, y = 0;    // Down, Move, Up, Right: the cell
  bool shift = false;  // Down, Move, Up
  int from = 0, to = 0;  // Replace: the kinds
  Scope scope = Scope::Level;
};

struct EditSequence {
  std::string name;
  std::vector<SequenceCommand> commands;
};

// The folder of the table and of the levels each sequence leaves.
std::string EditSequencesFolder();
// Reads the table; throws std::runtime_error naming the line of the first fault.
std::vector<EditSequence> ReadEditSequences(const std::string& path);
std::vector<EditSequence> ParseEditSequences(const std::string& text);

// The levels a sequence leaves, NAME.txt: "" when there is no such file.
std::string SequenceLevelsText(const std::string& name);

// `image` (a ROM of `offsets`' layout) with each level of `levelsText` (blocks of `mirk dump`'s
// form, each after its "Level N" line) made from its grid and the levels saved into the level
// data region as `mirk import --text` saves them. Throws when a block is no level or the levels
// do not fit.
std::vector<uint8_t> ImageWithLevels(const std::vector<uint8_t>& image, const RomOffsets& offsets,
                                     const std::string& levelsText);
