#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/edit_history.h"
#include "document/level_bit_counts.h"
#include "level/level_ops.h"
#include "level/level_set.h"
#include "rom/save_encoding.h"

// The 50 levels as they are edited, without files: the set, its edit history with undo and redo
// (from which unsaved changes follow) and the bits the levels take against the level data
// region's budget. The editor's document adds the ROM file to it; the browser page edits a ROM's
// bytes in memory with it alone.
//
// Every change to the levels is made inside a step, one per user action: BeginStep, the edits,
// EndStep. Steps nest: the outer one names the step (Import All Levels holds fifty imports).
// A step that changed nothing leaves no trace.
class LevelEdits {
 public:
  LevelEdits();
  virtual ~LevelEdits();
  LevelEdits(const LevelEdits&) = delete;
  LevelEdits& operator=(const LevelEdits&) = delete;

  // Edits `levels`, read from a level data region of `regionLength` bytes: the history starts
  // anew and the levels match the file.
  void Load(const LevelSet& levels, int32_t regionLength);

  bool IsOpen() const { return open; }
  int32_t LevelDataLength() const { return regionLength; }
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
  // outside 0 to 49 or nothing is open.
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
  // Both encodings of a save on the levels themselves (EncodeForSave), keeping the history exact
  // through the hidden tiles they rewrite. False: the stream does not fit the region.
  bool EncodeLevels(EncodedLevels* encoded);
  // The levels now match the file: their encoding was written into it.
  void MarkSaved();

  // `listener` is called after every change of the levels, of the history or of the unsaved
  // state, until its owner removes it or another one is set.
  void SetChangeListener(const void* owner, std::function<void()> listener) {
    listenerOwner = owner;
    changed = std::move(listener);
  }
  void RemoveChangeListener(const void* owner) {
    if (owner == listenerOwner) SetChangeListener(nullptr, nullptr);
  }

 protected:
  // Takes `set` as the levels and starts the history anew, telling no listener.
  void TakeLevels(const LevelSet& set, int32_t length);
  // Back to nothing open, telling no listener.
  void Close();
  void Changed();
  // Runs an encoding that rewrites hidden tiles on the levels, keeping the history exact.
  void WithRewrite(const std::function<void(LevelSet&)>& encoding);

 private:
  void Touch(int level);
  // After `step` was undone or redone: its levels' counts renewed; returns the level to show.
  int Stepped(const RecordsChange& step, int shownLevel, bool undone);

  bool open = false;
  int32_t regionLength = 0;
  std::unique_ptr<LevelSet> levels;
  EditHistory history;
  LevelBitCounts counts;

  // The step under way.
  int depth = 0;
  std::string stepName;
  int stepShownBefore = -1;  // the levels the user saw before and after it, when known
  int stepShownAfter = -1;
  std::vector<RecordsChange::Before> touched;

  const void* listenerOwner = nullptr;
  std::function<void()> changed;
};
