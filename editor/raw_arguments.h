#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// The program's arguments as the bytes it was started with. The toolkit reads its arguments as
// text in the locale's encoding before the editor sees them: it drops an argument that encoding
// cannot read (a file name that is not valid UTF-8 under a UTF-8 locale) and reads another as
// other characters (under LANG=C), so that a ROM with such a name could not be opened from the
// command line. The bytes are kept from main() on and give the ROM's name back.
class RawArguments {
 public:
  // Keeps argv[1] to argv[argc - 1]; called by main() before the toolkit starts.
  static void Keep(int argc, char** argv);
  static const std::vector<std::string>& All();

  // The name of the ROM argument, read from its bytes with the file-name encoding, which gives
  // the same bytes back when the file is opened. `parsed` is the ROM argument as the toolkit's
  // command-line parser read it, empty when there was none; the raw argument it was read from
  // is taken, or, when the toolkit dropped it, the last argument the locale's encoding cannot
  // read. Empty when there is no ROM argument.
  static wxString RomArgument(const wxString& parsed);
};
