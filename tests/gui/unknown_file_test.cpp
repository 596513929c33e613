// A file that is no ROM of a known layout is opened only when the user says so.
#include <algorithm>

#include <wx/stattext.h>

#include "offset_dlg_support.h"
#include "saving_support.h"

namespace {

enum class Kind { Text, Truncated, Original, Expanded };

struct UnknownFileCase {
  const char* name;
  Kind kind;
  const char* fileName;
  const char* question;  // nullptr: none, the file loads as before
};

// The file of a case, written into the test's folder.
wxString WriteCase(const UnknownFileCase& c) {
  const wxString path = PathInTestFolder(c.fileName);
  if (c.kind == Kind::Text) {
    const std::string text = "levels to do: 7\n";
    WriteFileBytes(path, Bytes(text.begin(), text.end()));
    return path;
  }
  LevelSet levels;
  MakeLevels(&levels, 8);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 8);
  const OffsetPreset& preset = kOffsetPresets[c.kind == Kind::Original ? 0 : 1];
  Bytes image = MakeRomImage(levels, chr, palette, kExpandedOffsets,
                             Bytes(static_cast<std::size_t>(kOffsetPresets[1].fileSize)));
  if (c.kind == Kind::Original) {
    // The original layout's header and size; the levels where the Expanded offsets read them.
    image.resize(static_cast<std::size_t>(preset.fileSize));
    image[4] = 1;
  }
  if (c.kind == Kind::Truncated) image.resize(20000);
  WriteFileBytes(path, image);
  return path;
}

class UnknownFileTest : public EditorTest, public testing::WithParamInterface<UnknownFileCase> {};

TEST_P(UnknownFileTest, IsAskedAboutBeforeTheOffsetsWithNoAsTheDefault) {
  const UnknownFileCase& c = GetParam();
  const wxString path = WriteCase(c);
  if (c.question == nullptr) {
    // A ROM of a known layout goes straight to the offsets dialog, which proposes its layout.
    RomOffsets proposed{};
    wxTEST_DIALOG(EXPECT_EQ(App().LoadRomFile(path), 0), ExpectOffsetDlg([&](OffsetDlg* dialog) {
                    proposed = dialog->offsets;
                    return wxID_OK;
                  }));
    EXPECT_TRUE(SameOffsets(proposed, kOffsetPresets[c.kind == Kind::Original ? 0 : 1].offsets)) << proposed;
    EXPECT_TRUE(App().IsRomLoaded());
    return;
  }
  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().LoadRomFile(path), 1), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(shown.message, c.question);
  EXPECT_EQ(shown.style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
  EXPECT_EQ(shown.parent, &Frame());
  EXPECT_FALSE(App().IsRomLoaded());

  // Yes: the offsets dialog as for any file, with the file named in it.
  wxString named;
  wxTEST_DIALOG(App().LoadRomFile(path), ExpectMessageBox(wxID_YES, &shown), ExpectOffsetDlg([&](OffsetDlg* dialog) {
                  named = dialog->fileText->GetLabel();
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(named, wxString("ROM: ") + c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnknownFileTest,
    testing::Values(
        UnknownFileCase{"TextFile", Kind::Text, "notes.txt",
                        "notes.txt is not an NES ROM of a known layout: it has no iNES header. Open it anyway?"},
        UnknownFileCase{"TruncatedRom", Kind::Truncated, "cut.nes",
                        "cut.nes is not an NES ROM of a known layout: its iNES header counts 2 program banks in "
                        "20000 bytes, which fits neither the original layout (1 bank, 24592 bytes) nor the "
                        "expanded one (2 banks, 40976 bytes). Open it anyway?"},
        UnknownFileCase{"OriginalLayout", Kind::Original, "original.nes", nullptr},
        UnknownFileCase{"ExpandedLayout", Kind::Expanded, "expanded.nes", nullptr}),
    [](const testing::TestParamInfo<UnknownFileCase>& p) { return std::string(p.param.name); });

}  // namespace
