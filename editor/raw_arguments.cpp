#include "editor/raw_arguments.h"

#include <wx/strconv.h>

namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The argument read as the toolkit reads it: empty when the locale's encoding cannot read it.
wxString AsTheToolkitReadsIt(const std::string& argument) { return wxString(argument.c_str(), wxConvLocal); }

}  // namespace

void RawArguments::Keep(int argc, char** argv) {
  Arguments().assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

const std::vector<std::string>& RawArguments::All() { return Arguments(); }

wxString RawArguments::RomArgument(const wxString& parsed) {
  const std::vector<std::string>& arguments = Arguments();
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
    const std::string& argument = *it;
    if (argument.empty() || argument[0] == '-') continue;  // an option, never a ROM
    const wxString read = AsTheToolkitReadsIt(argument);
    if (parsed.empty() ? !read.empty() : read != parsed) continue;
    const wxString name(argument.c_str(), *wxConvFileName);
    if (!name.empty()) return name;
  }
  return parsed;
}
