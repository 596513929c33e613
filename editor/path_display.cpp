#include "editor/path_display.h"

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>

namespace {

const wxString kEllipsis = wxString::FromUTF8("\u2026");

// The longest `candidate(kept)` for `kept` from 0 to `most` that `fits`, or -1 when even
// candidate(0) does not. Widths grow with the characters kept.
long LongestFitting(std::size_t most, const std::function<wxString(std::size_t)>& candidate,
                    const std::function<bool(const wxString&)>& fits) {
  if (!fits(candidate(0))) return -1;
  std::size_t low = 0, high = most;  // candidate(low) fits
  while (low < high) {
    const std::size_t middle = low + (high - low + 1) / 2;
    if (fits(candidate(middle))) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<long>(low);
}

// `text` with all but `kept` of its characters replaced by an ellipsis in its middle.
wxString WithoutMiddle(const wxString& text, std::size_t kept) {
  const std::size_t head = (kept + 1) / 2;
  const std::size_t tail = kept / 2;
  return text.substr(0, head) + kEllipsis + text.substr(text.length() - tail);
}

int TextWidth(const wxString& text) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  return dc.GetTextExtent(text).x;
}

int ScreenWidth() {
  const int width = wxDisplay(0u).GetGeometry().GetWidth();
  return width > 0 ? width : 800;
}

}  // namespace

wxString ShortenedPath(const wxString& path, int maxWidth, const std::function<int(const wxString&)>& width) {
  const auto fits = [&](const wxString& text) { return width(text) <= maxWidth; };
  if (fits(path)) return path;
  const std::size_t slash = path.find_last_of('/');
  const wxString folder = slash == wxString::npos ? wxString() : path.substr(0, slash);  // without the '/'
  const wxString name = slash == wxString::npos ? path : path.substr(slash + 1);
  if (slash != wxString::npos) {
    const auto shortFolder = [&](std::size_t kept) { return WithoutMiddle(folder, kept) + "/" + name; };
    const long kept = LongestFitting(folder.length(), shortFolder, fits);
    if (kept >= 0) return shortFolder(static_cast<std::size_t>(kept));
  }
  // The file name alone is too wide.
  const wxString before = slash == wxString::npos ? wxString() : kEllipsis + "/";
  const auto shortName = [&](std::size_t kept) { return before + WithoutMiddle(name, kept); };
  const long kept = LongestFitting(name.length(), shortName, fits);
  return shortName(kept > 0 ? static_cast<std::size_t>(kept) : 0);
}

wxString PathForBox(const wxString& path) { return ShortenedPath(path, ScreenWidth() / 2, TextWidth); }

wxString PathForMenu(const wxString& path) { return ShortenedPath(path, ScreenWidth() / 3, TextWidth); }
