// The offsets file LevelsOffsets.cfg, read and written by the offsets store without a display.
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "config_support.h"
#include "editor/offsets_store.h"
#include "tests/support/rom_image.h"

namespace {

// These tests cover how the offsets store finds, adds and replaces the numbered entries of its
// file. Load and Save build a new store on each call, so what one test step passes to the next
// goes through the file on disk. Entries are matched by the ROM's file name without its folder,
// and the search runs up from index 0 until a free index. Several tests compare the file's text as
// well, because the numbering is part of what must hold.
wxString OffsetsFilePath() { return wxFileName(ConfigTest::Folder(), "LevelsOffsets.cfg").GetFullPath(); }

using OffsetsStoreTest = ConfigTest;

RomOffsets Load(const wxString& romPath, int32_t* found) {
  RomOffsets offsets{};
  *found = OffsetsStore(OffsetsFilePath()).Load(romPath, &offsets) ? 1 : 0;
  return offsets;
}

void Save(const wxString& romPath, const RomOffsets& offsets) {
  OffsetsStore(OffsetsFilePath()).Save(romPath, offsets);
}

TEST_F(OffsetsStoreTest, NoFileGivesOriginalAndCreatesNothing) {
  // Starts as neither answer, so the 0 expected below must have been set by the call.
  int32_t found = -1;
  EXPECT_TRUE(SameOffsets(Load("/a/x.nes", &found), kOriginalOffsets));
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(wxFileName::FileExists(OffsetsFilePath()));
}

TEST_F(OffsetsStoreTest, SameNameInTwoFoldersSharesOneEntry) {
  Save("/first/game.nes", kExpandedOffsets);
  int32_t found = 0;
  EXPECT_TRUE(SameOffsets(Load("/second/game.nes", &found), kExpandedOffsets));
  EXPECT_EQ(found, 1);
  const RomOffsets changed{1, 2, 3, 4, 5};
  Save("/second/game.nes", changed);
  EXPECT_TRUE(SameOffsets(Load("/first/game.nes", &found), changed));
  // The file holds a single entry at index 0, so the second save replaced the first instead of
  // adding to it.
  EXPECT_EQ(ReadText(OffsetsFilePath()), OffsetsFileEntry(0, "game.nes", changed));
}

TEST_F(OffsetsStoreTest, NamesDifferingInCaseAreDifferentEntries) {
  Save("/roms/Game.nes", kExpandedOffsets);
  // Starts at 1, the opposite of the expected answer.
  int32_t found = 1;
  EXPECT_TRUE(SameOffsets(Load("/roms/game.nes", &found), kOriginalOffsets));
  EXPECT_EQ(found, 0);
  Save("/roms/game.nes", kOriginalOffsets);
  EXPECT_EQ(ReadText(OffsetsFilePath()),
            OffsetsFileEntry(0, "Game.nes", kExpandedOffsets) + OffsetsFileEntry(1, "game.nes", kOriginalOffsets));
}

TEST_F(OffsetsStoreTest, GapInTheIndexesHidesLaterEntriesUntilFilled) {
  const RomOffsets third{0x100, 0x200, 0x300, 0x400, 0x500};
  WriteText(OffsetsFilePath(), OffsetsFileEntry(0, "a.nes", kExpandedOffsets) +
                                   OffsetsFileEntry(1, "b.nes", kExpandedOffsets) +
                                   OffsetsFileEntry(3, "d.nes", third));
  int32_t found = 1;
  EXPECT_TRUE(SameOffsets(Load("/x/d.nes", &found), kOriginalOffsets));
  EXPECT_EQ(found, 0);
  // Index 2 is the first free one, so c.nes goes there. Indexes 0 to 3 are then unbroken and the
  // search reaches d.nes at 3.
  Save("/x/c.nes", kExpandedOffsets);
  EXPECT_NE(ReadText(OffsetsFilePath()).find("2_Name=c.nes"), std::string::npos);
  EXPECT_TRUE(SameOffsets(Load("/x/d.nes", &found), third));
  EXPECT_EQ(found, 1);
}

TEST_F(OffsetsStoreTest, WithAll999IndexesTakenEveryOtherRomSharesIndex999) {
  std::string text;
  // Fills indexes 0 to 998 with names alone, which is enough to make them taken.
  for (int i = 0; i < 999; ++i) text += wxString::Format("%d_Name=taken%d.nes\n", i, i).ToStdString();
  text += OffsetsFileEntry(999, "last.nes", kExpandedOffsets);
  WriteText(OffsetsFilePath(), text);
  {
    // The inner block closes this configuration object before the store opens the same file again.
    wxFileConfig config(wxEmptyString, wxEmptyString, OffsetsFilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    bool found = false;
    EXPECT_EQ(OffsetsStore::FindEntry(config, "/x/taken998.nes", &found), 998);
    EXPECT_TRUE(found);
    found = false;
    EXPECT_EQ(OffsetsStore::FindEntry(config, "/x/last.nes", &found), 999);
    EXPECT_FALSE(found) << "index 999 is never searched";
  }
  int32_t found = 1;
  // An unknown ROM gets the values stored at index 999, although it is reported as not found.
  EXPECT_TRUE(SameOffsets(Load("/x/new.nes", &found), kExpandedOffsets));
  EXPECT_EQ(found, 0);
  Save("/x/new.nes", kOriginalOffsets);
  const std::string after = ReadText(OffsetsFilePath());
  // The save puts new.nes in the place of last.nes, and no index 1000 is started.
  EXPECT_NE(after.find(OffsetsFileEntry(999, "new.nes", kOriginalOffsets)), std::string::npos);
  EXPECT_EQ(after.find("1000_"), std::string::npos);
}

TEST_F(OffsetsStoreTest, ValuesThatAreNotDecimalIntegersGiveOriginal) {
  WriteText(OffsetsFilePath(),
            "0_Name=odd.nes\n0_LevStrt=16\n0_LevStop=0x4010\n0_Graphic=12abc\n"
            "0_Palette=99999999999\n");  // 0_TstLvlNum is missing
  int32_t found = 0;
  // Each value is judged alone. Only 16 is kept; the hexadecimal number, the one with letters
  // after it, the one beyond 32 bits and the missing one each fall back to the original.
  const RomOffsets expected{16, kOriginalOffsets.LevStop, kOriginalOffsets.Graphic,
                            kOriginalOffsets.Palette, kOriginalOffsets.TstLvlNum};
  EXPECT_TRUE(SameOffsets(Load("/x/odd.nes", &found), expected));
  // The name matched, so the entry counts as found even with four values replaced.
  EXPECT_EQ(found, 1);
}

}  // namespace
