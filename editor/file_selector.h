#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Every file selector of the editor goes through SelectFile, so that one place decides how the
// user is asked (and tests can answer in the user's place).
struct FileSelectorRequest {
  wxString message;
  wxString defaultName;
  wxString wildcard;
  int flags;
  wxWindow* parent;
};

// Asks the user for a file as wxFileSelector does (default folder and extension empty, default
// position). Returns the chosen full path, or an empty string when the user cancelled.
wxString SelectFile(const wxString& message, const wxString& defaultName, const wxString& wildcard,
                    int flags, wxWindow* parent);

// Replaces the question with `answer` (an empty function restores wxFileSelector).
using FileSelectorAnswer = std::function<wxString(const FileSelectorRequest&)>;
void SetFileSelectorAnswer(FileSelectorAnswer answer);
