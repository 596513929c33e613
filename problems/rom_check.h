#pragma once

// Checks a ROM by the rules of problem_rules.h: its bytes as stored, and its levels as they now
// stand. Works on bytes and offsets alone (no file is opened here), so that every front end can
// use it: mirk, the editor and a page in the browser.

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "problems/problem_rules.h"
#include "rom/rom_bytes.h"

struct CellPlace {
  int x;
  int y;
  bool operator==(const CellPlace& other) const { return x == other.x && y == other.y; }
};

// One finding: a rule, where it applies and this case's text.
struct Problem {
  RuleId rule;
  int level = -1;                // 0 to 49, or -1 for the whole file
  std::vector<CellPlace> cells;  // the cells it concerns, none for a whole level or file
  std::string text;              // the rule's text, with this case's particulars
  int32_t levelBits = -1;        // for warnings: the bits the level's re-encoding takes now

  const ProblemRule& Of() const { return Rule(rule); }
};

// The findings of a ROM: `bytes` and `offsets` (which CheckOffsets accepted) are the file as it
// lies on disk, `levels` the 50 levels as they now stand (those the bytes decode to, or the
// editor's edited ones). Warnings and notes about the stored levels stay until a save rewrites
// them; those about `levels` follow every edit. Looking changes nothing: the levels are counted
// on a copy. Ordered: the whole file first, then level by level, each in the rules' order.
std::vector<Problem> CheckRom(const RomBytes& bytes, const RomOffsets& offsets, const LevelSet& levels);

// The parts of CheckRom, for a caller that keeps them between edits and checks again only what
// changed (the editor, after every step):
// - what the stored bytes show, which changes only when the file does;
std::vector<Problem> CheckStoredBytes(const RomBytes& bytes, const RomOffsets& offsets);
// - what one level as it stands shows, with the bits it takes in *bits; counted in `scratch`;
std::vector<Problem> CheckLevel(const LevelRecord& record, int level, LevelSet* scratch, int32_t* bits);
// - whether the levels of those bits fit the region;
std::vector<Problem> CheckBudget(const int32_t bits[kLevelCount], const RomOffsets& offsets);
// - and all of them in CheckRom's order, each warning with its level's bits.
std::vector<Problem> CombineProblems(const std::vector<const std::vector<Problem>*>& parts,
                                     const int32_t bits[kLevelCount]);

// The same for a ROM whose levels are those its bytes decode to, as mirk reads it.
std::vector<Problem> CheckStoredRom(const RomBytes& bytes, const RomOffsets& offsets);

struct ProblemCounts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
ProblemCounts CountProblems(const std::vector<Problem>& problems);
