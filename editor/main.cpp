#include <cstdio>
#include <cstring>

#include <wx/init.h>

#include "editor/mirk_app.h"
#include "editor/raw_arguments.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

namespace {

const char kUsage[] =
    "Usage: MirkToller [ROM]\n"
    "       MirkToller --version\n"
    "A level editor for the 50 levels of an NES game.\n"
    "\n"
    "  ROM          the ROM to open once the editor has started\n"
    "  --version    print the version and exit\n"
    "  -h, --help   print this text and exit\n"
    "  --verbose    let the toolkit log more messages\n";

}  // namespace

// The toolkit turns the arguments into text with the locale's encoding and drops one that is not
// valid there; the bytes are kept, so that a ROM with such a name can still be opened.
int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("MirkToller %s\n", MIRK_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  RawArguments::Keep(argc, argv);
  return wxEntry(argc, argv);
}
