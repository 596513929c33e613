#pragma once

#include <wx/convauto.h>
#include <wx/debug.h>
#include <wx/fileconf.h>
#include <wx/string.h>

// The folder of the editor's configuration files (MirkToller.cfg, LevelsOffsets.cfg): the folder
// of the running executable, whatever the working directory. For an installed program (one in a
// bin folder) and where that folder cannot be written, $XDG_CONFIG_HOME/mirktoller, or
// ~/.config/mirktoller without it; that folder is created when missing. Ends without a separator.
wxString ConfigFolder();

// The rule of ConfigFolder, without looking at the system.
wxString ChooseConfigFolder(const wxString& executableFolder, bool executableFolderWritable,
                            const char* xdgConfigHome, const wxString& home);

// Puts the configuration files into `folder` instead (an empty string restores the rule above).
// Used by the tests, so that they never touch a user's configuration.
void OverrideConfigFolder(const wxString& folder);

// Keeps the toolkit's assertions quiet from construction until End(). wxFileConfig asserts when
// it reads a line with an empty key ("=x" in a hand-edited file), then reads on and keeps the
// line; such a file must not bring up the assertion dialog, whose Stop ends the program. A
// configuration file class derives from this first and calls End() once its file is read.
class QuietAssertions {
 public:
  QuietAssertions() : previous_(wxSetAssertHandler(nullptr)) {}
  ~QuietAssertions() { End(); }
  QuietAssertions(const QuietAssertions&) = delete;
  QuietAssertions& operator=(const QuietAssertions&) = delete;

  void End() {
    if (active_) wxSetAssertHandler(previous_);
    active_ = false;
  }

 private:
  wxAssertHandler_t previous_;
  bool active_ = true;
};

// The largest configuration file taken: far beyond any the editor writes (a few KB for a
// thousand ROMs). The toolkit's reader keeps many times a file's size in memory.
constexpr long long kLargestConfigFile = 4 << 20;

// True when the file at `path` may be read as a configuration file: it does not exist, or it is
// a regular file of at most kLargestConfigFile bytes. Otherwise the toolkit's log says why.
bool ConfigFileUsable(const wxString& path);

// One of the editor's configuration files (MirkToller.cfg, LevelsOffsets.cfg): a local file only,
// no application or vendor name, text converted automatically. Values are taken literally, so a
// path or a ROM name holding '$' reads back unchanged. The file is written when the object goes.
// A file that is not usable (above) is neither read nor written: the object then holds only what
// is written into it, and forgets it.
class ConfigFile : private QuietAssertions, public wxFileConfig {
 public:
  explicit ConfigFile(const wxString& path) : ConfigFile(path, ConfigFileUsable(path)) {}

 private:
  ConfigFile(const wxString& path, bool usable)
      : wxFileConfig(wxEmptyString, wxEmptyString, usable ? path : wxString(), wxEmptyString,
                     usable ? wxCONFIG_USE_LOCAL_FILE : 0, wxConvAuto()) {
    End();
    SetExpandEnvVars(false);
  }
};
