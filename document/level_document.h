#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/file_stamp.h"
#include "document/level_edits.h"
#include "document/rom_problems.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"
#include "rom/rom_save.h"
#include "rom/rom_write.h"

// What Save As did.
struct SaveAsResult {
  enum class Outcome {
    Saved,
    TooLarge,    // the stream does not fit the level data region; nothing written
    Refused,     // the new file is the open ROM or one of its backups; nothing written
    CannotRead,  // the ROM's bytes are not kept and the file cannot be read again
    BeyondEnd,   // the region or the test level number byte lies beyond the ROM's end
    CannotWrite, // the new file could not be written (reason); nothing of it left
  };
  Outcome outcome = Outcome::Saved;
  int32_t bits = 0;    // for TooLarge
  int64_t budget = 0;
  std::string reason;  // the system's reason, or what the refusal says
};

// Asked before every write into the ROM file, with the file's path, once the write is known to
// be possible: false refuses the write, with the reason in *reason. The editor makes its backups
// here.
using RomWriteCheck = std::function<bool(const std::string& path, std::string* reason)>;

// The open ROM as the editor edits it: the levels with their history and bits (LevelEdits), and
// the file and the offsets they were read with, the tile graphics' bytes and the writes into the
// file. Knows no toolkit: every operation returns what happened and the editor tells the user.
class LevelDocument : public LevelEdits {
 public:
  LevelDocument();
  ~LevelDocument() override;

  // Reads the palette, CHR and level data regions of the file at `path` (a file-system path)
  // with offsets that CheckOffsets accepted, and decodes the levels. On failure nothing changes
  // and *error says why; on success the history starts anew. The last test level stays: it
  // belongs to the run, not to one ROM.
  bool Open(const std::string& path, const RomOffsets& offsets, std::string* error);
  // Back to no ROM, as at construction.
  void Reset();

  const std::string& Path() const { return path; }  // empty while no ROM is open
  const RomOffsets& Offsets() const { return offsets; }
  const uint8_t* Chr() const { return regions->chr; }
  const uint8_t* Palette() const { return regions->palette; }

  // Saves the levels into the ROM in place, when they differ from the file: the save's count,
  // its check, the encoding and its check, then only the stream's bytes at the region's start.
  // NothingToSave when no ROM is open or the levels are saved already.
  SaveOutcome SaveLevels();
  // Whether SaveLevels would refuse the levels as too large (TooLarge), checked on a copy so that
  // a save that cannot happen is told before anything of it is written. NothingToSave when
  // SaveLevels would write nothing.
  SaveOutcome CheckLevelsFit() const;

  // --- One save of several writes ---
  // Takes the ROM's lock for every write until EndSave: the test level number byte, the levels
  // and the question whether to save over another program's change, asked in between, all see
  // the file as no other writer can change it. Busy when another program held it for the whole
  // wait; otherwise Saved (also when there is no file to lock: the write says why).
  SaveOutcome BeginSave();
  void EndSave();

  // --- Problems ---
  // The findings of the rules (problems/) for the file as it lies on disk and the levels as they
  // stand; none while no ROM is open.
  const std::vector<Problem>& Problems() { return problems.Findings(Levels()); }

  // --- Save As ---
  // ROM files up to this size are kept in memory as loaded and as the saves left them, so that
  // Save As can write them elsewhere after the file was deleted, moved or made read-only; a
  // larger one is read again for Save As.
  static constexpr std::size_t kKeptImageLimit = std::size_t{16} << 20;
  // Writes the whole ROM with the levels, as Save would leave it (the test level number byte
  // set to `testLevel` unless it is 0 or the byte holds it already), as the new file `newPath`
  // (a file-system path), replacing it whole. Refused when `newPath` is the open ROM or lies in
  // its backup folder. On success the document edits the new file: its path, stamps and kept
  // bytes, and no unsaved changes.
  SaveAsResult SaveAs(const std::string& newPath, int testLevel);
  bool KeepsImage() const { return !image.empty(); }

  // --- The file on disk ---
  // Another program changed the ROM file (or removed it) since the editor last loaded it, saved
  // into it or accepted its state. Reads no more of the file than a load does: its regions.
  bool ChangedOnDisk() const;
  // The file is no longer what this run last loaded or wrote, whether or not the user accepted
  // the change: a write over it would lose another program's work unless backed up first.
  bool ChangedSinceOwnAccess() const;
  // The file as it now stands counts as the editor's own: the user chose to keep the levels
  // being edited, or to save over the other program's changes.
  void AcceptDiskState();

  // --- The test level number byte ---
  int32_t LastTestLevel() const { return lastTestLevel; }
  void SetLastTestLevel(int32_t value) { lastTestLevel = value; }
  // Writes the low 8 bits of `number` into the ROM's test level number byte, unless it is
  // taken to hold that value already; once saved it is taken to hold the byte written.
  SaveOutcome WriteTestLevelNumber(int number);

  // The check asked before every write into the ROM file (none at construction). Kept by Reset:
  // it belongs to the run, not to one ROM.
  void SetWriteCheck(RomWriteCheck check) { writeCheck = std::move(check); }

 private:
  // Runs one write of the ROM's save (`writing` gets the save and returns its outcome) under the
  // ROM's lock (BeginSave's, or one of its own), with the write check as its backup step. A
  // successful write renews the stamps, the accepted one unless the file had already changed
  // behind the editor's back (that change stays noticed).
  template <typename Writing>
  SaveOutcome Write(Writing writing);
  std::unique_ptr<RomSave> MakeSave() const;

  std::string path;
  RomOffsets offsets{};
  std::unique_ptr<RomRegions> regions;  // palette, CHR and the level data region's length
  std::vector<uint8_t> image;  // the ROM file's bytes, when kept (see kKeptImageLimit)
  // Puts bytes written into the ROM into the kept image too.
  void KeepWritten(int64_t offset, const uint8_t* bytes, std::size_t size);
  // The ranges of the file a load reads, which its stamps hash.
  std::vector<ByteRange> StampedRanges() const;
  FileStamp Stamp() const;

  FileStamp stamp;     // the file as the editor last read, wrote or accepted it
  FileStamp ownStamp;  // the file as the editor last read or wrote it
  RomProblems problems;
  int32_t lastTestLevel = 1;
  RomWriteCheck writeCheck;
  std::unique_ptr<RomSave> heldSave;  // between BeginSave and EndSave
};
