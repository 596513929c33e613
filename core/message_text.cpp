/*
 * Copies the text byte by byte, putting an escape in place of each backslash and control byte.
 */
#include "core/message_text.h"

#include <cstdio>

std::string EscapeForMessage(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
          escaped += escape;
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}
