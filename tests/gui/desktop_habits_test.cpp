// The habits of a desktop editor: File > Recent Files, a ROM dropped on the window, and a ROM
// changed on disk by another program behind the editor's back.
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "editor/main_frame.h"
#include "editor/path_display.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

// A generated ROM in the test's folder whose offsets the editor knows, so that it loads without
// the offsets dialog; its levels are kept in `levels`.
wxString WriteKnownRom(unsigned seed, const wxString& name, LevelSet* levels) {
  MakeLevels(levels, seed);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, seed);
  const wxString path = PathInTestFolder(name);
  WriteFileBytes(path, MakeRomImage(*levels, chr, palette, kExpandedOffsets));
  App().SaveOffsets(path, kExpandedOffsets);
  return path;
}

// The paths File > Recent Files lists, in menu order, as their labels show them.
std::vector<wxString> RecentLabels() {
  wxMenuItem* submenu = Frame().GetMenuBar()->FindItem(kIdRecentFiles);
  std::vector<wxString> labels;
  for (wxMenuItem* item : submenu->GetSubMenu()->GetMenuItems()) labels.push_back(item->GetItemLabel());
  return labels;
}

wxString RecentLabel(int number, const wxString& path) { return wxString::Format("&%d %s", number, path); }

using RecentFilesTest = EditorTest;

TEST_F(RecentFilesTest, LoadsAreListedLatestFirstAndOpenThroughTheLoadPath) {
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdRecentFiles)) << "nothing opened yet";
  auto first = std::make_unique<LevelSet>(), second = std::make_unique<LevelSet>();
  const wxString a = WriteKnownRom(1, "a.nes", first.get());
  const wxString b = WriteKnownRom(2, "b & c.nes", second.get());
  ASSERT_EQ(App().LoadRomFile(a), 0);
  ASSERT_EQ(App().LoadRomFile(b), 0);
  EXPECT_TRUE(Frame().GetMenuBar()->IsEnabled(kIdRecentFiles));
  wxString escaped = b;
  escaped.Replace("&", "&&");
  EXPECT_EQ(RecentLabels(), (std::vector<wxString>{RecentLabel(1, escaped), RecentLabel(2, a)}));

  // The save question comes first; cancelling it keeps the ROM and its change.
  ChangeALevel();
  ShownMessage question;
  wxTEST_DIALOG(SendCommand(wxID_FILE2), ExpectMessageBox(wxID_CANCEL, &question));
  EXPECT_EQ(question.caption, "Save Changes?");
  EXPECT_EQ(App().RomPath(), b);
  EXPECT_TRUE(App().Document().IsModified());

  wxTEST_DIALOG(SendCommand(wxID_FILE2), ExpectMessageBox(wxID_NO, &question));
  EXPECT_EQ(App().RomPath(), a);
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *first));
  EXPECT_EQ(RecentLabels(), (std::vector<wxString>{RecentLabel(1, a), RecentLabel(2, escaped)}));

  // Kept in MirkToller.cfg for the next run.
  ASSERT_TRUE(CloseEditor());
  RestartEditor();
  EXPECT_EQ(RecentLabels(), (std::vector<wxString>{RecentLabel(1, a), RecentLabel(2, escaped)}));
  SendCommand(wxID_FILE1);
  EXPECT_EQ(App().RomPath(), a);
}

