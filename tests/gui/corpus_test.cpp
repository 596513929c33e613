// The editor against the corpus of bad inputs: each ROM, offsets file and level file ends in its
// outcome (loaded with zeros, refused with its message, ignored), nothing crashes, and no file
// changes that the user did not save. Then saves whose write fails, at once or part-way.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>

#include "editor/tile_sheet.h"
#include "gui_support.h"
#include "offset_dlg_support.h"
#include "render/tile_pixels.h"
#include "tests/support/bad_inputs.h"

namespace {

using corpus::BadInput;
using corpus::Outcome;
using corpus::Role;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Keeps what the toolkit's log is told (a file that cannot be opened is reported there).
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::string text;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& message) override {
    text += Utf8(message) + "\n";
  }

 private:
  wxLog* previous_;
};

class CorpusTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    folder = Utf8(TestFolder());
    rom = folder + "/" + corpus::kCorpusRomName;
    offsetsFile = Utf8(ConfigFolderOfTests()) + "/LevelsOffsets.cfg";
    WriteFileBytes(rom, corpus::MakeCorpusRom());
  }

  // The editor holds the good ROM, loaded with the "Original" offsets.
  void LoadGoodRom() {
    ASSERT_EQ(App().OpenRomWithOffsets(wxString::FromUTF8(rom), kOriginalOffsets), 0);
  }

  // File > Load File, answering the file selector with path.
  int LoadThroughMenu(const std::string& path) {
    FileSelectorAnswers answers({wxString::FromUTF8(path)});
    return App().LoadRom();
  }

  void ExpectLoaded(const std::string& path, const RomOffsets& offsets) {
    EXPECT_TRUE(App().IsRomLoaded());
    EXPECT_FALSE(App().Document().IsModified());
    EXPECT_EQ(Utf8(App().RomPath()), path);
    EXPECT_EQ(App().Document().Offsets().LevStrt, offsets.LevStrt);
    EXPECT_EQ(App().Document().LevelDataLength(), offsets.LevStop - offsets.LevStrt);
    auto expected = std::make_unique<LevelSet>();
    corpus::ExpectedLevels(path, offsets, expected.get());
    EXPECT_TRUE(corpus::SameLevels(App().Document().Levels(), *expected)) << "the levels differ";
    // The tile sheet shows the CHR and palette bytes the file has, zeros beyond its end.
    const std::vector<uint8_t> chr = corpus::ReadRegion(path, offsets.Graphic, kChrBytes);
    const std::vector<uint8_t> palette = corpus::ReadRegion(path, offsets.Palette, kPaletteBytes);
    std::vector<uint8_t> pixels(std::size_t{kSheetWidth} * kSheetHeight * 3);
    DecodeSheetPixels(chr.data(), palette.data(), pixels.data());
    const wxImage* sheet = App().Tiles().SheetImage();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), sheet->GetData())) << "the tiles differ";
  }

  std::string folder;
  std::string rom;          // the good ROM that offsets files and level files are tried with
  std::string offsetsFile;  // LevelsOffsets.cfg of the editor under test
  LogCapture log;
};

class EditorCorpusTest : public CorpusTest, public testing::WithParamInterface<BadInput> {};

