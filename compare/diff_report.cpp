/*
 * Turns the result of a ROM comparison into readable text, JSON or a one-line status. Small
 * helpers format a place, a sprite change or a byte stretch, and the public functions join their
 * pieces in the order of the diff. Levels come first and the bytes outside the level data last.
 * Levels are kept from 0 in the diff and shown from 1 in both outputs.
 */
#include "compare/diff_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr char kArrow[] = "\u2192";  // →

// The attribute lets the compiler check the arguments against the pattern, which it cannot do for
// a plain variadic function.
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pattern, ...) {
  // vsnprintf cuts whatever does not fit in 256 bytes, so use this for short pieces only. Text of
  // unknown length, such as the file name in ComparisonStatus, is joined as std::string instead.
  char text[256];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Only a count of 1 takes the singular; 0 gives the plural, as in \"0 cells\". The words may carry
// a verb, as in \"byte differs\".
std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Place(const CellPoint& cell) { return Format("(%d, %d)", cell.x, cell.y); }

// An added sprite has only a `to` and a removed one only a `from`; the other place is a filler and
// must not be printed.
std::string SpriteText(const SpriteChange& change) {
  switch (change.kind) {
    case SpriteChange::Kind::SingleMoved:
      return "single sprite moved from " + Place(change.from) + " to " + Place(change.to);
    case SpriteChange::Kind::GroupMoved:
      return "group sprite moved from " + Place(change.from) + " to " + Place(change.to);
    case SpriteChange::Kind::GroupAdded: return "group sprite added at " + Place(change.to);
    case SpriteChange::Kind::GroupRemoved: return "group sprite removed from " + Place(change.from);
  }
  // Reached only by a value outside the enum; the switch covers each kind.
  return std::string();
}

// These names are the \"change\" values in the JSON, so scripts may depend on their exact
// spelling.
const char* SpriteKindName(SpriteChange::Kind kind) {
  switch (kind) {
    case SpriteChange::Kind::SingleMoved: return "single moved";
    case SpriteChange::Kind::GroupMoved: return "group moved";
    case SpriteChange::Kind::GroupAdded: return "group added";
    case SpriteChange::Kind::GroupRemoved: return "group removed";
  }
  return "";
}

// `end` is one past the last byte, while the text shows the last byte itself. Start 16 and end 32
// give \"0x0010 to 0x001F (16 bytes)\"; start 16 and end 17 give just \"0x0010\". A region without
// a name gets no prefix.
std::string StretchText(const ByteStretch& stretch) {
  const char* name = RegionName(stretch.region);
  std::string text = *name != '\0' ? std::string(name) + ": " : std::string();
  if (stretch.end - stretch.start == 1) return text + Format("0x%04" PRIX64, static_cast<uint64_t>(stretch.start));
  return text + Format("0x%04" PRIX64 " to 0x%04" PRIX64 " (%" PRId64 " bytes)", static_cast<uint64_t>(stretch.start),
                       static_cast<uint64_t>(stretch.end - 1), stretch.end - stretch.start);
}

// Notes on size and layout come first because they hold even when no byte differs, and the layout
// note explains what the list below covers.
std::string OutsideText(const OutsideChanges& outside) {
  std::string text;
  if (outside.sizeBefore != outside.sizeAfter) {
    text += Format("The files differ in size: %" PRId64 " and %" PRId64 " bytes.\n", outside.sizeBefore,
                   outside.sizeAfter);
  }
  if (!outside.sameOffsets) {
    text += "The layouts differ: outside the level data only the iNES header, CHR, palette and test level "
            "number are compared, each at its file's own offsets (those of the second file are shown).\n";
  }
  if (outside.bytes == 0) return text + "Outside the level data no byte differs.\n";
  text += "Outside the level data " + Plural(static_cast<std::size_t>(outside.bytes), "byte differs", "bytes differ") + ":\n";
  for (const ByteStretch& stretch : outside.stretches) text += "  " + StretchText(stretch) + "\n";
  // The list may be shortened, while the byte count above it comes from its own field; this line
  // says how many stretches were left out.
  if (outside.unlisted != 0) text += "  and " + Plural(outside.unlisted, "stretch", "stretches") + " more\n";
  return text;
}

std::string PointJson(const CellPoint& cell) { return Format("[%d, %d]", cell.x, cell.y); }

}  // namespace