TEST_F(RecentFilesTest, AMissingFileIsOfferedForRemoval) {
  auto levels = std::make_unique<LevelSet>();
  const wxString a = WriteKnownRom(1, "a.nes", levels.get());
  const wxString gone = WriteKnownRom(2, "gone.nes", levels.get());
  ASSERT_EQ(App().LoadRomFile(gone), 0);
  ASSERT_EQ(App().LoadRomFile(a), 0);
  ASSERT_TRUE(wxRemoveFile(gone));

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(wxID_FILE2), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(shown.caption, "Recent Files");
  EXPECT_EQ(shown.message, "The ROM \"" + gone + "\" cannot be found.\nRemove it from the recent files?");
  EXPECT_EQ(shown.style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(RecentLabels().size(), 2u);
  EXPECT_EQ(App().RomPath(), a);

  wxTEST_DIALOG(SendCommand(wxID_FILE2), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_EQ(RecentLabels(), std::vector<wxString>{RecentLabel(1, a)});
  EXPECT_EQ(App().RomPath(), a);
}

// An entry that exists but is no file is named as what it is, and can be removed all the same.
TEST_F(RecentFilesTest, AFolderPipeOrDeviceIsNamedAsWhatItIs) {
  auto levels = std::make_unique<LevelSet>();
  const wxString a = WriteKnownRom(1, "a.nes", levels.get());
  ASSERT_EQ(App().LoadRomFile(a), 0);
  const wxString folder = PathInTestFolder("folder.nes"), pipe = PathInTestFolder("pipe.nes");
  ASSERT_TRUE(wxFileName::Mkdir(folder));
  ASSERT_EQ(mkfifo(pipe.fn_str(), 0644), 0);
  const struct {
    wxString path;
    const char* what;
  } cases[] = {{folder, "it is a folder"}, {pipe, "it is a pipe"}, {"/dev/null", "it is a device"}};
  for (const auto& c : cases) {
    App().Prefs().AddRecentFile(c.path);
    Frame().ShowRecentFiles(App().Prefs().recentFiles);
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(wxID_FILE1), ExpectMessageBox(wxID_YES, &shown));
    EXPECT_EQ(shown.message, "The ROM \"" + c.path + "\" cannot be opened: " + c.what +
                                 ".\nRemove it from the recent files?");
    EXPECT_EQ(RecentLabels(), std::vector<wxString>{RecentLabel(1, a)}) << "removed";
    EXPECT_EQ(App().RomPath(), a);
  }
}

// The width of a text in the toolkit's usual font, as menus and boxes draw it.
int TextWidth(const wxString& text) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  return dc.GetTextExtent(text).x;
}

TEST_F(RecentFilesTest, ALongPathIsShortenedInTheMiddleInTheMenuAndTheBox) {
  wxString path = TestFolder();
  for (int i = 0; i < 1000; ++i) path += "/folder-xyz";
  path += "/the game.nes";  // over 11,000 characters
  App().Prefs().AddRecentFile(path);
  Frame().ShowRecentFiles(App().Prefs().recentFiles);
  const int screenWidth = wxDisplay(0u).GetGeometry().GetWidth();

  const wxString label = RecentLabels().at(0);
  EXPECT_TRUE(label.StartsWith("&1 " + TestFolder())) << label;
  EXPECT_TRUE(label.EndsWith("/folder-xyz/the game.nes")) << label;
  EXPECT_NE(label.find(wxString::FromUTF8("\u2026")), wxString::npos) << label;
  EXPECT_LE(TextWidth(label), screenWidth / 3 + TextWidth("&1 "));

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(wxID_FILE1), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_TRUE(shown.message.StartsWith("The ROM \"" + TestFolder())) << shown.message;
  EXPECT_NE(shown.message.find("/folder-xyz/the game.nes\" cannot be found."), wxString::npos) << shown.message;
  for (const wxString& line : wxSplit(shown.message, '\n')) EXPECT_LE(TextWidth(line), screenWidth * 2 / 3);
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdRecentFiles)) << "removed";
}

struct ShortenedPathCase {
  const char* name;
  const char* path;
  int maxWidth;  // in characters
  const char* shown;
};

class ShortenedPathTest : public testing::TestWithParam<ShortenedPathCase> {};

