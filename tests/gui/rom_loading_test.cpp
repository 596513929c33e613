// Opening a ROM: File > Load File, the offsets it settles, the hand-edited offsets it refuses
// or repairs, and the ROM named on the command line.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <wx/cmdline.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "editor/main_frame.h"
#include "editor/tile_views.h"
#include "offset_dlg_support.h"

namespace {

// A ROM written by the test and the levels it holds (as the decoder gives them back).
struct GeneratedRom {
  wxString path;
  // Held by pointer, so handing a GeneratedRom back from MakeRom moves the pointer and leaves the
  // levels where they are; the struct can be moved but not copied.
  std::unique_ptr<LevelSet> levels = std::make_unique<LevelSet>();
};

// Builds levels and graphics from `seed`, lays them out at `layout`, and writes the image into the
// test folder. The length of the level region picks the generator: the original layout has 16394 -
// 10888 = 5506 bytes and needs levels that fit, while the expanded one has 0x4010 - 0x10 = 16384
// bytes and takes the fuller ones. `keepBytes` cuts the finished file; its default keeps
// everything.
GeneratedRom MakeRom(unsigned seed, const wxString& name, const RomOffsets& layout,
                     std::size_t keepBytes = SIZE_MAX) {
  GeneratedRom rom;
  // The 5506 bytes of the shipped layout hold plainer levels.
  if (layout.LevStop - layout.LevStrt < 16384)
    MakeFittingLevels(rom.levels.get(), seed);
  else
    MakeLevels(rom.levels.get(), seed);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, seed);
  // Of the layout's size, with its header: no question about a file of no known layout.
  const OffsetPreset& preset = kOffsetPresets[layout.LevStrt == kOriginalOffsets.LevStrt ? 0 : 1];
  // The blank image has the file size of the preset chosen by LevStrt: entry 0 for the original
  // start, entry 1 for any other. A layout with a different start is therefore given the size of
  // the expanded one.
  std::vector<uint8_t> image = MakeRomImage(*rom.levels, chr, palette, layout,
                                            std::vector<uint8_t>(static_cast<std::size_t>(preset.fileSize)));
  // Byte 4 of an iNES header counts the program banks. It must agree with the file size, or the
  // load would ask about an unknown layout.
  image[4] = static_cast<uint8_t>(preset.programBanks);
  // Done last and only ever shortening, so a cut file still carries the bank count of the full
  // one.
  if (keepBytes < image.size()) image.resize(keepBytes);
  rom.path = wxFileName(TestFolder(), name).GetFullPath();
  WriteFileBytes(rom.path, image);
  return rom;
}

wxString OffsetsFilePath() { return App().ConfigFilePath("LevelsOffsets.cfg"); }

