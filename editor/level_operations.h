#pragma once

#include "level/level_ops.h"

class LevelDocument;

class MirkFrame;

// The Level menu's operations on whole levels: Copy Level To…, Swap With…, Move To…, Clear Level,
// on the level the main window shows. The level number dialog has the main window as its parent.
class LevelOperations {
 public:
  LevelOperations(LevelDocument& document_, MirkFrame& frame_) : document(document_), frame(frame_) {}

  // Applies `kind` to the shown level, asking for the target level where one is needed, as one
  // step of the history, and shows where the level went. 1 when cancelled or without a ROM.
  int Apply(LevelOpKind kind);

 private:
  // The target level of Copy, Swap or Move (0 to 49), or -1 when the user cancelled.
  int AskTargetLevel(LevelOpKind kind, int shown);

  LevelDocument& document;
  MirkFrame& frame;
};
