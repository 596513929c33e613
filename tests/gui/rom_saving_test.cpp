// Saving the levels into the ROM, the bit budget, and the questions before changes are lost.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <wx/app.h>

#include "core/file_io.h"
#include "gui_support.h"
#include "core/rom_backup.h"
#include "editor/rom_saving.h"
#include "rom/rom_write.h"
#include "saving_support.h"

namespace {

const long kErrorStyle = wxOK | wxICON_ERROR;
const char kWriteOpenText[] = "Unable to open ROM for writing.\nMake sure ROM is not marked as read-only.";
const char kWriteText[] = "Unable to write to ROM.";

class RomSavingTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    rom = LoadGeneratedRom(3, "saved game.nes");
  }

  // The stream the save is expected to write: the same two encodings, on a copy of the levels.
  Bytes ExpectedStream() {
    static LevelSet copy;
    copy = App().Document().Levels();
    EncodedLevels encoded;
    EXPECT_TRUE(EncodeForSave(copy, App().Document().LevelDataLength(), &encoded));
    return encoded.bytes;
  }

  wxString rom;
};

TEST_F(RomSavingTest, SaveWritesOnlyTheStreamsBytesAndClearsModified) {
  Bytes image = ReadFileBytes(rom);
  const std::size_t start = static_cast<std::size_t>(App().Document().Offsets().LevStrt);
  const std::size_t length = static_cast<std::size_t>(App().Document().LevelDataLength());
  std::fill(image.begin() + start, image.begin() + start + length, 0xAA);  // old region contents
  WriteFileBytes(rom, image);
  App().Document().AcceptDiskState();  // the test's own bytes, not another program's change
  ChangeCell(0, 5, 5);
  const Bytes stream = ExpectedStream();

  SendCommand(kIdSave);

  EXPECT_FALSE(App().Document().IsModified());
  Bytes expected = image;
  std::copy(stream.begin(), stream.end(), expected.begin() + start);
  EXPECT_EQ(ReadFileBytes(rom), expected);  // the rest of the region and the file stay as they were
}

TEST_F(RomSavingTest, AStreamFillingTheBudgetExactlyIsSavedOneBitMoreIsRefused) {
  RomOffsets offsets = WriteSmallRegionRom(rom, 413);  // 3304 bits
  ASSERT_EQ(App().OpenRomWithOffsets(rom, offsets), 0);
  Paint(5, 10, 5, 1);  // 3304 bits
  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_FALSE(App().Document().IsModified());

  offsets.LevStop = offsets.LevStrt + 414;  // 3312 bits
  ASSERT_EQ(App().OpenRomWithOffsets(rom, offsets), 0);
  Paint(6, 10, 5, 1);  // 3313 bits
  const Bytes before = ReadFileBytes(rom);
  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message,
            "Maps cannot be compressed to a small enough size.\nMaps compress to 3313 bits.\n"
            "Maximum is 3312 bits.");
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), kErrorStyle);
  EXPECT_EQ(shown.parent, &Frame());
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_EQ(ReadFileBytes(rom), before);
}

TEST_F(RomSavingTest, SaveWithoutAChangeWritesNothing) {
  const Bytes before = ReadFileBytes(rom);
  SendCommand(kIdSave);
  EXPECT_EQ(ReadFileBytes(rom), before);
}

// Each way the ROM can refuse a write, made real; a failed save never counts as done.
struct WriteFault {
  const char* name;
  std::function<void(const wxString& rom, std::unique_ptr<DeviceFullInPlaceOf>* device)> make;
  const char* mapsText;
  const char* testLevelText;
  const char* reason;  // the system's, after the texts with the file's name; none: nullptr
};

// The texts of a box about a failed write, then the file and the system's reason.
wxString WithReason(const wxString& text, const wxString& rom, const char* reason) {
  return reason == nullptr ? text : text + "\n\n\"" + rom + "\": " + reason + ".";
}

class RomWriteFaultTest : public RomSavingTest, public testing::WithParamInterface<WriteFault> {};

