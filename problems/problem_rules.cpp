/*
 * Holds the table of check rules and looks them up by RuleId. The table is constant and lives as
 * long as the program, so the references and pointers handed out stay valid and callers free
 * nothing.
 */
#include "problems/problem_rules.h"

namespace {

// Indexed by RuleId's value, so the rows must stand in the enum's order: SpritesShare is 8, and
// row 8, counted from 0, is W4. A new rule needs its enum name, its row and a higher kRuleCount; a
// missing row still compiles and leaves null pointers for code and text.
constexpr ProblemRule kRules[kRuleCount] = {
    {"E1", Severity::Error, "the levels take more bits than the level data region holds"},
    {"E2", Severity::Error, "the level data region lies past the end of the file; read as zeros"},
    {"E3", Severity::Error, "the CHR tiles lie past the end of the file; read as zeros"},
    {"E4", Severity::Error, "the palette lies past the end of the file; read as zeros"},
    {"E5", Severity::Error, "the test level number byte lies past the end of the file; read as 0"},
    {"W1", Severity::Warning, "a stored group sprite count of 0; read as 1"},
    {"W2", Severity::Warning, "a sprite stored outside the grid; read at its edge"},
    {"W3", Severity::Warning, "two group sprites in one cell; only one is drawn"},
    {"W4", Severity::Warning, "two sprites in one cell; only the single sprite is drawn"},
    {"W5", Severity::Warning, "a sparse row's entry for a column past 27; dropped"},
    {"W6", Severity::Warning, "two sparse row entries for one cell; the later one wins"},
    {"W7", Severity::Warning, "a run past the end of its row; the rest is dropped"},
    {"W8", Severity::Warning, "the stored levels run past the end of the region; read on as zeros"},
    {"N1", Severity::Note, "tiles under sprites that the next save rewrites"},
    {"N2", Severity::Note, "the test level number byte is not 1; a patch made now starts the game there"},
    {"N3", Severity::Note, "non-zero bytes after the levels' end inside the region; unused, they make patches larger"},
    {"N4", Severity::Note, "the file fits no known layout"},
};

}  // namespace

const ProblemRule& Rule(RuleId id) { return kRules[static_cast<std::size_t>(id)]; }

// There is no end marker; walk it up to kRuleCount.
const ProblemRule* AllRules() { return kRules; }

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    // Takes Note, and gives every path a return value.
    default:
      return "note";
  }
}
