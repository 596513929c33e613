#pragma once

#include <wx/string.h>

// The folder of the editor's configuration files (MirkToller.cfg, LevelsOffsets.cfg): the folder
// of the running executable, whatever the working directory. Where that folder cannot be written
// (an installed program), $XDG_CONFIG_HOME/mirktoller, or ~/.config/mirktoller without it; that
// folder is created when missing. Ends without a separator.
wxString ConfigFolder();

// The rule of ConfigFolder, without looking at the system.
wxString ChooseConfigFolder(const wxString& executableFolder, bool executableFolderWritable,
                            const char* xdgConfigHome, const wxString& home);

// Puts the configuration files into `folder` instead (an empty string restores the rule above).
// Used by the tests, so that they never touch a user's configuration.
void OverrideConfigFolder(const wxString& folder);
