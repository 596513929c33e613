/*
 * Splits a command's arguments into positionals and options, and gives the commands shared ways to
 * report faults and write files. ParseArguments goes by the option names a command declares and
 * leaves the values as text, which the command can pass to ParseCount. Functions that report a
 * failure print it and return the exit status, so a command can return the call itself.
 */
#include "cli/command.h"

#include <cstdio>

#include "core/file_io.h"
#include "core/message_text.h"
#include "core/same_file.h"

bool ParseArguments(const Arguments& args, const CommandOptions& options, ParsedArguments* parsed,
                    std::string* error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and words such as "-x" are positional; after "--" so is everything else.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      parsed->positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::string value;
    // A flag written with a value, such as --json=1, does not match here and ends as an unknown
    // option.
    if (options.flags.count(name) != 0 && equals == std::string::npos) {
      // a flag has no value
    } else if (options.values.count(name) != 0) {
      // Only the first "=" splits, so --out=a=b gives the value "a=b".
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next word is taken whatever it looks like, even if it starts with "--".
        value = args[++i];
      } else {
        *error = name + " needs a value";
        return false;
      }
    } else {
      *error = "unknown option " + arg;
      return false;
    }
    if (!parsed->options.emplace(name, value).second) {
      *error = name + " is given more than once";
      return false;
    }
  }
  return true;
}

bool ParseCount(const std::string& text, long long min, long long max, long long* value) {
  // Eighteen digits stay below 10^18, which long long holds, so the sum below cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < min || number > max) return false;
  *value = number;
  return true;
}

int ReportFailure(const std::string& file, const std::string& fault) {
  std::fprintf(stderr, "mirk: %s: %s\n", EscapeForMessage(file).c_str(), EscapeForMessage(fault).c_str());
  return kExitFailure;
}

void ReportWarning(const std::string& text) {
  std::fprintf(stderr, "mirk: warning: %s\n", EscapeForMessage(text).c_str());
}

int WriteOutputFile(const std::string& path, const uint8_t* bytes, std::size_t size) {
  std::string error;
  if (ReplaceFile(path, bytes, size, &error) != ReplaceResult::Written) return ReportFailure(path, error);
  return kExitOk;
}

int RefuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs) {
  std::string error;
  if (CheckOutputIsNoInput(output, inputs, &error)) return kExitOk;
  return ReportFailure(output, error + "; nothing was written");
}

int ReportUsageError(const std::string& reason) {
  std::fprintf(stderr, "mirk: %s\n", EscapeForMessage(reason).c_str());
  return kExitUsage;
}
