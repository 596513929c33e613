#include "editor/status_words.h"

namespace {

const wxString kEllipsis = wxString::FromUTF8("\u2026");

}  // namespace

wxString ShortenInWords(const wxString& text, int width, const std::function<int(const wxString&)>& measure) {
  if (measure(text) <= width) return text;
  // Words end where a space begins; the text is cut at the last end that leaves room for "…".
  wxString fitting;
  for (std::size_t end = text.find(' '); end != wxString::npos; end = text.find(' ', end + 1)) {
    wxString words = text.substr(0, end);
    // A word that ends in punctuation keeps it: "…" follows the word, not a comma.
    if (measure(words + kEllipsis) > width) break;
    fitting = words;
  }
  if (!fitting.empty()) return fitting + kEllipsis;
  wxString cut = text;
  while (!cut.empty() && measure(cut + kEllipsis) > width) cut.RemoveLast();
  return cut + kEllipsis;
}
