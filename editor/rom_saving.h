#pragma once

#include <wx/string.h>

#include "document/level_document.h"

class wxWindow;

// Said in the "Cannot Save" boxes of a ROM that cannot be written or is gone.
inline constexpr char kSaveAsHint[] = "File > Save As writes the levels into a new ROM file, which the editor then edits.";

// Tells the user why a save wrote nothing ("Cannot Save"): too large, refused by the backup, or
// refused by the file, with the system's reason. Returns 1, the operation's result.
int ReportSaveFailure(const SaveOutcome& outcome, wxWindow* parent);
