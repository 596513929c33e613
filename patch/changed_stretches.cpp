/*
 * Scans the modified file once, left to right, handing out one stretch per call of Next; next_
 * carries the position between calls. Both files are held by reference and must outlive the
 * object.
 */
#include "patch/changed_stretches.h"

ChangedStretches::ChangedStretches(const PatchBytes& original, const PatchBytes& modified,
                                   std::size_t longestGap, GapRule takeIn)
    : original_(original), modified_(modified), longestGap_(longestGap), takeIn_(takeIn) {}

bool ChangedStretches::Differs(std::size_t i) const {
  return i >= original_.size() || original_[i] != modified_[i];
}

bool ChangedStretches::Next(std::size_t* start, std::size_t* end) {
  const std::size_t size = modified_.size();
  while (next_ < size && !Differs(next_)) ++next_;
  if (next_ == size) return false;
  std::size_t stretchEnd = next_ + 1;
  for (;;) {
    while (stretchEnd < size && Differs(stretchEnd)) ++stretchEnd;
    std::size_t after = stretchEnd;
    while (after < size && after - stretchEnd < longestGap_ && !Differs(after)) ++after;
    // A gap of exactly longestGap_ bytes still reaches takeIn_. Unchanged bytes at the file's end
    // never join a stretch.
    if (after == size || !Differs(after) || !takeIn_(after - stretchEnd)) break;
    stretchEnd = after;
  }
  *start = next_;
  *end = stretchEnd;
  next_ = stretchEnd;
  return true;
}
