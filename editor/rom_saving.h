#pragma once

#include <wx/string.h>

#include "document/level_document.h"
#include "rom/rom_write.h"

class wxWindow;

// Tells the user why a write into the ROM failed ("Cannot Save"). `region` names what the write
// was for, in the message about a file too short for it. Returns 1, the operation's result.
int ReportRomWriteError(RomWriteError error, const wxString& region, wxWindow* parent);

// Tells the user why a save that was neither done nor too large wrote nothing: the write check
// refused it (its reason, and that the ROM was not changed) or the file refused the write. 1.
int ReportSaveFailure(const SaveResult& result, const wxString& region, wxWindow* parent);

// The path of a file name as the file system wants it.
std::string FileSystemPath(const wxString& path);