TEST_P(RomWriteFaultTest, IsReportedAndChangesNothing) {
  const WriteFault& fault = GetParam();
  std::unique_ptr<DeviceFullInPlaceOf> device;
  fault.make(rom, &device);
  const Bytes before = ReadFileBytes(rom);
  ChangeCell(1, 3, 3);

  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  // A ROM that cannot be opened for writing can still be saved elsewhere: the box says how.
  const wxString saveAs = wxString(fault.mapsText) == kWriteOpenText ? "\n\n" + wxString(kSaveAsHint) : wxString();
  EXPECT_EQ(shown.message, WithReason(fault.mapsText, rom, fault.reason) + saveAs);
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), kErrorStyle);
  EXPECT_TRUE(App().Document().IsModified());

  wxTEST_DIALOG(EXPECT_EQ(App().SaveTestLevelNumber(9), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.message, WithReason(fault.testLevelText, rom, fault.reason) + saveAs);
  EXPECT_EQ(App().Document().LastTestLevel(), 1);
  EXPECT_EQ(ReadFileBytes(rom), before);
  // Found before the backup: a save that cannot happen makes none.
  EXPECT_FALSE(wxFileName::Exists(wxString::FromUTF8(BackupFolderOf(std::string(rom.fn_str())))));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RomWriteFaultTest,
    testing::Values(
        WriteFault{"DeviceFull",
                   [](const wxString& rom, std::unique_ptr<DeviceFullInPlaceOf>* device) {
                     *device = std::make_unique<DeviceFullInPlaceOf>(rom);
                   },
                   kWriteText, kWriteText, "No space left on device"},
        WriteFault{"FolderInPlaceOfTheFile",
                   [](const wxString& rom, std::unique_ptr<DeviceFullInPlaceOf>*) {
                     ::unlink(rom.fn_str());
                     ::mkdir(rom.fn_str(), 0755);
                   },
                   kWriteOpenText, kWriteOpenText, "Is a directory"},
        WriteFault{"FileShorterThanItsRegions",
                   [](const wxString& rom, std::unique_ptr<DeviceFullInPlaceOf>*) {
                     ASSERT_EQ(::truncate(rom.fn_str(), App().Document().Offsets().LevStrt + 100), 0);
                   },
                   "The level data region lies beyond the end of the ROM file.\n"
                   "The ROM file was not changed.",
                   "The test level number byte lies beyond the end of the ROM file.\n"
                   "The ROM file was not changed.",
                   nullptr}),
    [](const testing::TestParamInfo<WriteFault>& p) { return std::string(p.param.name); });

// Under a file-size limit the write fails part-way: the box names the system's reason, and what
// reached the file is put back.
TEST_F(RomSavingTest, AFileSizeLimitIsNamedInTheCannotSaveBox) {
  IgnoreFileSizeSignal();
  ChangeCell(1, 3, 3);
  ASSERT_EQ(App().SaveMaps(), 0);  // the run's backup made, which the limit would refuse
  ChangeCell(1, 4, 3);
  const Bytes before = ReadFileBytes(rom);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(App().Document().Offsets().LevStrt) + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  ShownMessage shown;
  int result = 0;
  wxTEST_DIALOG(result = App().SaveMaps(), ExpectMessageBox(wxID_OK, &shown));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message, WithReason(kWriteText, rom, "File too large"));
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_EQ(ReadFileBytes(rom), before);
}

// Another program holding the ROM's lock for longer than the editor waits: the save is refused
// with a message that says so, and nothing is written; once it lets go, the save goes through.
TEST_F(RomSavingTest, AnotherWriterHoldingTheRomIsNamedAndTheSaveWaitsForNone) {
  ChangeCell(1, 3, 3);
  const Bytes before = ReadFileBytes(rom);
  const int other = ::open(rom.fn_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  ShownMessage shown;
  int result = 0;
  wxTEST_DIALOG(result = App().SaveMaps(), ExpectMessageBox(wxID_OK, &shown));
  ::close(other);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message,
            "Another program is writing the ROM.\nTry again when it has finished.\nThe ROM file was not changed.");
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_EQ(ReadFileBytes(rom), before);
  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_FALSE(App().Document().IsModified());
}

