// Any text in an offsets field: the parse must agree with the C library's strtol in base 16,
// limited to the signed 32-bit range, and a refused text must leave the value as it was.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rom/rom_offsets.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool ReferenceParse(const std::string& text, int32_t* value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(start, &end, 16);
  if (end == start || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a text field; longer texts only repeat what shorter ones show
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t expected = 0x5A5A5A5A;
  const bool expectedOk = ReferenceParse(text, &expected);
  int32_t value = 0x5A5A5A5A;
  const bool ok = ParseHexOffset(text, &value);
  Check(ok == expectedOk);
  Check(value == expected);
  return 0;
}
