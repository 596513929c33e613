// Any command line after a mirk command: the argument parser, whole numbers (--level, --scale,
// --passes) and --offsets must take only what they say they take. The input is the arguments,
// separated by NUL bytes.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/loaded_rom.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// True if the text is a whole argument or everything after an '=' in one: "0x10" matches
// "--offsets=0x10". The strict size test keeps the index of that '=' from going below zero.
bool IsArgument(const Arguments& args, const std::string& text) {
  for (const std::string& arg : args)
    if (arg == text || (arg.size() > text.size() && arg.compare(arg.size() - text.size(), text.size(), text) == 0 &&
                        arg[arg.size() - text.size() - 1] == '='))
      return true;
  return false;
}

// Only accepted texts are checked. A digit string too long for strtoll saturates, so it can't
// equal a value of 50 or less. "051" reads as 51 in base 10 and must be refused.
void CheckCount(const std::string& text) {
  long long value = -1;
  if (!ParseCount(text, 1, 50, &value)) return;
  Check(!text.empty() && text.find_first_not_of("0123456789") == std::string::npos);
  Check(value >= 1 && value <= 50 && value == std::strtoll(text.c_str(), nullptr, 10));
}

void CheckOffsetList(const std::string& text) {
  // Starts from known offsets, so that a refused list can be seen to have left them alone.
  RomOffsets offsets = kOriginalOffsets;
  std::string error;
  if (!ParseOffsetList(text, &offsets, &error)) {
    Check(!error.empty());
    Check(offsets.LevStrt == kOriginalOffsets.LevStrt && offsets.TstLvlNum == kOriginalOffsets.TstLvlNum);
    return;
  }
  // Five fields, each one number: written back in hexadecimal they read as the same offsets.
  std::size_t commas = 0;
  for (char c : text) commas += c == ',';
  Check(commas == 4);
  // Room to spare: five signs, five times eight digits, four commas and the NUL come to 50.
  char again[80];
  // %X takes an unsigned value, so the sign is written apart: -16 becomes "-10". llabs widens
  // first, so the magnitude of INT32_MIN fits too.
  std::snprintf(again, sizeof again, "%s%X,%s%X,%s%X,%s%X,%s%X", offsets.LevStrt < 0 ? "-" : "",
                static_cast<unsigned>(std::llabs(offsets.LevStrt)), offsets.LevStop < 0 ? "-" : "",
                static_cast<unsigned>(std::llabs(offsets.LevStop)), offsets.Graphic < 0 ? "-" : "",
                static_cast<unsigned>(std::llabs(offsets.Graphic)), offsets.Palette < 0 ? "-" : "",
                static_cast<unsigned>(std::llabs(offsets.Palette)), offsets.TstLvlNum < 0 ? "-" : "",
                static_cast<unsigned>(std::llabs(offsets.TstLvlNum)));
  RomOffsets reread{};
  Check(ParseOffsetList(again, &reread, &error));
  Check(reread.LevStrt == offsets.LevStrt && reread.LevStop == offsets.LevStop &&
        reread.Graphic == offsets.Graphic && reread.Palette == offsets.Palette &&
        reread.TstLvlNum == offsets.TstLvlNum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  Arguments args;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  // No NUL follows the last argument, so it is added here; empty input thus gives one empty
  // argument.
  args.push_back(current);

  ParsedArguments parsed;
  std::string error;
  if (ParseArguments(args, {WithOffsetOptions({"--level", "--out"}), {"--all"}}, &parsed, &error)) {
    for (const std::string& positional : parsed.positional) Check(IsArgument(args, positional));
    for (const auto& [name, value] : parsed.options) {
      Check(name == "--all" || name == "--level" || name == "--out" || name == "--preset" || name == "--offsets");
      // A value may come from the next argument or from behind '=', and IsArgument takes both.
      Check(name == "--all" ? value.empty() : IsArgument(args, value));
    }
  } else {
    Check(!error.empty());
  }
  // Runs even when ParseArguments refused the line, so both value parsers see every argument.
  for (const std::string& arg : args) {
    CheckCount(arg);
    CheckOffsetList(arg);
  }
  return 0;
}
