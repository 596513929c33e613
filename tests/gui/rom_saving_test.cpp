// Saving the levels into the ROM, the bit budget, and the questions before changes are lost.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <wx/app.h>

#include "gui_support.h"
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
    copy = App().levels;
    EncodedLevels encoded;
    EXPECT_TRUE(EncodeForSave(copy, App().levelDataLength, &encoded));
    return encoded.bytes;
  }

  void Paint(int level, int x, int y, int kind) {
    int oldX = -1, oldY = -1;
    App().levels.SetCell(level, x, y, kind, &oldX, &oldY);
    App().SetModified();
  }

  wxString rom;
};

TEST_F(RomSavingTest, SaveWritesOnlyTheStreamsBytesAndClearsModified) {
  Bytes image = ReadFileBytes(rom);
  const std::size_t start = static_cast<std::size_t>(App().levelDataOffset);
  const std::size_t length = static_cast<std::size_t>(App().levelDataLength);
  std::fill(image.begin() + start, image.begin() + start + length, 0xAA);  // old region contents
  WriteFileBytes(rom, image);
  Paint(0, 5, 5, 3);
  const Bytes stream = ExpectedStream();

  SendCommand(kIdSave);

  EXPECT_EQ(App().modified, 0);
  Bytes expected = image;
  std::copy(stream.begin(), stream.end(), expected.begin() + start);
  EXPECT_EQ(ReadFileBytes(rom), expected);  // the rest of the region and the file stay as they were
}

TEST_F(RomSavingTest, AStreamFillingTheBudgetExactlyIsSavedOneBitMoreIsRefused) {
  // Reset levels need 3250 bits; every lone tile in an empty row adds 9.
  LevelSet& levels = App().levels;
  levels.Reset();
  for (int i = 0; i < 6; ++i) levels.Level(i).cells[5][10] = 1;
  App().levelDataLength = 413;  // 3304 bits
  App().SetModified();
  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_EQ(App().modified, 0);

  levels.Level(6).cells[5][10] = 1;  // 3313 bits
  App().levelDataLength = 414;       // 3312 bits
  App().SetModified();
  const Bytes before = ReadFileBytes(rom);
  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message,
            "Maps cannot be compressed to a small enough size.\nMaps compress to 3313 bits.\n"
            "Maximum is 3312 bits.");
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), kErrorStyle);
  EXPECT_EQ(shown.parent, &Frame());
  EXPECT_EQ(App().modified, 1);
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
  std::function<void(const wxString& rom)> make;
  const char* mapsText;
  const char* testLevelText;
};

class RomWriteFaultTest : public RomSavingTest, public testing::WithParamInterface<WriteFault> {};

TEST_P(RomWriteFaultTest, IsReportedAndChangesNothing) {
  const WriteFault& fault = GetParam();
  fault.make(rom);
  const Bytes before = ReadFileBytes(rom);
  Paint(1, 3, 3, 2);

  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message, fault.mapsText);
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), kErrorStyle);
  EXPECT_EQ(App().modified, 1);

  wxTEST_DIALOG(EXPECT_EQ(App().SaveTestLevelNumber(9), 1), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.message, fault.testLevelText);
  EXPECT_EQ(App().lastTestLevel, 1);
  EXPECT_EQ(ReadFileBytes(rom), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RomWriteFaultTest,
    testing::Values(
        WriteFault{"DeviceFull", [](const wxString&) { App().romPath = "/dev/full"; }, kWriteText,
                   kWriteText},
        WriteFault{"FolderInPlaceOfTheFile",
                   [](const wxString& rom) {
                     ::unlink(rom.fn_str());
                     ::mkdir(rom.fn_str(), 0755);
                   },
                   kWriteOpenText, kWriteOpenText},
        WriteFault{"FileShorterThanItsRegions",
                   [](const wxString& rom) {
                     ASSERT_EQ(::truncate(rom.fn_str(), App().levelDataOffset + 100), 0);
                   },
                   "The level data region lies beyond the end of the ROM file.\n"
                   "The ROM file was not changed.",
                   "The test level number byte lies beyond the end of the ROM file.\n"
                   "The ROM file was not changed."}),
    [](const testing::TestParamInfo<WriteFault>& p) { return std::string(p.param.name); });

