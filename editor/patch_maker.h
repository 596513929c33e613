#pragma once

#include <functional>

class LevelDocument;
class wxWindow;

// File > Create Patch: an IPS or BPS patch from an unmodified ROM to the loaded ROM as saved.
// The file selectors and the boxes have `parent` as their parent.
class PatchMaker {
 public:
  // The question before changes are lost: 0 to go on (saved, or not to be saved), 1 to stop.
  using AskSaveChanges = std::function<int()>;

  PatchMaker(LevelDocument& document_, wxWindow& parent_, AskSaveChanges askSaveChanges_)
      : document(document_), parent(parent_), askSaveChanges(std::move(askSaveChanges_)) {}

  // Asks for the unmodified ROM and the patch's name (its ending chooses the format) and writes
  // the patch. 0 when written; 1 without a ROM, when cancelled or when it failed (told in a box).
  int Create();

 private:
  LevelDocument& document;
  wxWindow& parent;
  AskSaveChanges askSaveChanges;
};
