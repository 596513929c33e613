// File > Create Patch: a patch from an unmodified ROM to the loaded ROM as saved on disk.
#include <wx/filedlg.h>
#include <wx/menu.h>

#include "editor/patch_maker.h"
#include "gui_support.h"
#include "patch/patch.h"
#include "saving_support.h"

namespace {

// File > Create Patch as the main window makes it, with its result.
int CreatePatch() {
  return PatchMaker(App().Document(), Frame(), [] { return App().AskSaveChanges(); }).Create();
}

class CreatePatchTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The unmodified ROM and the hack share nothing but their layout.
    static LevelSet levels;
    MakeLevels(&levels, 11);
    std::vector<uint8_t> chr, palette;
    MakeGraphics(&chr, &palette, 11);
    original = PathInTestFolder("original.nes");
    WriteFileBytes(original, MakeRomImage(levels, chr, palette));
    rom = LoadGeneratedRom(12, "hack.nes");
  }

  // The patch at `path` applied to the unmodified ROM.
  Bytes Applied(const wxString& path) {
    Bytes result;
    std::string error;
    EXPECT_EQ(ApplyPatch(ReadFileBytes(original), ReadFileBytes(path), &result, &error), PatchStatus::Ok)
        << error;
    return result;
  }

  wxString original, rom;
};

TEST_F(CreatePatchTest, WritesThePatchInTheFormatItsNameEndsIn) {
  for (const char* name : {"hack.bps", "hack.IPS"}) {
    const wxString patch = PathInTestFolder(name);
    FileSelectorAnswers answers({original, patch});
    SendCommand(kIdCreatePatch);
    ASSERT_EQ(answers.requests.size(), 2u);
    EXPECT_EQ(answers.requests[0].flags & wxFD_FILE_MUST_EXIST, wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(answers.requests[1].flags & wxFD_SAVE, wxFD_SAVE);
    EXPECT_EQ(answers.requests[1].defaultName, "hack.bps");
    EXPECT_EQ(ReadFileBytes(patch).at(0), name[5] == 'b' ? 'B' : 'P') << name;
    EXPECT_EQ(Applied(patch), ReadFileBytes(rom)) << name;
  }
}

// An answer to the save question that comes first when the levels hold unsaved changes.
struct UnsavedCase {
  const char* name;
  int answer;
  bool saved;      // the changes are in the ROM on disk afterwards
  bool patchMade;  // the selectors were asked and the patch written
};

class CreatePatchUnsavedTest : public CreatePatchTest, public testing::WithParamInterface<UnsavedCase> {};

TEST_P(CreatePatchUnsavedTest, TheSaveQuestionComesFirst) {
  const UnsavedCase& c = GetParam();
  const Bytes before = ReadFileBytes(rom);
  ChangeCell(0, 8, 3);
  const wxString patch = PathInTestFolder("hack.bps");

  FileSelectorAnswers answers(c.patchMade ? std::vector<wxString>{original, patch} : std::vector<wxString>{});
  ShownMessage question;
  wxTEST_DIALOG(EXPECT_EQ(CreatePatch(), c.patchMade ? 0 : 1), ExpectMessageBox(c.answer, &question));
  EXPECT_EQ(question.caption, "Save Changes?");

  const Bytes onDisk = ReadFileBytes(rom);
  EXPECT_EQ(onDisk != before, c.saved);
  EXPECT_EQ(App().Document().IsModified(), !c.saved);
  if (c.patchMade) {
    EXPECT_EQ(Applied(patch), onDisk);
  } else {
    EXPECT_FALSE(wxFileName::Exists(patch));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CreatePatchUnsavedTest,
                         testing::Values(UnsavedCase{"YesSavesThenPatches", wxID_YES, true, true},
                                         UnsavedCase{"NoPatchesTheRomAsSaved", wxID_NO, false, true},
                                         UnsavedCase{"CancelStops", wxID_CANCEL, false, false}),
                         [](const testing::TestParamInfo<UnsavedCase>& p) { return std::string(p.param.name); });

TEST_F(CreatePatchTest, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    const char* unmodified;  // in the test folder
    const char* patch;
    const char* text;  // a part of the message
  };
  ASSERT_TRUE(wxFileName::Mkdir(PathInTestFolder("a folder.nes")));
  ASSERT_TRUE(wxFileName::Mkdir(PathInTestFolder("a folder.bps")));
  const Case cases[] = {
      {"other extension", "original.nes", "hack.txt", "must end in .bps or .ips"},
      {"no extension", "original.nes", "hack", "must end in .bps or .ips"},
      {"unreadable original", "a folder.nes", "hack.bps", "Cannot read"},
      {"folder in the patch's place", "original.nes", "a folder.bps", "Unable to write the patch"},
  };
  for (const Case& c : cases) {
    const wxString patch = PathInTestFolder(c.patch);
    FileSelectorAnswers answers({PathInTestFolder(c.unmodified), patch});
    ShownMessage shown;
    wxTEST_DIALOG(EXPECT_EQ(CreatePatch(), 1), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.caption, "Error") << c.name;
    EXPECT_NE(shown.message.find(c.text), wxString::npos) << c.name << ": " << shown.message;
    EXPECT_FALSE(wxFileName::FileExists(patch)) << c.name;
  }
}

using NoRomPatchTest = EditorTest;

TEST_F(NoRomPatchTest, CreatePatchIsDisabledUntilARomIsLoaded) {
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdCreatePatch));
  EXPECT_EQ(CreatePatch(), 1);  // no selector is answered: asking one would fail the test
  LoadGeneratedRom();
  EXPECT_TRUE(Frame().GetMenuBar()->IsEnabled(kIdCreatePatch));
}

}  // namespace
