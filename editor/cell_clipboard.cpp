/*
 * Carries a block of cells over the system clipboard as plain text. Put writes what BlockText
 * makes, Get parses such text back, and Take adds a message box to Get. Put and Get hold the
 * clipboard through a scoped guard, so an early return closes it too.
 */
#include "editor/cell_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>

namespace {

// Opens the system clipboard for as long as it lives.
class OpenClipboard {
 public:
  OpenClipboard() : open(wxTheClipboard->Open()) {}
  ~OpenClipboard() {
    // A failed Open must not be followed by a Close.
    if (open) wxTheClipboard->Close();
  }
  // A copy would close the clipboard a second time.
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  bool IsOpen() const { return open; }

 private:
  bool open;
};

}  // namespace

bool CellClipboard::Put(const CellBlock& block) {
  OpenClipboard clipboard;
  if (!clipboard.IsOpen()) return false;
  // The clipboard owns the data object from here on.
  return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(BlockText(block))));
}

std::string CellClipboard::Get(CellBlock* block) {
  wxTextDataObject data;
  {
    // This inner scope gives the clipboard back before the text is parsed; data has its contents
    // by then.
    OpenClipboard clipboard;
    if (!clipboard.IsOpen()) return "the clipboard cannot be opened";
    if (!wxTheClipboard->GetData(data)) return "the clipboard holds no text";
  }
  return ParseBlockText(std::string(data.GetText().utf8_str()), kMaxWidth, kMaxHeight, block);
}

bool CellClipboard::Take(CellBlock* block, wxWindow* parent) {
  const std::string fault = Get(block);
  if (fault.empty()) return true;
  wxMessageBox(wxString::Format("The clipboard holds no block of cells to paste: rows of digits 0 to 9, "
                                "all of one length, at most %d by %d.\n\n%s",
                                kMaxWidth, kMaxHeight, wxString::FromUTF8(fault)),
               "Cannot Paste", wxOK | wxICON_ERROR, parent);
  return false;
}