TEST_P(EditorCorpusTest, EndsInItsOutcome) {
  const BadInput& row = GetParam();
  switch (row.role) {
    case Role::Rom: {
      // The good ROM is loaded; the input is known to the offsets file, so no dialog opens.
      LoadGoodRom();
      const std::string input = folder + "/input.nes";
      row.make(input);
      WriteFileText(offsetsFile, OffsetsFileEntry(0, "input.nes", row.offsets));
      const corpus::Fingerprint inputBefore = corpus::FingerprintOf(input);
      const corpus::Fingerprint offsetsBefore = corpus::FingerprintOf(offsetsFile);

      const int result = LoadThroughMenu(input);
      if (row.editor == Outcome::Loaded) {
        ASSERT_EQ(result, 0) << log.text;
        ExpectLoaded(input, row.offsets);
      } else {
        EXPECT_EQ(result, 1);
        EXPECT_NE(log.text.find(row.message), std::string::npos) << log.text;
        ExpectLoaded(rom, kOriginalOffsets);  // the ROM loaded before stays loaded
      }
      EXPECT_EQ(corpus::FingerprintOf(input), inputBefore) << "the input was changed";
      EXPECT_EQ(corpus::FingerprintOf(offsetsFile), offsetsBefore);
      break;
    }
    case Role::OffsetsFile: {
      row.make(offsetsFile);
      const corpus::Fingerprint offsetsBefore = corpus::FingerprintOf(offsetsFile);
      if (row.editor == Outcome::OffsetsIgnored) {
        // A new file of no known layout, opened all the same: the dialog offers "Original".
        // Cancelled, nothing is loaded or written.
        RomOffsets shown{};
        ShownMessage question;
        wxTEST_DIALOG(EXPECT_EQ(LoadThroughMenu(rom), 1), ExpectMessageBox(wxID_YES, &question),
                      ExpectOffsetDlg([&shown](OffsetDlg* dialog) {
                        shown = dialog->offsets;
                        return wxID_CANCEL;
                      }));
        EXPECT_TRUE(SameOffsets(shown, kOriginalOffsets)) << shown;
        EXPECT_FALSE(App().IsRomLoaded());
        EXPECT_EQ(corpus::FingerprintOf(offsetsFile), offsetsBefore);
        // Confirmed, the ROM loads (and the user's confirmation is remembered).
        wxTEST_DIALOG(EXPECT_EQ(LoadThroughMenu(rom), 0), ExpectMessageBox(wxID_YES, &question),
                      ExpectOffsetDlg([](OffsetDlg*) { return wxID_OK; }));
        ExpectLoaded(rom, kOriginalOffsets);
      } else if (row.editor == Outcome::OffsetsFound) {
        EXPECT_EQ(LoadThroughMenu(rom), 0) << log.text;
        ExpectLoaded(rom, row.offsets);
        EXPECT_EQ(corpus::FingerprintOf(offsetsFile), offsetsBefore);
      } else {
        // Refused with a message; then the dialog opens on the stored values so that they can
        // be put right. Cancelled, nothing is loaded or written.
        ShownMessage shown;
        wxTEST_DIALOG(EXPECT_EQ(LoadThroughMenu(rom), 1), ExpectMessageBox(wxID_OK, &shown),
                      ExpectOffsetDlg([](OffsetDlg*) { return wxID_CANCEL; }));
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_NE(Utf8(shown.message).find(row.message), std::string::npos) << shown.message;
        EXPECT_FALSE(App().IsRomLoaded());
        EXPECT_EQ(corpus::FingerprintOf(offsetsFile), offsetsBefore);
      }
      break;
    }
    case Role::LevelFile: {
      LoadGoodRom();
      const std::string input = folder + "/input.mirk";
      row.make(input);
      const corpus::Fingerprint inputBefore = corpus::FingerprintOf(input);
      const corpus::Fingerprint romBefore = corpus::FingerprintOf(rom);
      const LevelRecord before = App().Document().Levels().Level(0);
      FileSelectorAnswers answers({wxString::FromUTF8(input)});
      if (row.editor == Outcome::Imported) {
        EXPECT_EQ(App().ImportLevel(false, 0), 0);
        EXPECT_TRUE(corpus::SameLevel(App().Document().Levels().Level(0), corpus::ExpectedImport(input, before)));
        EXPECT_TRUE(App().Document().IsModified());
      } else {
        ShownMessage shown;
        wxTEST_DIALOG(EXPECT_EQ(App().ImportLevel(false, 0), 1), ExpectMessageBox(wxID_OK, &shown));
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_TRUE(shown.message.StartsWith("Unable to load exported level.\n\n")) << shown.message;
        EXPECT_NE(Utf8(shown.message).find(row.message), std::string::npos) << shown.message;
        EXPECT_TRUE(corpus::SameLevel(App().Document().Levels().Level(0), before));
        EXPECT_FALSE(App().Document().IsModified());
      }
      EXPECT_EQ(corpus::FingerprintOf(input), inputBefore) << "the level file was changed";
      EXPECT_EQ(corpus::FingerprintOf(rom), romBefore) << "an import writes nothing";
      break;
    }
    case Role::OffsetsText:
      FAIL() << "the editor takes offsets texts only in its dialog";
  }
}