TEST_F(RomSavingTest, CloseWithAFailingSaveStaysOpenAndNoCloses) {
  DeviceFullInPlaceOf device(rom);
  ChangeCell(0, 1, 1);
  ShownMessage question, changed, failure;
  // The device in the file's place is another file than the one loaded: saving over it is asked.
  wxTEST_DIALOG(Frame().Close(false), ExpectMessageBox(wxID_YES, &question),
                ExpectMessageBox(wxID_YES, &changed), ExpectMessageBox(wxID_OK, &failure));
  EXPECT_EQ(changed.caption, "ROM Changed");
  EXPECT_EQ(question.caption, "Save Changes?");
  EXPECT_EQ(question.message, "Save changes before proceeding?");
  EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL | wxICON_QUESTION),
            wxYES_NO | wxCANCEL | wxICON_QUESTION);
  EXPECT_EQ(failure.message, WithReason(kWriteText, rom, "No space left on device"));
  EXPECT_FALSE(wxPendingDelete.Member(&Frame()));

  wxTEST_DIALOG(Frame().Close(false), ExpectMessageBox(wxID_NO, &question));
  EXPECT_TRUE(wxPendingDelete.Member(&Frame()));
  App().frame = nullptr;  // the toolkit deletes it; the next test makes a new one
  PumpEvents();
}

TEST_F(RomSavingTest, TheSaveQuestionsAnswers) {
  ChangeCell(2, 4, 4);
  const Bytes before = ReadFileBytes(rom);
  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 1), ExpectMessageBox(wxID_CANCEL, &shown));
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 0), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(ReadFileBytes(rom), before);
  EXPECT_TRUE(App().Document().IsModified());

  const Bytes stream = ExpectedStream();
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 0), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_FALSE(App().Document().IsModified());
  const Bytes after = ReadFileBytes(rom);
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), after.begin() + App().Document().Offsets().LevStrt));
  EXPECT_EQ(App().AskSaveChanges(), 0);  // nothing to save: no question
}

TEST_F(RomSavingTest, LoadingAnotherRomAsksAndYesSavesFirst) {
  static LevelSet otherLevels;
  MakeLevels(&otherLevels, 8);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 8);
  const wxString other = PathInTestFolder("other game.nes");
  WriteFileBytes(other, MakeRomImage(otherLevels, chr, palette));
  App().SaveOffsets(other, kExpandedOffsets);  // known offsets: no offsets dialog

  ChangeCell(4, 6, 6);
  const Bytes stream = ExpectedStream();
  ShownMessage question;
  {
    FileSelectorAnswers answers({other});
    wxTEST_DIALOG(SendCommand(kIdLoadFile), ExpectMessageBox(wxID_YES, &question));
  }
  EXPECT_EQ(question.caption, "Save Changes?");
  const Bytes saved = ReadFileBytes(rom);
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), saved.begin() + App().Document().Offsets().LevStrt));
  EXPECT_EQ(App().RomPath(), other);
  EXPECT_FALSE(App().Document().IsModified());

  // Cancel abandons the load and keeps the changes.
  ChangeCell(4, 7, 7);
  {
    FileSelectorAnswers answers({rom});
    wxTEST_DIALOG(SendCommand(kIdLoadFile), ExpectMessageBox(wxID_CANCEL, &question));
  }
  EXPECT_EQ(App().RomPath(), other);
  EXPECT_TRUE(App().Document().IsModified());
}

struct Budget {
  const char* name;
  RomOffsets offsets;
  const char* text;
};

class BitBudgetTest : public EditorTest, public testing::WithParamInterface<Budget> {};

TEST_P(BitBudgetTest, ShowsTheCountAndTheRegionsBits) {
  static LevelSet levels;
  levels.Reset();  // 3250 bits, small enough for either layout
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 1);
  const wxString rom = PathInTestFolder("budget.nes");
  WriteFileBytes(rom, MakeRomImage(levels, chr, palette, GetParam().offsets));
  ASSERT_EQ(App().OpenRomWithOffsets(rom, GetParam().offsets), 0);

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdCalculateBits), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Bit Calculation");
  EXPECT_EQ(shown.message, GetParam().text);
  EXPECT_EQ(shown.style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
  EXPECT_FALSE(App().Document().IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BitBudgetTest,
    testing::Values(Budget{"Original", kOriginalOffsets, "Maps compress to 3250 bits.\nMaximum is 44048 bits."},
                    Budget{"Expanded", kExpandedOffsets, "Maps compress to 3250 bits.\nMaximum is 131072 bits."}),
    [](const testing::TestParamInfo<Budget>& p) { return std::string(p.param.name); });

using NoRomTest = EditorTest;

TEST_F(NoRomTest, SaveAndBitCalculationDoNothing) {
  SendCommand(kIdSave);
  SendCommand(kIdCalculateBits);
  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_EQ(App().AskSaveChanges(), 0);
}

}  // namespace