std::string DiffText(const RomDiff& diff) {
  std::string text;
  for (const LevelChange& level : diff.levels) {
    // The string behind c_str() is a temporary that lives until the end of the whole statement, so
    // Format can still read it.
    text += Format("Level %d: %s; bits %d %s %d\n", level.level + 1,
                   Plural(level.cells.size(), "cell differs", "cells differ").c_str(), level.bitsBefore, kArrow,
                   level.bitsAfter);
    for (const CellChange& cell : level.cells) {
      text += Format("  %s %d%s%d\n", Place(cell.cell).c_str(), cell.before, kArrow, cell.after);
    }
    for (const SpriteChange& sprite : level.sprites) text += "  " + SpriteText(sprite) + "\n";
  }
  // An empty list means no difference, since DiffLevels leaves out equal levels.
  if (diff.levels.empty()) {
    text += "The level data is the same: no cell or sprite of the 50 levels differs.\n";
  } else {
    text += Plural(CellCount(diff.levels), "cell", "cells") + " in " +
            Plural(diff.levels.size(), "level", "levels") + " differ.\n";
  }
  return text + OutsideText(diff.outside);
}

// Builds the JSON by hand, piece by piece, so each bracket opened in one Format call has to be
// closed in a later one. Separators are written before an element, from the second on, which
// avoids a comma after the last.
std::string DiffJson(const RomDiff& diff) {
  std::string json = Format("{\"same_levels\": %s, \"cells\": %zu, \"levels\": [", diff.levels.empty() ? "true" : "false",
                            CellCount(diff.levels));
  for (std::size_t i = 0; i < diff.levels.size(); ++i) {
    const LevelChange& level = diff.levels[i];
    json += Format("%s\n  {\"level\": %d, \"bits_before\": %d, \"bits_after\": %d, \"cells\": [", i ? "," : "",
                   level.level + 1, level.bitsBefore, level.bitsAfter);
    for (std::size_t c = 0; c < level.cells.size(); ++c) {
      const CellChange& cell = level.cells[c];
      json += Format("%s{\"x\": %d, \"y\": %d, \"before\": %d, \"after\": %d}", c ? ", " : "", cell.cell.x,
                     cell.cell.y, cell.before, cell.after);
    }
    json += "], \"sprites\": [";
    for (std::size_t s = 0; s < level.sprites.size(); ++s) {
      const SpriteChange& sprite = level.sprites[s];
      json += Format("%s{\"change\": \"%s\"", s ? ", " : "", SpriteKindName(sprite.kind));
      // A missing key tells scripts that there is no such place: an added sprite has only \"to\",
      // a removed one only \"from\", and a moved one has both.
      if (sprite.kind != SpriteChange::Kind::GroupAdded) json += ", \"from\": " + PointJson(sprite.from);
      if (sprite.kind != SpriteChange::Kind::GroupRemoved) json += ", \"to\": " + PointJson(sprite.to);
      json += "}";
    }
    json += "]}";
  }
  const OutsideChanges& outside = diff.outside;
  json += Format("],\n \"outside\": {\"same_offsets\": %s, \"size_before\": %" PRId64 ", \"size_after\": %" PRId64
                 ", \"bytes\": %" PRId64 ", \"stretches\": [",
                 outside.sameOffsets ? "true" : "false", outside.sizeBefore, outside.sizeAfter, outside.bytes);
  for (std::size_t i = 0; i < outside.stretches.size(); ++i) {
    const ByteStretch& stretch = outside.stretches[i];
    // Unlike the text, `end` stays one past the last byte here, and both offsets are decimal: 16
    // and 32 for 0x0010 to 0x001F.
    json += Format("%s\n  {\"start\": %" PRId64 ", \"end\": %" PRId64 ", \"region\": \"%s\"}", i ? "," : "",
                   stretch.start, stretch.end, RegionName(stretch.region));
  }
  // The two braces are printed as they stand: the first closes \"outside\", the second the whole
  // object.
  json += Format("], \"unlisted_stretches\": %zu}}\n", outside.unlisted);
  return json;
}

std::string ComparisonStatus(std::size_t cells, std::size_t levels, const std::string& otherName) {
  // Tests the levels, not the cells, because a level can be listed for a sprite change alone.
  if (levels == 0) return "No cell differs from " + otherName;
  // The verb follows the cell count: \"1 cell in 1 level differs\", but \"2 cells in 1 level
  // differ\".
  const char* verb = cells == 1 ? "differs" : "differ";
  return Plural(cells, "cell", "cells") + " in " + Plural(levels, "level", "levels") + " " + verb + " from " + otherName;
}