INSTANTIATE_TEST_SUITE_P(BadInputs, EditorCorpusTest, testing::ValuesIn(corpus::RowsFor(&BadInput::editor)),
                         corpus::RowName);

// A preferences file with the lines that trouble the toolkit's configuration reader (an empty
// key, no '=', a broken group) still gives the keys it holds, without an assertion.
TEST_F(CorpusTest, APreferencesFileOfGarbageLinesStillGivesItsKeys) {
  WriteFileText(Utf8(ConfigFolderOfTests()) + "/MirkToller.cfg",
                    "=\n=x\n[\n[]\n]\nno equals sign\n\\\n0_OffsetDlg=1\n");
  RestartEditor();
  EXPECT_EQ(App().Prefs().offsetDlgAtStart, 1);
  EXPECT_EQ(App().Prefs().saveTestLevelNumber, 1);
}

// Lowers this process's file size limit for the length of one save. SIGXFSZ is left as the
// editor's start-up set it (ignored), so the write stops part-way with EFBIG, as on a full disk;
// were it not ignored, the signal would end this test program.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit lowered{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(EditorStart, IgnoresTheFileSizeSignal) {
  struct sigaction action {};
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &action), 0);
  EXPECT_EQ(action.sa_handler, SIG_IGN);
}

struct WriteFault {
  const char* name;
  bool deviceFull;  // the save goes to /dev/full; otherwise the file size limit stops it
};

class EditorWriteFaultTest : public CorpusTest, public testing::WithParamInterface<WriteFault> {};

TEST_P(EditorWriteFaultTest, IsReportedKeepsModifiedAndTheNextSaveWorks) {
  LoadGoodRom();
  const std::vector<uint8_t> image = corpus::ReadRegion(rom, 0, corpus::MakeCorpusRom().size());
  ChangeCell(4, 10, 6);

  ShownMessage shown;
  if (GetParam().deviceFull) {
    DeviceFullInPlaceOf device(wxString::FromUTF8(rom));
    wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  } else {
    // The first 100 bytes of the stream fit under the limit; the rest does not. No backup: the
    // copy of the whole ROM would be stopped by the limit before the write this test is about.
    App().Prefs().keepBackups = 0;
    FileSizeLimit limit(static_cast<rlim_t>(App().Document().Offsets().LevStrt) + 100);
    wxTEST_DIALOG(EXPECT_EQ(App().SaveMaps(), 1), ExpectMessageBox(wxID_OK, &shown));
  }
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_TRUE(corpus::ReadRegion(rom, 0, image.size()) == image) << "a failed save changed the ROM";

  EXPECT_EQ(App().SaveMaps(), 0);
  EXPECT_FALSE(App().Document().IsModified());
  auto saved = std::make_unique<LevelSet>();
  corpus::ExpectedLevels(rom, kOriginalOffsets, saved.get());
  for (int l = 0; l < kLevelCount; ++l)
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        ASSERT_EQ(saved->GetCell(l, x, y), App().Document().Levels().GetCell(l, x, y)) << l << " " << x << " " << y;
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorWriteFaultTest,
                         testing::Values(WriteFault{"DeviceFull", true}, WriteFault{"FileSizeLimitPartWay", false}),
                         [](const testing::TestParamInfo<WriteFault>& p) { return std::string(p.param.name); });

}  // namespace