// Binary mode keeps every byte, so files can be compared exactly. A file that does not exist reads
// as an empty text and not as an error.
std::string ReadText(const wxString& path) {
  std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// following load reads it. An existing file is replaced.
void WriteText(const wxString& path, const std::string& text) {
  std::ofstream(std::string(path.utf8_str()), std::ios::binary) << text;
}

// Answers the dialog with OK and keeps the texts it showed.
ExpectOffsetDlg ConfirmDialog(std::vector<wxString>* shown = nullptr) {
  // The pointer is captured by value, so the vector it names must live until the dialog has been
  // answered. The texts are taken before OK, as the dialog first showed them.
  return ExpectOffsetDlg([shown](OffsetDlg* dialog) {
    if (shown != nullptr) *shown = FieldTexts(*dialog);
    return wxID_OK;
  });
}

// Most load tests start from a ROM already open and end in one of two checks: ExpectLoaded after a
// load that worked, ExpectRomBeforeKept after one that was cancelled or refused. The second
// compares with what LoadRomBefore recorded, so that must have run first.
class RomLoadingTest : public EditorTest {
 protected:
  // A ROM loaded before, showing level 8 with cell kind 5 chosen, so that a load must move both.
  void LoadRomBefore() {
    before = LoadGeneratedRom(7, "before.nes");
    Frame().SetLevel(7, true);
    App().SetCurrentTile(5);
    // A copy apart from the document, whose levels a later load replaces. Copying the bytes is
    // valid only while LevelSet stays trivially copyable.
    std::memcpy(beforeLevels.get(), &App().Document().Levels(), sizeof(LevelSet));
  }

  // The loaded ROM as the application and the window show it after every load.
  void ExpectLoaded(const GeneratedRom& rom, const RomOffsets& offsets) {
    EXPECT_TRUE(App().IsRomLoaded());
    EXPECT_FALSE(App().Document().IsModified());
    EXPECT_EQ(App().RomPath(), rom.path);
    EXPECT_EQ(App().Document().Offsets().LevStrt, offsets.LevStrt);
    // Holds for regions whose stop lies above their start; a reversed region is repaired to
    // another length, which HandEditedOffsetsTest checks by itself.
    EXPECT_EQ(App().Document().LevelDataLength(), offsets.LevStop - offsets.LevStrt);
    EXPECT_EQ(App().Document().Offsets().TstLvlNum, offsets.TstLvlNum);
    EXPECT_TRUE(SameLevels(App().Document().Levels(), *rom.levels));
    EXPECT_EQ(Frame().CurrentLevel(), 0) << "level 1 shown";
    EXPECT_EQ(Frame().SelView()->Tile(), 0) << "cell kind 0 chosen";
  }

  // The ROM loaded before, still loaded with its levels and its modified flag.
  void ExpectRomBeforeKept(bool modified = false) {
    // A test that edits the ROM before the load passes `modified` as true and must bring
    // beforeLevels to the edited state too, or the comparison of the levels fails.
    EXPECT_EQ(App().RomPath(), before);
    EXPECT_EQ(App().Document().IsModified(), modified);
    EXPECT_EQ(App().Document().LevelDataLength(), kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt);
    EXPECT_TRUE(SameLevels(App().Document().Levels(), *beforeLevels));
    EXPECT_EQ(Frame().CurrentLevel(), 7);
  }

  wxString before;
  std::unique_ptr<LevelSet> beforeLevels = std::make_unique<LevelSet>();
};

TEST_F(RomLoadingTest, NewRomShowsOriginalPresetAndIsRemembered) {
  LoadRomBefore();
  const GeneratedRom rom = MakeRom(3, "new rom.nes", kOriginalOffsets);
  FileSelectorAnswers answers({rom.path});
  std::vector<wxString> shown;
  // Sent as the menu command, so the binding of the menu entry is tested as well; most other tests
  // call LoadRom directly.
  wxCommandEvent loadFile(wxEVT_MENU, kIdLoadFile);
  wxTEST_DIALOG(Frame().ProcessWindowEvent(loadFile), ConfirmDialog(&shown));

  ASSERT_EQ(answers.requests.size(), 1u);
  EXPECT_EQ(answers.requests[0].message, "Select a ROM to open");
  EXPECT_EQ(answers.requests[0].wildcard, "NES ROMs (*.nes)|*.nes|All Files|*");
  EXPECT_EQ(answers.requests[0].flags, wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(answers.requests[0].parent, &Frame());
  // The dialog shows hexadecimal and the offsets file stores decimal: 2A88 here is 10888 below,
  // 663 is 1635. The entry is filed under the bare file name, without its folder.
  EXPECT_EQ(shown, (std::vector<wxString>{"2A88", "400A", "5610", "38E", "663"}));
  ExpectLoaded(rom, kOriginalOffsets);
  EXPECT_EQ(ReadText(OffsetsFilePath()),
            "0_Name=new rom.nes\n0_LevStrt=10888\n0_LevStop=16394\n0_Graphic=22032\n"
            "0_Palette=910\n0_TstLvlNum=1635\n");
}

// A new ROM whose header and size fit the expanded layout opens the dialog on that preset.
TEST_F(RomLoadingTest, NewRomOfTheExpandedLayoutShowsTheExpandedPreset) {
  const GeneratedRom rom = MakeRom(4, "expanded rom.nes", kExpandedOffsets);
  // Sets the exact size the preset expects, since the dialog picks its preset by header and size.
  // truncate also lengthens a shorter file, filling it with zeros.
  ASSERT_EQ(::truncate(rom.path.fn_str(), kOffsetPresets[1].fileSize), 0);
  FileSelectorAnswers answers({rom.path});
  std::vector<wxString> shown;
  wxCommandEvent loadFile(wxEVT_MENU, kIdLoadFile);
  wxTEST_DIALOG(Frame().ProcessWindowEvent(loadFile), ConfirmDialog(&shown));
  EXPECT_EQ(shown, (std::vector<wxString>{"10", "4010", "9610", "438E", "4663"}));
  ExpectLoaded(rom, kExpandedOffsets);
}

TEST_F(RomLoadingTest, KnownRomLoadsWithoutDialogAndLeavesOffsetsFileAlone) {
  LoadRomBefore();
  const GeneratedRom rom = MakeRom(4, "known.nes", kExpandedOffsets);
  // The ROM's entry comes second, so the lookup has to pass over another name. The leading remark
  // line would show up any rewriting of the file, which must stay the same byte for byte.
  const std::string stored = "; kept as written\n" + OffsetsFileEntry(0, "other.nes", kOriginalOffsets) +
                             OffsetsFileEntry(1, "known.nes", kExpandedOffsets);
  WriteText(OffsetsFilePath(), stored);
  FileSelectorAnswers answers({rom.path});
  EXPECT_EQ(App().LoadRom(), 0);  // any dialog would fail the test
  ExpectLoaded(rom, kExpandedOffsets);
  EXPECT_EQ(ReadText(OffsetsFilePath()), stored);
}

TEST_F(RomLoadingTest, OffsetDlgAtStartShowsStoredValuesAndRewritesTheEntry) {
  const GeneratedRom rom = MakeRom(5, "known.nes", kExpandedOffsets);
  WriteText(OffsetsFilePath(), OffsetsFileEntry(0, "known.nes", kExpandedOffsets));
  // The ROM is known and would load without a dialog; this preference brings the dialog up all the
  // same, filled from the stored entry.
  App().Prefs().SetOffsetDlgAtStart(1);
  FileSelectorAnswers answers({rom.path});
  std::vector<wxString> shown;
  int result = 1;
  wxTEST_DIALOG(result = App().LoadRom(), ExpectOffsetDlg([&](OffsetDlg* dialog) {
                  shown = FieldTexts(*dialog);
                  // The rows follow the order of the texts shown, so row 4 is TstLvlNum. The field
                  // is read as hexadecimal: 4664 becomes 0x4664, one above the stored value.
                  dialog->rows[4].field->SetValue("4664");
                  return wxID_OK;
                }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, (std::vector<wxString>{"10", "4010", "9610", "438E", "4663"}));
  RomOffsets confirmed = kExpandedOffsets;
  confirmed.TstLvlNum = 0x4664;
  ExpectLoaded(rom, confirmed);
  // The entry is replaced under its old number 0; a second entry for the same name would fail this
  // comparison.
  EXPECT_EQ(ReadText(OffsetsFilePath()), OffsetsFileEntry(0, "known.nes", confirmed));
}

TEST_F(RomLoadingTest, CancelledDialogKeepsTheRomBeforeAndItsChanges) {
  LoadRomBefore();
  // Flipping the lowest bit is sure to change the cell whatever it held, and EndStep closes the
  // edit as one step. The same flip on beforeLevels below keeps the copy equal to the edited
  // document.
  App().Document().EditLevel(7).cells[0][0] ^= 1;
  App().Document().EndStep();
  beforeLevels->Level(7).cells[0][0] ^= 1;
  const GeneratedRom rom = MakeRom(6, "new.nes", kOriginalOffsets);
  FileSelectorAnswers answers({rom.path});
  ShownMessage question;
  int result = 0;
  // The save question comes before the offset dialog. Answering No does not yet throw the changes
  // away: they go only when the new ROM really loads, so the cancelled dialog leaves them and the
  // modified flag in place.
  wxTEST_DIALOG(result = App().LoadRom(), ExpectMessageBox(wxID_NO, &question),
                ExpectOffsetDlg([](OffsetDlg* dialog) {
                  // Changes the offsets in the dialog before cancelling, to show that they are
                  // neither used nor written to the offsets file.
                  Press(dialog->expandedButton);
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(question.count, 1);
  ExpectRomBeforeKept(true);
  EXPECT_FALSE(wxFileName::FileExists(OffsetsFilePath()));
}

TEST_F(RomLoadingTest, SaveQuestionCancelStopsAndNoReloadsFromTheFile) {
  LoadRomBefore();
  // With the offsets stored, both loads below run without the offset dialog, and the save question
  // is the only one to answer.
  App().SaveOffsets(before, kExpandedOffsets);
  App().Document().EditLevel(7).cells[0][0] ^= 1;
  App().Document().EndStep();
  // Taken after the edit, so the copy holds the changed cell.
  std::memcpy(beforeLevels.get(), &App().Document().Levels(), sizeof(LevelSet));
  {
    FileSelectorAnswers answers({before});
    ShownMessage question;
    int result = 0;
    wxTEST_DIALOG(result = App().LoadRom(), ExpectMessageBox(wxID_CANCEL, &question));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    ExpectRomBeforeKept(true);
  }
  // No: the same ROM again, as stored in the file.
  FileSelectorAnswers answers({before});
  ShownMessage question;
  int result = 1;
  wxTEST_DIALOG(result = App().LoadRom(), ExpectMessageBox(wxID_NO, &question));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(App().Document().IsModified());
  // The copy has the edited value, so flipping its bit again gives the one in the file: a cell
  // stored as 2 was edited to 3, and 3 ^ 1 is 2.
  EXPECT_EQ(App().Document().Levels().Level(7).cells[0][0], beforeLevels->Level(7).cells[0][0] ^ 1);
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

TEST_F(RomLoadingTest, CancelledFileSelectorChangesNothing) {
  LoadRomBefore();
  FileSelectorAnswers answers({""});
  // LoadRom returns 0 when a ROM was loaded and 1 when none was, whether through a cancel or an
  // error.
  EXPECT_EQ(App().LoadRom(), 1);
  ExpectRomBeforeKept();
}

TEST_F(RomLoadingTest, RomShorterThanItsRegionsLoadsWithZeros) {
  // Ends inside the palette: CHR and level data lie wholly beyond the end.
  const GeneratedRom rom = MakeRom(8, "short.nes", kOriginalOffsets, kOriginalOffsets.Palette + 10);
  FileSelectorAnswers answers({rom.path});
  int result = 1;
  ShownMessage question;  // of no known layout: opened all the same
  // The cut size fits no known layout, so that question comes first and needs Yes; the offset
  // dialog follows because the name is new.
  wxTEST_DIALOG(result = App().LoadRom(), ExpectMessageBox(wxID_YES, &question), ConfirmDialog());
  EXPECT_EQ(result, 0);
  // The length comes from the offsets and not from the bytes the file really has.
  EXPECT_EQ(App().Document().LevelDataLength(), 5506);
  // An all-zero stream: every level is kind 0 with both sprites at (0, 0).
  for (int level : {0, 49}) {
    // Both sprites share this cell, and the single sprite is the one shown.
    EXPECT_EQ(App().Document().Levels().GetCell(level, 0, 0), kKindSingleSprite);
    EXPECT_EQ(App().Document().Levels().GetCell(level, 27, 13), 0);
  }
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

// One path is a folder with a ROM's name, the other does not exist. Neither brings up a message
// box, which would fail the test; the toolkit's own log has to name the path.
TEST_F(RomLoadingTest, UnreadableFileIsLeftToTheToolkitLog) {
  LoadRomBefore();
  const wxString folder = wxFileName(TestFolder(), "folder.nes").GetFullPath();
  wxFileName::Mkdir(folder);
  const wxString missing = wxFileName(TestFolder(), "missing.nes").GetFullPath();
  for (const wxString& path : {folder, missing}) {
    auto* log = new wxLogBuffer;
    // SetActiveTarget hands back the target used until now. It is put back before the buffer is
    // deleted, so the toolkit never logs into a deleted object, and the text is copied out before
    // that.
    wxLog* previous = wxLog::SetActiveTarget(log);
    FileSelectorAnswers answers({path});
    EXPECT_EQ(App().LoadRom(), 1);
    const wxString logged = log->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete log;
    EXPECT_NE(logged.Find(path), wxNOT_FOUND) << logged;
    ExpectRomBeforeKept();
  }
}

// Removing the file while the dialog is open shows that the load still needs it after OK. The
// failure is reported in a message box that names the path, and the ROM open before is not
// touched.
TEST_F(RomLoadingTest, RomThatVanishesWhileTheDialogIsOpenIsReported) {
  LoadRomBefore();
  const GeneratedRom rom = MakeRom(12, "vanishing.nes", kOriginalOffsets);
  FileSelectorAnswers answers({rom.path});
  ShownMessage error;
  int result = 0;
  wxTEST_DIALOG(result = App().LoadRom(), ExpectOffsetDlg([&](OffsetDlg*) {
                  wxRemoveFile(rom.path);
                  return wxID_OK;
                }),
                ExpectMessageBox(wxID_OK, &error));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(error.caption, "Error");
  EXPECT_NE(error.message.Find(rom.path), wxNOT_FOUND) << error.message;
  ExpectRomBeforeKept();
}

// Offsets in a hand-edited offsets file, with what a load makes of them.
struct HandEditedCase {
  const char* name;
  RomOffsets stored;
  bool showDialog;          // Offset Dlg At Start on, answered with OK
  const char* refusedText;  // the message names this; nullptr when the ROM loads
  int32_t levelDataLength;  // when it loads
};

// Joins the fixture with the case parameter, so each row starts with a fresh editor and the
// helpers of RomLoadingTest.
class HandEditedOffsetsTest : public RomLoadingTest,
                              public testing::WithParamInterface<HandEditedCase> {};

// Each row takes one of four ways, by whether the dialog is on and whether the offsets are
// refused. The dialogs must be listed in the order they appear, for an unexpected or missing one
// fails the test.
TEST_P(HandEditedOffsetsTest, NegativeOffsetsAreRefusedReversedRegionsRepaired) {
  const HandEditedCase& c = GetParam();
  LoadRomBefore();
  const GeneratedRom rom = MakeRom(9, "hand.nes", kExpandedOffsets);
  const std::string stored = OffsetsFileEntry(0, "hand.nes", c.stored);
  WriteText(OffsetsFilePath(), stored);
  App().Prefs().offsetDlgAtStart = c.showDialog ? 1 : 0;
  FileSelectorAnswers answers({rom.path});
  ShownMessage error;
  int result = -1;
  // A refusal is followed by the dialog on the refused offsets, cancelled here.
  const auto cancel = [](OffsetDlg*) { return wxID_CANCEL; };
  if (c.refusedText != nullptr && c.showDialog) {
    // The stored offsets are first confirmed with OK, then refused, and the dialog that comes back
    // is cancelled.
    wxTEST_DIALOG(result = App().LoadRom(), ConfirmDialog(), ExpectMessageBox(wxID_OK, &error),
                  ExpectOffsetDlg(cancel));
  } else if (c.refusedText != nullptr) {
    wxTEST_DIALOG(result = App().LoadRom(), ExpectMessageBox(wxID_OK, &error), ExpectOffsetDlg(cancel));
  } else if (c.showDialog) {
    wxTEST_DIALOG(result = App().LoadRom(), ConfirmDialog());
  } else {
    // No dialog is expected here, so any that opened would fail the test.
    result = App().LoadRom();
  }

  if (c.refusedText != nullptr) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error.caption, "Error");
    EXPECT_EQ(error.parent, &Frame());
    EXPECT_TRUE(error.style & wxICON_ERROR);
    // The text looked for is either the name of the offset or its value, such as -640, so the
    // message has to tell which entry to correct.
    EXPECT_NE(error.message.Find(c.refusedText), wxNOT_FOUND) << error.message;
    ExpectRomBeforeKept();
    EXPECT_EQ(ReadText(OffsetsFilePath()), stored) << "refused offsets are not remembered";
    return;
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(App().RomPath(), rom.path);
  // ExpectLoaded does not fit these rows: it wants LevStop - LevStrt as the length, which is 0x8 -
  // 0x10 = -8 for StopBelowStart, where the load gives 1. The stored start itself stays as it was.
  EXPECT_EQ(App().Document().Offsets().LevStrt, c.stored.LevStrt);
  EXPECT_EQ(App().Document().LevelDataLength(), c.levelDataLength);
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

// Refused rows carry a length of 0 that is not looked at. A stop at or below the start gives a
// region of 1 byte. The last row ends at INT32_MAX, so its length is 0x7FFFFFFF - 0x7FFFFF00 =
// 0xFF. googletest needs the row names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Offsets, HandEditedOffsetsTest,
    testing::Values(
        HandEditedCase{"NegativeLevelStart", {-5, 0x4010, 0x9610, 0x438E, 0x4663}, false,
                       "LevStrt", 0},
        HandEditedCase{"NegativeGraphics", {0x10, 0x4010, -640, 0x438E, 0x4663}, false, "-640",
                       0},
        HandEditedCase{"NegativeLevelNumber", {0x10, 0x4010, 0x9610, 0x438E, -1}, false,
                       "TstLvlNum", 0},
        // Shown as FFFFFFFF, the level number does not parse back and the dialog keeps it.
        HandEditedCase{"NegativeLevelNumberKeptByDialog", {0x10, 0x4010, 0x9610, 0x438E, -1},
                       true, "Level Number", 0},
        HandEditedCase{"StopBelowStart", {0x10, 0x8, 0x9610, 0x438E, 0x4663}, false, nullptr, 1},
        HandEditedCase{"StopAtStart", {0x10, 0x10, 0x9610, 0x438E, 0x4663}, false, nullptr, 1},
        // Far beyond the end of the file: read as zeros without allocating the region.
        HandEditedCase{"RegionNearTwoGigabytes",
                       {0x7FFFFF00, INT32_MAX, 0x9610, 0x438E, 0x4663}, false, nullptr, 0xFF}),
    [](const testing::TestParamInfo<HandEditedCase>& row) { return std::string(row.param.name); });

TEST_F(RomLoadingTest, NegativeOffsetTypedIntoTheDialogIsRefusedAndNotRemembered) {
  LoadRomBefore();
  const GeneratedRom rom = MakeRom(10, "typed.nes", kOriginalOffsets);
  FileSelectorAnswers answers({rom.path});
  ShownMessage error;
  int result = 0;
  // After the message the dialog opens again on the offsets as typed; Cancel ends the load.
  wxString shownAgain;
  wxTEST_DIALOG(result = App().LoadRom(), ExpectOffsetDlg([](OffsetDlg* dialog) {
                  // Row 3 is Palette. The minus sign is accepted and the digits are hexadecimal,
                  // so -10 means -16, which the message names in decimal; as 32 bits in two's
                  // complement it reads FFFFFFF0.
                  dialog->rows[3].field->SetValue("-10");
                  return wxID_OK;
                }),
                ExpectMessageBox(wxID_OK, &error), ExpectOffsetDlg([&shownAgain](OffsetDlg* dialog) {
                  shownAgain = dialog->rows[3].field->GetValue();
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(shownAgain, "FFFFFFF0") << "the dialog shows -16 as it shows every offset";
  EXPECT_EQ(result, 1);
  EXPECT_NE(error.message.Find("-16"), wxNOT_FOUND) << error.message;
  ExpectRomBeforeKept();
  EXPECT_FALSE(wxFileName::FileExists(OffsetsFilePath()));
}

// ---- MirkToller [ROM] ----

using CommandLineTest = EditorTest;

// Parses `args` as the program's command line and lets the editor run.
void StartWith(const std::vector<wxString>& args) {
  wxCmdLineParser parser;
  // The parser takes the first entry as the program's name, so the real arguments start at the
  // second.
  std::vector<std::wstring> texts = {L"MirkToller"};
  for (const wxString& arg : args) texts.push_back(arg.ToStdWstring());
  std::vector<wchar_t*> argv;
  // Runs only after `texts` is complete: adding another string could move the earlier ones and
  // leave these pointers dangling.
  for (std::wstring& text : texts) argv.push_back(text.data());
  parser.SetCmdLine(static_cast<int>(argv.size()), argv.data());
  // The options have to be declared before Parse can recognise them, and OnCmdLineParsed reads the
  // result. This is the order wxWidgets itself keeps at startup.
  App().OnInitCmdLine(parser);
  ASSERT_EQ(parser.Parse(false), 0);
  App().OnCmdLineParsed(parser);
}

TEST_F(CommandLineTest, RomArgumentOpensOnceTheEditorRuns) {
  const GeneratedRom rom = MakeRom(11, "argument.nes", kOriginalOffsets);
  StartWith({"--verbose", rom.path});  // a standard option keeps working beside it
  EXPECT_FALSE(App().IsRomLoaded()) << "opened from the event loop";
  // The ROM is opened while events are pumped, and since its name is new the offset dialog must be
  // confirmed there.
  wxTEST_DIALOG(PumpEvents(), ConfirmDialog());
  EXPECT_EQ(App().RomPath(), rom.path);
  EXPECT_TRUE(SameLevels(App().Document().Levels(), *rom.levels));
  EXPECT_EQ(Frame().CurrentLevel(), 0);
  // The option switched on verbose logging for the whole process, so it is switched off for the
  // tests that follow.
  wxLog::SetVerbose(false);
}

TEST_F(CommandLineTest, NoArgumentOpensNothing) {
  StartWith({});
  PumpEvents();
  EXPECT_FALSE(App().IsRomLoaded());
}

TEST_F(CommandLineTest, PathThatCannotBeOpenedIsReportedAndTheEditorStaysEmpty) {
  const wxString missing = wxFileName(TestFolder(), "missing.nes").GetFullPath();
  StartWith({missing});
  ShownMessage error;
  // A ROM from the command line that cannot be opened is reported in a message box, unlike one
  // picked in the file selector, which is left to the toolkit's log.
  wxTEST_DIALOG(PumpEvents(), ExpectMessageBox(wxID_OK, &error));
  EXPECT_NE(error.message.Find(missing), wxNOT_FOUND) << error.message;
  EXPECT_EQ(error.caption, "Error");
  EXPECT_FALSE(App().IsRomLoaded());
  EXPECT_TRUE(App().RomPath().empty());

  // A folder opens on this system but is no ROM.
  int result = 0;
  // Called directly rather than through the event loop, so that the result can be checked: 1, as
  // for any ROM that was not loaded.
  wxTEST_DIALOG(result = App().OpenStartRom(TestFolder()), ExpectMessageBox(wxID_OK, &error));
  EXPECT_EQ(result, 1);
  EXPECT_NE(error.message.Find(TestFolder()), wxNOT_FOUND) << error.message;
  EXPECT_FALSE(App().IsRomLoaded());
}

}  // namespace
