#pragma once

// What every mirk command is made of. A command is a `Command` record defined in its own file and
// listed once in the table of cli/main.cpp; the dispatcher parses the options it declares and
// handles `--help` and wrong usage.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // bad input or a file that cannot be read or written
constexpr int kExitUsage = 2;    // wrong command line; the dispatcher then prints the usage
// Exits with 2 as well, without the usage: for a command whose 1 means "they differ", as cmp's.
constexpr int kExitTrouble = 102;

using Arguments = std::vector<std::string>;

// The command line split into positional arguments and options. Options are "--name VALUE",
// "--name=VALUE" or, for flags, "--name"; "--" ends the options.
struct ParsedArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // flags map to ""
};

// The options a command takes, declared once in its record.
struct CommandOptions {
  std::set<std::string> values;  // options that take a value
  std::set<std::string> flags;
};

struct Command {
  const char* name;
  const char* summary;  // one line in `mirk --help`
  const char* usage;    // printed by `mirk NAME --help` and after wrong usage
  CommandOptions options;
  // The arguments after the command name, parsed by its options; returns the exit status.
  int (*run)(ParsedArguments& parsed);
};

// Returns false with a one-line reason for an option that is not known, lacks its value or is
// given twice (which would leave the user to guess which one counts).
bool ParseArguments(const Arguments& args, const CommandOptions& options, ParsedArguments* parsed,
                    std::string* error);

// A decimal count from min to max, digits only.
bool ParseCount(const std::string& text, long long min, long long max, long long* value);

// Prints "mirk: FILE: FAULT" on standard error and returns kExitFailure. Control characters in
// FILE and FAULT are escaped (EscapeForMessage), so that every message stays one line.
int ReportFailure(const std::string& file, const std::string& fault);

// Prints "mirk: warning: TEXT" on standard error, escaped the same way.
void ReportWarning(const std::string& text);

// Writes `size` bytes as the whole of the file at `path`, replacing it safely (core/file_io.h).
// Returns kExitOk, or kExitFailure after saying why.
int WriteOutputFile(const std::string& path, const uint8_t* bytes, std::size_t size);

// Refuses an output that is the same file as one of the inputs, under any name (core/same_file.h).
// Returns kExitOk, or kExitFailure after saying so.
int RefuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs);

// Prints "mirk: REASON" on standard error, escaped the same way, and returns kExitUsage.
int ReportUsageError(const std::string& reason);
