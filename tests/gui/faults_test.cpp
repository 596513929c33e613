// The editor where things go wrong: long level streams, an emulator that cannot be started,
// stored offsets it refuses, inputs that are no regular files, huge configuration files, long
// and undecodable names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/log.h>

#include "editor/raw_arguments.h"
#include "offset_dlg_support.h"
#include "saving_support.h"
#include "tests/support/bad_inputs.h"
#include "tests/support/long_streams.h"

namespace {

// The bytes of a file of the expanded layout's size, for a ROM image to lie in: a ROM of a known
// layout loads without a question about it.
std::vector<uint8_t> ExpandedSizedFile() {
  return std::vector<uint8_t>(static_cast<std::size_t>(kOffsetPresets[1].fileSize));
}

using FaultsTest = EditorTest;

std::string Utf8Path(const wxString& path) { return std::string(path.fn_str()); }

// The toolkit's log for as long as it lives, instead of its dialogs.
class LogText {
 public:
  LogText() : previous_(wxLog::SetActiveTarget(&buffer_)) {}
  ~LogText() { wxLog::SetActiveTarget(previous_); }
  std::string Text() { return std::string(buffer_.GetBuffer().utf8_str()); }

 private:
  wxLogBuffer buffer_;
  wxLog* previous_;
};

class LongStreamLoad : public EditorTest, public testing::WithParamInterface<corpus::LongStreamCase> {};

// The editor decodes all the region gives, as `mirk decode` of the whole region does; the next
// save therefore keeps levels 40 to 50 as they were.
TEST_P(LongStreamLoad, DecodesTheWholeRegion) {
  const std::vector<uint8_t> rom = corpus::RomWithStream(corpus::LongStream(GetParam().bytes, GetParam().row));
  const wxString path = PathInTestFolder("long.nes");
  WriteFileBytes(path, rom);
  ASSERT_EQ(App().OpenRomWithOffsets(path, kExpandedOffsets), 0);

  auto whole = std::make_unique<LevelSet>();
  whole->Decode(rom.data() + kExpandedOffsets.LevStrt, kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt);
  EXPECT_TRUE(corpus::SameLevels(App().Document().Levels(), *whole));
  EXPECT_EQ(App().Document().Levels().GetCell(49, 27, 13), kKindSingleSprite);
}

INSTANTIATE_TEST_SUITE_P(Streams, LongStreamLoad, testing::ValuesIn(corpus::kLongStreamCases),
                         corpus::LongStreamCaseName());

// The levels are saved first, then the emulator that cannot be started is named in an "Error".
TEST_F(FaultsTest, AnEmulatorThatCannotBeStartedIsReported) {
  const wxString notAProgram = PathInTestFolder("emulator.txt");
  WriteFileBytes(notAProgram, {'#', '!'});
  ::chmod(notAProgram.fn_str(), 0644);
  const struct {
    wxString path;
    const char* reason;
  } cases[] = {{PathInTestFolder("missing emulator"), "No such file or directory"},
               {notAProgram, "it may not be run"},
               {TestFolder(), "it is not a program file"}};
  LoadGeneratedRom();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    App().Prefs().emulatorPath = c.path;
    ChangeALevel();
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(kIdTest), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_FALSE(App().Document().IsModified()) << "the levels are saved all the same";
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_NE(shown.message.Find(c.path), wxNOT_FOUND) << shown.message;
    EXPECT_NE(shown.message.Find(c.reason), wxNOT_FOUND) << shown.message;
    EXPECT_EQ(shown.style, wxOK | wxICON_ERROR);
  }
}

// Stored offsets that are refused are not a dead end: the "File Offsets" dialog opens on them,
// and the corrected values are loaded and remembered.
TEST_F(FaultsTest, RefusedStoredOffsetsOpenTheDialogToCorrectThem) {
  const std::vector<uint8_t> rom = corpus::MakeCorpusRom();
  const wxString path = PathInTestFolder("negative.nes");
  WriteFileBytes(path, rom);
  RomOffsets stored = kOriginalOffsets;
  stored.Palette = -1;
  const std::string offsetsFile = Utf8Path(ConfigFolderOfTests()) + "/LevelsOffsets.cfg";
  WriteFileText(offsetsFile, OffsetsFileEntry(0, "negative.nes", stored));

  RomOffsets shown{};
  ShownMessage message;
  FileSelectorAnswers answers({path});
  wxTEST_DIALOG(EXPECT_EQ(App().LoadRom(), 0), ExpectMessageBox(wxID_OK, &message),
                ExpectOffsetDlg([&shown](OffsetDlg* dialog) {
                  shown = dialog->offsets;
                  dialog->rows[3].field->SetValue("38E");  // the user's correction of Palettes
                  return wxID_OK;
                }));
  EXPECT_EQ(message.caption, "Error");
  EXPECT_NE(message.message.Find("negative"), wxNOT_FOUND) << message.message;
  EXPECT_NE(message.message.Find("File Offsets"), wxNOT_FOUND) << message.message;
  EXPECT_EQ(shown.Palette, -1) << "the dialog shows the stored values";
  EXPECT_TRUE(App().IsRomLoaded());
  std::ifstream in(offsetsFile);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("0_Palette=910"), std::string::npos) << text;
}

