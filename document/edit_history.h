#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/records_change.h"

// The steps done and undone on the levels, and where the file on disk stands among them.
// Unsaved changes are derived from it: the levels match the file when the steps between the
// state last loaded or saved and the state now, taken together, change no byte (an import that
// brings back exactly the saved levels leaves nothing unsaved).
class EditHistory {
 public:
  // Forgets every step; the levels as they stand match the file.
  void Clear();

  // Adds a step after the ones done; the undone ones are dropped. An empty step is not added.
  void Push(RecordsChange step);

  bool CanUndo() const { return done > 0; }
  bool CanRedo() const { return done < steps.size(); }
  const RecordsChange& NextUndo() const { return steps[done - 1]; }
  const RecordsChange& NextRedo() const { return steps[done]; }
  // Undoes or redoes one step on `levels` and returns it.
  const RecordsChange& Undo(LevelSet& levels);
  const RecordsChange& Redo(LevelSet& levels);

  // The levels now match the file.
  void MarkSaved();
  bool IsModified() const { return modified; }

  // An encoding rewrote hidden tiles: `before` is the set as it stood, `after` as the encoder
  // left it. Not a step of its own: the rewrite joins the last step done, and the steps undone
  // take its values as their starting point, so that undo and redo stay exact.
  void TakeRewrite(const LevelSet& before, const LevelSet& after);

  std::size_t Size() const { return steps.size(); }
  std::size_t MemoryBytes() const;

 private:
  // Whether the steps between the saved state and now change any byte, taken together.
  bool DiffersFromSaved() const;
  void Update() { modified = DiffersFromSaved(); }

  std::vector<RecordsChange> steps;
  std::size_t done = 0;  // steps[0 .. done) are done
  long saved = 0;        // the value of done when the file was last matched; -1: never again
  bool modified = false;  // DiffersFromSaved(), kept up to date by every change of the above
};
