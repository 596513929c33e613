#include <wx/init.h>

#include "editor/mirk_app.h"
#include "editor/raw_arguments.h"

wxIMPLEMENT_APP_NO_MAIN(MirkApp);

// The toolkit turns the arguments into text with the locale's encoding and drops one that is not
// valid there; the bytes are kept, so that a ROM with such a name can still be opened.
int main(int argc, char** argv) {
  RawArguments::Keep(argc, argv);
  return wxEntry(argc, argv);
}