TEST_P(ShortenedPathTest, KeepsTheStartAndTheFileName) {
  const ShortenedPathCase& c = GetParam();
  const auto characters = [](const wxString& text) { return static_cast<int>(text.length()); };
  EXPECT_EQ(ShortenedPath(wxString::FromUTF8(c.path), c.maxWidth, characters), wxString::FromUTF8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShortenedPathTest,
    testing::Values(ShortenedPathCase{"FitsAsItIs", "/tmp/game.nes", 13, "/tmp/game.nes"},
                    ShortenedPathCase{"FoldersGoFirst", "/a/b/c/d/e/f/name.nes", 15, "/a/\u2026/f/name.nes"},
                    ShortenedPathCase{"ANameTooLongLosesItsMiddle", "/x/abcdefghijklmnopqrstuvwxyz.nes", 12,
                                      "\u2026/abcde\u2026.nes"},
                    ShortenedPathCase{"ANameWithoutFolder", "abcdefghij.nes", 8, "abcd\u2026nes"}),
    [](const testing::TestParamInfo<ShortenedPathCase>& p) { return std::string(p.param.name); });

// A drop as the toolkit delivers it: the event owns the array of names.
void DropFiles(const std::vector<wxString>& names) {
  auto* files = new wxString[names.size()];
  std::copy(names.begin(), names.end(), files);
  wxDropFilesEvent event(wxEVT_DROP_FILES, static_cast<int>(names.size()), files);
  event.SetEventObject(&Frame());
  Frame().GetEventHandler()->ProcessEvent(event);
}

using DropTest = EditorTest;

TEST_F(DropTest, TheFirstNesFileDroppedLoadsAfterTheSaveQuestion) {
  auto first = std::make_unique<LevelSet>(), second = std::make_unique<LevelSet>();
  const wxString a = WriteKnownRom(1, "a.nes", first.get());
  const wxString b = WriteKnownRom(2, "b.NES", second.get());
  const wxString notes = PathInTestFolder("notes.txt");
  WriteFileBytes(notes, {1, 2, 3});

  DropFiles({notes});
  EXPECT_FALSE(App().IsRomLoaded()) << "only ROMs are loaded";
  DropFiles({notes, a, b});
  EXPECT_EQ(App().RomPath(), a);
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *first));

  ChangeALevel();
  ShownMessage question;
  wxTEST_DIALOG(DropFiles({b}), ExpectMessageBox(wxID_NO, &question));
  EXPECT_EQ(question.message, "Save changes before proceeding?");
  EXPECT_EQ(App().RomPath(), b);
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *second));
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

// Another program rewrites the ROM while the editor has it open.
class RomOnDiskTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    rom = WriteKnownRom(1, "game.nes", loaded.get());
    ASSERT_EQ(App().LoadRomFile(rom), 0);
    WriteKnownRom(2, "game.nes", other.get());  // the other program's levels, same size
  }

  // The main window becomes active, as when the user comes back from the other program. The
  // check it schedules runs here, however late the toolkit's loop would get to it.
  static void Activate() {
    wxActivateEvent event(wxEVT_ACTIVATE, true, Frame().GetId());
    event.SetEventObject(&Frame());
    Frame().GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
    PumpEvents();
  }

  wxString rom;
  std::unique_ptr<LevelSet> loaded = std::make_unique<LevelSet>();
  std::unique_ptr<LevelSet> other = std::make_unique<LevelSet>();
};

TEST_F(RomOnDiskTest, WithoutUnsavedChangesReloadingIsOffered) {
  Frame().SetLevel(6, false);
  ShownMessage shown;
  wxTEST_DIALOG(Activate(), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_EQ(shown.caption, "ROM Changed");
  EXPECT_EQ(shown.message, "The ROM \"" + rom + "\" was changed by another program.\nReload it?");
  EXPECT_EQ(shown.style & (wxYES_NO | wxICON_QUESTION | wxCENTRE), wxYES_NO | wxICON_QUESTION | wxCENTRE)
      << "centred on the main window";
  EXPECT_EQ(shown.parent, &Frame());
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *other));
  EXPECT_EQ(Frame().CurrentLevel(), 6) << "the level shown stays";
  EXPECT_FALSE(App().Document().IsModified());
  Activate();  // the reloaded file is the editor's own: nothing to ask

  // Declined: the levels shown stay, and the same change is not asked about again.
  WriteKnownRom(3, "game.nes", loaded.get());
  wxTEST_DIALOG(Activate(), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *other));
  Activate();
  SendCommand(kIdSave);  // nothing to save: the file stays the other program's
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *other));
}

