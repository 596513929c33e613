#pragma once

// The rules a ROM is checked by, each with a code that never changes (E1, W4, N2...), its
// severity and its one-line text. Only what the format itself justifies: errors a save or a load
// cannot get past, warnings for stored data the decoder evens out or hides, notes for what the
// next save or a patch will do unasked.

#include <cstddef>

enum class Severity { Error, Warning, Note };

struct ProblemRule {
  const char* code;
  Severity severity;
  const char* text;
};

enum class RuleId {
  LevelsTooLarge,       // E1
  RegionPastEnd,        // E2
  ChrPastEnd,           // E3
  PalettePastEnd,       // E4
  TestLevelPastEnd,     // E5
  GroupCountZero,       // W1
  SpriteOffGrid,        // W2
  GroupSpritesShare,    // W3
  SpritesShare,         // W4
  SparseColumnOffGrid,  // W5
  SparseRepeated,       // W6
  RunPastRow,           // W7
  StreamPastRegion,     // W8
  HiddenTilesRewritten, // N1
  TestLevelNotOne,      // N2
  BytesAfterStream,     // N3
  NoKnownLayout,        // N4
};
constexpr std::size_t kRuleCount = 17;

const ProblemRule& Rule(RuleId id);
// Every rule, in the order of RuleId: errors, then warnings, then notes.
const ProblemRule* AllRules();

// "error", "warning" or "note".
const char* SeverityName(Severity severity);
