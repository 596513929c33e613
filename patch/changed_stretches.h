#pragma once

#include <cstddef>

#include "patch/patch.h"

// The stretches of a modified file that a patch must carry, in order: each begins and ends with a
// byte that differs from the original's (a byte beyond the original's end always does). A gap of
// unchanged bytes between two stretches is taken into one when the format says it costs less to
// carry than to split the stretch there. Both patch writers scan with it.
class ChangedStretches {
 public:
  // Whether a gap of `gap` unchanged bytes (1 to longestGap) is taken in.
  using GapRule = bool (*)(std::size_t gap);

  // Gaps longer than `longestGap` always split a stretch.
  ChangedStretches(const PatchBytes& original, const PatchBytes& modified, std::size_t longestGap,
                   GapRule takeIn);

  // The next stretch, [*start, *end) of the modified file; false when there is none.
  bool Next(std::size_t* start, std::size_t* end);

 private:
  bool Differs(std::size_t i) const;

  const PatchBytes& original_;
  const PatchBytes& modified_;
  std::size_t longestGap_;
  GapRule takeIn_;
  std::size_t next_ = 0;
};
