#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/file_stamp.h"
#include "document/edit_history.h"
#include "document/level_bit_counts.h"
#include "document/rom_problems.h"
#include "level/level_ops.h"
#include "level/level_set.h"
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

// The open ROM as the editor edits it: the file and the offsets it was read with, the levels,
// the tile graphics' bytes, the edit history (from which unsaved changes follow) and the bits
// the levels take. Knows no toolkit: every operation returns what happened and the editor tells
// the user.
//
// Every change to the levels is made inside a step, one per user action: BeginStep, the edits,
// EndStep. Steps nest: the outer one names the step (Import All Levels holds fifty imports).
// A step that changed nothing leaves no trace.
class LevelDocument {
 public:
  LevelDocument();
  ~LevelDocument();
  LevelDocument(const LevelDocument&) = delete;
  LevelDocument& operator=(const LevelDocument&) = delete;

  // Reads the palette, CHR and level data regions of the file at `path` (a file-system path)
  // with offsets that CheckOffsets accepted, and decodes the levels. On failure nothing changes
  // and *error says why; on success the history starts anew. The last test level stays: it
  // belongs to the run, not to one ROM.
  bool Open(const std::string& path, const RomOffsets& offsets, std::string* error);
  // Back to no ROM, as at construction.
  void Reset();

  bool IsOpen() const { return open; }
  const std::string& Path() const { return path; }  // empty while no ROM is open
  const RomOffsets& Offsets() const { return offsets; }
  int32_t LevelDataLength() const { return regions->levelDataLength; }
  const uint8_t* Chr() const { return regions->chr; }
  const uint8_t* Palette() const { return regions->palette; }
  const LevelSet& Levels() const { return *levels; }

  // The levels differ from the file: the steps done are not those done at the last load or
  // save, or a step under way has changed them.
  bool IsModified() const;

  // --- Steps ---
  void BeginStep(const std::string& name);
  void EndStep();
  // Ends every step under way (undo, redo and saving do this first).
  void EndAllSteps();
  bool InStep() const { return depth > 0; }
  // A record to change within the step under way (one is begun, "Edit Level", if none is).
  LevelRecord& EditLevel(int level);

  // Makes level `level` hold `record`, as painting does: outside a step an "Edit Level" step of
  // its own; within a step the listener hears of it at once, as of a painted cell.
  void SetLevelRecord(int level, const LevelRecord& record);
  // Fills level `level` from the bytes of a level file by the import rules: an "Import Level"
  // step, or part of the step under way.
  void ImportLevel(int level, const uint8_t* bytes, std::size_t size);

  // --- Whole levels ---
  // Copies level `from` over level `to`, swaps them, moves `from` to place `to` (the levels
  // between shift by one towards `from`'s old place) or clears `from` (`to` unused): tile kind 0
  // in every cell, one group sprite and the single sprite at their reset places. One step named
  // after the operation ("Copy Level", "Swap Levels", "Move Level", "Clear Level"). Returns the
  // level that now holds what `from` held (the cleared one for Clear); -1 when an index lies
  // outside 0 to 49 or no ROM is open.
  int ApplyLevelOp(LevelOpKind kind, int from, int to);
  static const char* LevelOpName(LevelOpKind kind);

  // --- Undo and redo ---
  bool CanUndo() const { return history.CanUndo(); }
  bool CanRedo() const { return history.CanRedo(); }
  const std::string& UndoName() const;  // empty when there is nothing to undo
  const std::string& RedoName() const;
  // Undoes or redoes one step and returns the level to show: the level the user saw before the
  // step (for an undo) or after it (for a redo) when the step changed that level, else
  // `shownLevel` when the step changed it, else the first level the step changed; -1 when there
  // was nothing to do. So undoing a swap made on level 3 shows level 3 again, and redoing it
  // shows the level where level 3 went.
  int Undo(int shownLevel);
  int Redo(int shownLevel);
  const EditHistory& History() const { return history; }

  // --- Bits ---
  // The figures of the budget line for level `shownLevel`, counted on copies: looking never
  // rewrites a hidden tile.
  BudgetFigures Budget(int shownLevel);
  // The bits level `level` takes in the stream, counted on a copy (as for the budget line).
  int32_t LevelBits(int level);
  // Calculate Bits Used: counts the levels themselves, as the first step of a save does, and
  // like it rewrites hidden tiles (not a change of its own: undo still restores every step).
  int32_t CountBits();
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
  const std::vector<Problem>& Problems() { return problems.Findings(*levels); }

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

  // `listener` is called after every change of the levels, of the history or of the unsaved
  // state, until its owner removes it or another one is set.
  void SetChangeListener(const void* owner, std::function<void()> listener) {
    listenerOwner = owner;
    changed = std::move(listener);
  }
  void RemoveChangeListener(const void* owner) {
    if (owner == listenerOwner) SetChangeListener(nullptr, nullptr);
  }

 private:
  void Touch(int level);
  void Changed();
  // After `step` was undone or redone: its levels' counts renewed; returns the level to show.
  int Stepped(const RecordsChange& step, int shownLevel, bool undone);
  // Runs one write of the ROM's save (`writing` gets the save and returns its outcome) under the
  // ROM's lock (BeginSave's, or one of its own), with the write check as its backup step. A
  // successful write renews the stamps, the accepted one unless the file had already changed
  // behind the editor's back (that change stays noticed).
  template <typename Writing>
  SaveOutcome Write(Writing writing);
  std::unique_ptr<RomSave> MakeSave() const;
  // Runs an encoding that rewrites hidden tiles on the levels, keeping the history exact.
  template <typename Encoding>
  void WithRewrite(Encoding encoding);

  bool open = false;
  std::string path;
  RomOffsets offsets{};
  std::unique_ptr<RomRegions> regions;  // palette, CHR and the level data region's length
  std::unique_ptr<LevelSet> levels;
  std::vector<uint8_t> image;  // the ROM file's bytes, when kept (see kKeptImageLimit)
  // Puts bytes written into the ROM into the kept image too.
  void KeepWritten(int64_t offset, const uint8_t* bytes, std::size_t size);
  // The ranges of the file a load reads, which its stamps hash.
  std::vector<ByteRange> StampedRanges() const;
  FileStamp Stamp() const;

  FileStamp stamp;     // the file as the editor last read, wrote or accepted it
  FileStamp ownStamp;  // the file as the editor last read or wrote it
  EditHistory history;
  LevelBitCounts counts;
  RomProblems problems;
  int32_t lastTestLevel = 1;
  RomWriteCheck writeCheck;
  std::unique_ptr<RomSave> heldSave;  // between BeginSave and EndSave

  // The step under way.
  int depth = 0;
  std::string stepName;
  int stepShownBefore = -1;  // the levels the user saw before and after it, when known
  int stepShownAfter = -1;
  std::vector<RecordsChange::Before> touched;

  const void* listenerOwner = nullptr;
  std::function<void()> changed;
};
