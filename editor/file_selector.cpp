/*
 * Passes a file question to the answer function when one is set, and to the toolkit's dialog
 * otherwise.
 */
#include "editor/file_selector.h"

#include <utility>

#include <wx/filedlg.h>

namespace {

FileSelectorAnswer& Answer() {
  // Built on first use, so it exists whenever either function is called.
  static FileSelectorAnswer answer;
  return answer;
}

}  // namespace

wxString SelectFile(const wxString& message, const wxString& defaultName, const wxString& wildcard,
                    int flags, wxWindow* parent) {
  if (Answer()) return Answer()(FileSelectorRequest{message, defaultName, wildcard, flags, parent});
  return wxFileSelector(message, wxEmptyString, defaultName, wxEmptyString, wildcard, flags, parent);
}

void SetFileSelectorAnswer(FileSelectorAnswer answer) { Answer() = std::move(answer); }
