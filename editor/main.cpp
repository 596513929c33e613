#include <cstdio>
#include <cstring>

#include <wx/init.h>

#include "editor/mirk_app.h"
#include "editor/raw_arguments.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

// The toolkit turns the arguments into text with the locale's encoding and drops one that is not
// valid there; the bytes are kept, so that a ROM with such a name can still be opened.
int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("MirkToller %s\n", MIRK_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  RawArguments::Keep(argc, argv);
  return wxEntry(argc, argv);
}