// A named pipe is refused at once (opened, it would wait for a writer for ever), as ROM, level
// file and batch level file.
TEST_F(FaultsTest, NamedPipesAreRefusedWithoutWaiting) {
  const wxString pipe = PathInTestFolder("pipe.nes");
  ASSERT_EQ(::mkfifo(pipe.fn_str(), 0644), 0);
  LoadGeneratedRom();
  const wxString loaded = App().RomPath();
  ::alarm(30);  // a hang ends the test program instead of the whole run
  {
    LogText log;
    FileSelectorAnswers answers({pipe});
    EXPECT_EQ(App().LoadRom(), 1);
    EXPECT_NE(log.Text().find("it is a pipe"), std::string::npos) << log.Text();
    EXPECT_EQ(App().RomPath(), loaded);
  }
  {
    FileSelectorAnswers answers({pipe});
    ShownMessage shown;
    wxTEST_DIALOG(EXPECT_EQ(App().ImportLevel(false, 0), 1), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_NE(shown.message.Find("it is a pipe"), wxNOT_FOUND) << shown.message;
  }
  {
    ASSERT_TRUE(wxFileName::Mkdir(PathInTestFolder("Levels")));
    ASSERT_EQ(::mkfifo((Utf8Path(TestFolder()) + "/Levels/Level 1.mirk").c_str(), 0644), 0);
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(TestFolder());
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(kIdImportAllLevels), ExpectMessageBox(wxID_OK, &shown));
    wxSetWorkingDirectory(previous);
    EXPECT_NE(shown.message.Find("it is a pipe"), wxNOT_FOUND) << shown.message;
  }
  ::alarm(0);
  EXPECT_FALSE(App().Document().IsModified());
}

// A configuration file of 100 MB is refused with a message and left as it is; the editor goes
// on with its defaults.
TEST_F(FaultsTest, AHugeConfigurationFileIsLeftAloneAndNotUsed) {
  const std::string prefs = Utf8Path(ConfigFolderOfTests()) + "/MirkToller.cfg";
  const std::string offsets = Utf8Path(ConfigFolderOfTests()) + "/LevelsOffsets.cfg";
  for (const std::string& file : {prefs, offsets}) {
    WriteFileText(file, "0_OffsetDlg=1\n0_Name=generated.nes\n");
    ASSERT_EQ(::truncate(file.c_str(), 100 << 20), 0);
  }
  const corpus::Fingerprint prefsBefore = corpus::FingerprintOf(prefs);
  const corpus::Fingerprint offsetsBefore = corpus::FingerprintOf(offsets);

  LogText log;
  {
    wxLogNull quiet;  // the start-up's own report; the one below is looked at
    RestartEditor();
  }
  EXPECT_EQ(App().Prefs().offsetDlgAtStart, 0) << "the default";
  App().LoadPrefs();
  EXPECT_EQ(App().Prefs().offsetDlgAtStart, 0);
  EXPECT_NE(log.Text().find("MirkToller.cfg"), std::string::npos) << log.Text();
  // A new ROM as far as the editor can tell: the dialog offers its layout; confirmed, it loads.
  const wxString rom = PathInTestFolder("generated.nes");
  LevelSet levels;
  MakeLevels(&levels, 3);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 3);
  WriteFileBytes(rom, MakeRomImage(levels, chr, palette, kExpandedOffsets, ExpandedSizedFile()));
  FileSelectorAnswers answers({rom});
  wxTEST_DIALOG(EXPECT_EQ(App().LoadRom(), 0), ExpectOffsetDlg([](OffsetDlg*) { return wxID_OK; }));
  EXPECT_NE(log.Text().find("LevelsOffsets.cfg"), std::string::npos) << log.Text();
  App().Prefs().SetOffsetDlgAtStart(1);
  App().SavePrefs();

  EXPECT_EQ(corpus::FingerprintOf(prefs), prefsBefore);
  EXPECT_EQ(corpus::FingerprintOf(offsets), offsetsBefore);
}

TEST_F(FaultsTest, ExportLevelWritesANameOfTheLongestLength) {
  LoadGeneratedRom();
  const wxString path = PathInTestFolder(wxString(255, 'e'));
  FileSelectorAnswers answers({path});
  EXPECT_EQ(App().ExportLevel(false, 0), 0);
  EXPECT_EQ(ReadFileBytes(path).size(), kLevelFileSize);
}

// A ROM named on the command line with bytes that are not UTF-8 is opened all the same.
TEST_F(FaultsTest, ARomNameThatIsNotUtf8IsOpened) {
  const std::string name = Utf8Path(TestFolder()) + "/r\xFFm.nes";
  std::vector<uint8_t> chr, palette;
  LevelSet levels;
  MakeLevels(&levels, 4);
  MakeGraphics(&chr, &palette, 4);
  const std::vector<uint8_t> image = MakeRomImage(levels, chr, palette, kExpandedOffsets, ExpandedSizedFile());
  WriteFileBytes(name, image);
  char program[] = "MirkToller";
  std::string argument = name;
  char* argv[] = {program, argument.data(), nullptr};
  RawArguments::Keep(2, argv);

  const wxString path = RawArguments::RomArgument(wxString());  // the toolkit dropped it
  RawArguments::Keep(0, argv);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(Utf8Path(path), name) << "the bytes come back when the file is opened";
  wxTEST_DIALOG(EXPECT_EQ(App().OpenStartRom(path), 0), ExpectOffsetDlg([](OffsetDlg*) { return wxID_OK; }));
  EXPECT_TRUE(App().IsRomLoaded());
}

}  // namespace
