#pragma once

#include <string>

#include <wx/string.h>

class wxWindow;

// The editor's "Error" message boxes.
void ShowError(const wxString& message, wxWindow* parent);
// A failure with a file: what failed, then, after a blank line, the file's name and the reason.
void ShowFileError(const char* message, const wxString& path, const std::string& fault, wxWindow* parent);
// An emulator that cannot be started: its path and the reason.
void ShowEmulatorStartError(const wxString& program, const wxString& reason, wxWindow* parent);
// A ROM that cannot be read (a load or a reload): its name and the reason.
void ShowRomReadError(const wxString& path, const std::string& fault, wxWindow* parent);
