/*
 * Turns findings into lines for people and JSON for programs. A line is built in layers:
 * ProblemLine puts the place, from ProblemLevelText and ProblemCellsText, before ProblemMessage,
 * which puts the code before ProblemDetail. ProblemJson works from the fields directly, so it
 * lists every cell and keeps the bits apart from the text. Levels are stored from 0 and shown from
 * 1; a negative level means the whole file, a negative bit count that there is none to show.
 */
#include "problems/problem_text.h"

#include <cstdio>

#include "core/message_text.h"

namespace {

std::string CellText(const CellPlace& cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Suits nouns that take a plain "s"; 0 is plural too, as in "0 notes".
std::string Counted(int count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, since a signed char from 0x80 up would be negative and pass for a control
  // character.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string ProblemLevelText(const Problem& problem) {
  return problem.level < 0 ? "" : "level " + std::to_string(problem.level + 1);
}

std::string ProblemCellsText(const Problem& problem, std::size_t named) {
  std::string text;
  for (std::size_t i = 0; i < problem.cells.size() && i < named; ++i)
    text += (i == 0 ? "" : " ") + CellText(problem.cells[i]);
  if (problem.cells.size() > named) text += " and " + std::to_string(problem.cells.size() - named) + " more";
  return text;
}

std::string ProblemDetail(const Problem& problem) {
  if (problem.levelBits < 0) return problem.text;
  return problem.text + " (level: " + std::to_string(problem.levelBits) + " bits)";
}

std::string ProblemMessage(const Problem& problem) { return std::string(problem.Of().code) + " " + ProblemDetail(problem); }

std::string ProblemLine(const std::string& file, const Problem& problem) {
  std::string place = ProblemLevelText(problem);
  const std::string cells = ProblemCellsText(problem);
  // Empty parts take their separators with them, so a finding on the whole file without cells goes
  // straight from the file's name to the code.
  if (!cells.empty()) place += (place.empty() ? "" : " ") + cells;
  return EscapeForMessage(file) + ": " + (place.empty() ? "" : place + ": ") + ProblemMessage(problem);
}

std::string ProblemJson(const std::string& file, const Problem& problem) {
  std::string cells;
  for (const CellPlace& cell : problem.cells)
    cells += (cells.empty() ? "[" : ", [") + std::to_string(cell.x) + ", " + std::to_string(cell.y) + "]";
  return "{\"file\": " + JsonString(file) + ", \"code\": " + JsonString(problem.Of().code) +
         ", \"severity\": " + JsonString(SeverityName(problem.Of().severity)) +
         ", \"level\": " + (problem.level < 0 ? "null" : std::to_string(problem.level + 1)) +
         ", \"cells\": [" + cells + "], \"text\": " + JsonString(problem.text) +
         ", \"bits\": " + (problem.levelBits < 0 ? "null" : std::to_string(problem.levelBits)) + "}";
}

std::string CountsLine(const ProblemCounts& counts) {
  return Counted(counts.errors, "error") + ", " + Counted(counts.warnings, "warning") + ", " +
         Counted(counts.notes, "note");
}

std::string WarningsText(const ProblemCounts& counts) {
  return counts.warnings == 0 ? "" : Counted(counts.warnings, "warning");
}
