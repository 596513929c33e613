#pragma once

#include <wx/string.h>

#include "rom/rom_write.h"

class wxWindow;

// Tells the user why a write into the ROM failed ("Cannot Save"). `region` names what the write
// was for, in the message about a file too short for it. Returns 1, the operation's result.
int ReportRomWriteError(RomWriteError error, const wxString& region, wxWindow* parent);

// The path of a file name as the file system wants it.
std::string FileSystemPath(const wxString& path);
