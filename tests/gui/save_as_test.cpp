// File > Save As: the whole ROM with the levels written to a new file, which the editor then
// edits; the way out of a ROM that cannot be written or is gone.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include <wx/filename.h>
#include <wx/stattext.h>

#include "core/rom_backup.h"
#include "rom/rom_save.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

using SaveAsTest = EditorTest;

// What Save writes into a copy of the ROM's bytes `original`, with the levels of the editor.
Bytes SavedInto(const Bytes& original) {
  const wxString copy = PathInTestFolder("what-save-writes.nes");
  WriteFileBytes(copy, original);
  auto levels = std::make_unique<LevelSet>(App().Document().Levels());
  RomSave save(std::string(copy.fn_str()));
  EXPECT_TRUE(save.SaveLevels(*levels, App().Document().LevelDataLength(), App().Document().Offsets().LevStrt).Saved());
  return ReadFileBytes(copy);
}

// Each way the ROM can be out of reach of Save, made real.
struct LostRom {
  const char* name;
  std::function<void(const wxString& rom)> make;
};

class SaveAsFromLostRomTest : public SaveAsTest, public testing::WithParamInterface<LostRom> {};

TEST_P(SaveAsFromLostRomTest, WritesTheWholeRomAndEditingGoesOnInTheNewFile) {
  const wxString rom = LoadGeneratedRom(6, "lost.nes");
  const Bytes original = ReadFileBytes(rom);
  ChangeCell(2, 4, 4);
  const Bytes expected = SavedInto(original);
  GetParam().make(rom);

  // Save tells the user of Save As.
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_NE(shown.message.Find("Save As"), wxNOT_FOUND) << shown.message;

  const wxString saved = PathInTestFolder("saved as.nes");
  {
    FileSelectorAnswers answers({saved});
    SendCommand(kIdSaveAs);
    ExpectOneRequest(answers, "Save ROM As", "lost.nes", "NES ROMs (*.nes)|*.nes|All Files|*",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  }
  EXPECT_EQ(ReadFileBytes(saved), expected) << "what Save would have written";
  EXPECT_EQ(App().RomPath(), saved);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  EXPECT_EQ(App().Prefs().recentFiles.front(), saved);
  RomOffsets stored{};
  EXPECT_TRUE(App().LoadOffsets(saved, stored));
  EXPECT_TRUE(SameOffsets(stored, App().Document().Offsets()));

  // Editing and saving go on in the new file, without a question about it.
  ChangeCell(7, 1, 1);
  SendCommand(kIdSave);
  EXPECT_FALSE(App().Document().IsModified());
  const Bytes again = ReadFileBytes(saved);
  EXPECT_EQ(again, SavedInto(again)) << "holds the levels as edited";
  EXPECT_NE(again, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lost, SaveAsFromLostRomTest,
    testing::Values(LostRom{"Deleted", [](const wxString& rom) { ASSERT_EQ(::unlink(rom.fn_str()), 0); }},
                    // As root no permission keeps the editor out; a folder in the file's place does.
                    LostRom{"NotWritable",
                            [](const wxString& rom) {
                              ASSERT_EQ(::unlink(rom.fn_str()), 0);
                              ASSERT_EQ(::mkdir(rom.fn_str(), 0755), 0);
                              App().Document().AcceptDiskState();  // no question about the change
                            }}),
    [](const testing::TestParamInfo<LostRom>& p) { return std::string(p.param.name); });

TEST_F(SaveAsTest, TheOpenRomAndItsBackupsAreRefused) {
  const wxString rom = LoadGeneratedRom(6, "open.nes");
  const wxString backups = wxString::FromUTF8(BackupFolderOf(std::string(rom.fn_str())));
  ASSERT_TRUE(wxFileName::Mkdir(backups));
  const wxString link = PathInTestFolder("another name.nes");
  ASSERT_EQ(::symlink(rom.fn_str(), link.fn_str()), 0);
  ChangeCell(0, 2, 2);
  const Bytes before = ReadFileBytes(rom);
  for (const wxString& target : {rom, link, wxFileName(backups, "open 2026.nes").GetFullPath()}) {
    ShownMessage shown;
    wxTEST_DIALOG(EXPECT_EQ(App().SaveAs().SaveTo(target), 1), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.caption, "Cannot Save") << target;
    EXPECT_TRUE(shown.message.StartsWith("The ROM cannot be saved as this file: cannot write")) << shown.message;
    EXPECT_EQ(ReadFileBytes(rom), before) << target;
    EXPECT_EQ(App().RomPath(), rom);
    EXPECT_TRUE(App().Document().IsModified());
  }
  EXPECT_FALSE(wxFileName::FileExists(wxFileName(backups, "open 2026.nes").GetFullPath()));
}

}  // namespace