TEST_F(RomSavingTest, CloseWithAFailingSaveStaysOpenAndNoCloses) {
  App().romPath = "/dev/full";
  Paint(0, 1, 1, 4);
  ShownMessage question, failure;
  wxTEST_DIALOG(Frame().Close(false), ExpectMessageBox(wxID_YES, &question),
                ExpectMessageBox(wxID_OK, &failure));
  EXPECT_EQ(question.caption, "Save Changes?");
  EXPECT_EQ(question.message, "Save changes before proceeding?");
  EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL | wxICON_QUESTION),
            wxYES_NO | wxCANCEL | wxICON_QUESTION);
  EXPECT_EQ(failure.message, kWriteText);
  EXPECT_FALSE(wxPendingDelete.Member(&Frame()));

  wxTEST_DIALOG(Frame().Close(false), ExpectMessageBox(wxID_NO, &question));
  EXPECT_TRUE(wxPendingDelete.Member(&Frame()));
  App().frame = nullptr;  // the toolkit deletes it; the next test makes a new one
  PumpEvents();
}

TEST_F(RomSavingTest, TheSaveQuestionsAnswers) {
  Paint(2, 4, 4, 5);
  const Bytes before = ReadFileBytes(rom);
  ShownMessage shown;
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 1), ExpectMessageBox(wxID_CANCEL, &shown));
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 0), ExpectMessageBox(wxID_NO, &shown));
  EXPECT_EQ(ReadFileBytes(rom), before);
  EXPECT_EQ(App().modified, 1);

  const Bytes stream = ExpectedStream();
  wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 0), ExpectMessageBox(wxID_YES, &shown));
  EXPECT_EQ(App().modified, 0);
  const Bytes after = ReadFileBytes(rom);
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), after.begin() + App().levelDataOffset));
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

  Paint(4, 6, 6, 1);
  const Bytes stream = ExpectedStream();
  ShownMessage question;
  {
    FileSelectorAnswers answers({other});
    wxTEST_DIALOG(SendCommand(kIdLoadFile), ExpectMessageBox(wxID_YES, &question));
  }
  EXPECT_EQ(question.caption, "Save Changes?");
  const Bytes saved = ReadFileBytes(rom);
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), saved.begin() + App().levelDataOffset));
  EXPECT_EQ(App().romPath, other);
  EXPECT_EQ(App().modified, 0);

  // Cancel abandons the load and keeps the changes.
  Paint(4, 7, 7, 2);
  {
    FileSelectorAnswers answers({rom});
    wxTEST_DIALOG(SendCommand(kIdLoadFile), ExpectMessageBox(wxID_CANCEL, &question));
  }
  EXPECT_EQ(App().romPath, other);
  EXPECT_EQ(App().modified, 1);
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
  EXPECT_EQ(App().modified, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BitBudgetTest,
    testing::Values(Budget{"Original", kOriginalOffsets, "Maps compress to 3250 bits.\nMaximum is 44048 bits."},
                    Budget{"Expanded", kExpandedOffsets, "Maps compress to 3250 bits.\nMaximum is 131072 bits."}),
    [](const testing::TestParamInfo<Budget>& p) { return std::string(p.param.name); });

using NoRomTest = EditorTest;

TEST_F(NoRomTest, SaveAndBitCalculationDoNothing) {
  App().modified = 1;  // even so: without a ROM there is nothing to write to
  SendCommand(kIdSave);
  SendCommand(kIdCalculateBits);
  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_EQ(App().AskSaveChanges(), 0);
}

}  // namespace