TEST_F(RomOnDiskTest, WithUnsavedChangesTheSaveAsksBeforeWritingOverIt) {
  ChangeCell(4, 5, 5);
  Activate();  // nothing asked: reloading would lose the change
  const Bytes theirs = ReadFileBytes(rom);

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(shown.caption, "ROM Changed");
  EXPECT_EQ(shown.message, "The ROM \"" + rom + "\" was changed by another program since it was loaded "
                           "or saved.\nSave over it?");
  EXPECT_EQ(shown.style & (wxYES_NO | wxICON_WARNING), wxYES_NO | wxICON_WARNING);
  EXPECT_EQ(ReadFileBytes(rom), theirs);
  EXPECT_TRUE(App().Document().IsModified());

  // The close's save question asks it too; Yes writes the editor's levels.
  wxTEST_DIALOG(EXPECT_FALSE(CloseEditor()), ExpectMessageBox(wxID_YES, &shown),
                ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(shown.caption, "ROM Changed");
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_NE(ReadFileBytes(rom), theirs);
  auto written = std::make_unique<LevelSet>();
  const Bytes image = ReadFileBytes(rom);
  written->Decode(image.data() + kExpandedOffsets.LevStrt, kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt);
  EXPECT_TRUE(SameLevels(*written, App().Document().Levels()));

  ChangeCell(4, 6, 6);
  SendCommand(kIdSave);  // the file is the editor's own again: no question
  EXPECT_FALSE(App().Document().IsModified());
}

// A save that waited for another writer's lock: that writer's change, made during the wait, is
// asked about once the lock is held, and No leaves it in the file.
TEST_F(RomOnDiskTest, ASaveThatWaitedForAnotherWriterAsksBeforeWritingOverItsChange) {
  const Bytes theirs = ReadFileBytes(rom);
  WriteKnownRom(1, "game.nes", loaded.get());  // the file as loaded again
  App().Document().AcceptDiskState();
  ChangeCell(4, 5, 5);

  const int writerLock = ::open(rom.fn_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writerLock, 0);
  ASSERT_EQ(::flock(writerLock, LOCK_EX), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well within the editor's wait
    WriteFileBytes(std::string(rom.utf8_str()), theirs);
    ::close(writerLock);
  });
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_NO, &shown));
  writer.join();
  EXPECT_EQ(shown.caption, "ROM Changed");
  EXPECT_EQ(ReadFileBytes(rom), theirs);
  EXPECT_TRUE(App().Document().IsModified());
}

TEST_F(RomOnDiskTest, ARomDeletedOrMovedIsToldAsGoneAndTheLevelsStay) {
  for (const bool moved : {false, true}) {
    ChangeCell(4, 5, 5);
    if (moved) {
      ASSERT_TRUE(wxRenameFile(rom, PathInTestFolder("elsewhere.nes")));
    } else {
      ASSERT_TRUE(wxRemoveFile(rom));
    }
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.count, 1) << "no question about another program's changes";
    EXPECT_EQ(shown.caption, "Cannot Save");
    EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_TRUE(shown.message.StartsWith("The ROM \"" + rom + "\" is gone: it was deleted or moved"))
        << shown.message;
    EXPECT_NE(shown.message.find("The levels are still in the editor. File > Save As writes the levels into a new ROM file"),
              wxString::npos)
        << shown.message;
    EXPECT_FALSE(wxFileName::Exists(rom)) << "nothing made in its place";
    EXPECT_TRUE(App().Document().IsModified());

    // Closing: Yes to the save question tells the same and keeps the window open; No closes.
    wxTEST_DIALOG(EXPECT_FALSE(CloseEditor()), ExpectMessageBox(wxID_YES, &shown),
                  ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.caption, "Cannot Save");

    // Back in its place, the ROM takes the save; another file written there is asked about.
    if (moved) {
      ASSERT_TRUE(wxRenameFile(PathInTestFolder("elsewhere.nes"), rom));
      SendCommand(kIdSave);
    } else {
      auto third = std::make_unique<LevelSet>();
      WriteKnownRom(3, "game.nes", third.get());
      wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_YES, &shown));
      EXPECT_EQ(shown.caption, "ROM Changed");
    }
    EXPECT_FALSE(App().Document().IsModified());
  }
}

}  // namespace
