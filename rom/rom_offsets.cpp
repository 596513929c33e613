/*
 * Turns hexadecimal text into ROM offsets, checks a set of offsets, and matches a file against the
 * known layouts. CheckOffsets looks for negative offsets first and only then lets RepairLevelStop
 * alter the record, so a refused record is left as it was. PresetFitting decides from the first
 * header bytes and the file size; LayoutMisfit asks it first and words a reason only when no
 * preset fits.
 */
#include "rom/rom_offsets.h"

#include <cstdio>
#include <limits>
#include <string>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseHexOffset(const std::string& text, int32_t* value, std::size_t* end) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // "0x" counts as a prefix only when a digit follows it; otherwise the 0 is the number.
  if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0) {
    i += 2;
  }
  // The magnitude saturates just past the largest negative value, so long digit strings
  // cannot overflow and still count as out of range.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  bool anyDigit = false;
  for (; i < n && HexDigit(text[i]) >= 0; ++i) {
    anyDigit = true;
    magnitude = magnitude * 16 + HexDigit(text[i]);
    // Once at kLimit + 1, each further digit multiplies by 16 and is cut back here, so the number
    // stays out of range. Exactly 2^31 is let through because "-80000000" is the valid minimum,
    // while "80000000" fails the range check below.
    if (magnitude > kLimit) magnitude = kLimit + 1;
  }
  if (!anyDigit) return false;
  // Set before the range check, so the caller learns where the digits stopped even when the number
  // is refused.
  if (end != nullptr) *end = i;
  const int64_t result = negative ? -magnitude : magnitude;
  if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
    return false;
  *value = static_cast<int32_t>(result);
  return true;
}

void RepairLevelStop(RomOffsets* offsets) {
  if (offsets->LevStop > offsets->LevStrt) return;
  // A start of 0x10 with a stop of 0x10 or less gives a stop of 0x11.
  offsets->LevStop = offsets->LevStrt < std::numeric_limits<int32_t>::max() ? offsets->LevStrt + 1
                                                                            : offsets->LevStrt;
}

std::string CheckOffsets(RomOffsets* offsets) {
  for (const OffsetField& field : kOffsetFields) {
    const int32_t value = offsets->*field.member;
    if (value < 0) {
      char message[200];
      std::snprintf(message, sizeof message,
                    "The %s offset (%s) is negative: %d. The ROM cannot be loaded with it.",
                    field.label, field.key, static_cast<int>(value));
      return message;
    }
  }
  RepairLevelStop(offsets);
  return std::string();
}

namespace {

bool HasInesSignature(const uint8_t* header, std::size_t headerBytes) {
  // Five bytes are required though four are compared: after a true result the callers read the
  // bank count in header[4].
  return headerBytes >= kLayoutHeaderBytes && header[0] == 'N' && header[1] == 'E' && header[2] == 'S' &&
         header[3] == 0x1A;
}

}  // namespace

std::string LayoutMisfit(const uint8_t* header, std::size_t headerBytes, int64_t fileSize) {
  if (PresetFitting(header, headerBytes, fileSize) != nullptr) return std::string();
  if (!HasInesSignature(header, headerBytes)) return "it has no iNES header";
  const int banks = header[4];
  return "its iNES header counts " + std::to_string(banks) + (banks == 1 ? " program bank" : " program banks") +
         " in " + std::to_string(fileSize) + (fileSize == 1 ? " byte" : " bytes") +
         ", which fits neither the original layout (1 bank, 24592 bytes) nor the expanded one "
         "(2 banks, 40976 bytes)";
}

const OffsetPreset* PresetFitting(const uint8_t* header, std::size_t headerBytes, int64_t fileSize) {
  if (!HasInesSignature(header, headerBytes)) return nullptr;
  for (const OffsetPreset& preset : kOffsetPresets) {
    // Both must match: one bank in 24593 bytes fits nothing. The result points into a constant
    // table, so the caller must not free it.
    if (header[4] == preset.programBanks && fileSize == preset.fileSize) return &preset;
  }
  return nullptr;
}
