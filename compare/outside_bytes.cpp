/*
 * Compares two images byte by byte and gathers the differences into stretches. When both images
 * share all five offsets, one pass covers everything but the level data, and each differing byte
 * is named by where it lies. Otherwise only the header and the named regions are compared, each
 * read at its own image's offsets. Both paths feed one StretchList, which writes into the result
 * and needs a Close to record its last stretch.
 */
#include "compare/outside_bytes.h"

#include <algorithm>

namespace {

constexpr int64_t kHeaderSize = 16;  // the iNES header before the program banks

bool Within(int64_t offset, int64_t start, int64_t size) { return offset >= start && offset - start < size; }

// The region offset lies in; the level data region is left out before this is asked.
RomRegion RegionAt(int64_t offset, const RomOffsets& offsets) {
  // Asked first, so this single byte keeps its own name even where a larger region covers it.
  if (offset == offsets.TstLvlNum) return RomRegion::TestLevelNumber;
  if (Within(offset, offsets.Palette, static_cast<int64_t>(kPaletteRegionSize))) return RomRegion::Palette;
  if (Within(offset, offsets.Graphic, static_cast<int64_t>(kChrRegionSize))) return RomRegion::Chr;
  if (offset < kHeaderSize) return RomRegion::Header;
  return RomRegion::Other;
}

// Gathers the differing bytes into stretches of one region each.
class StretchList {
 public:
  explicit StretchList(OutsideChanges* changes) : changes_(changes) {}

  // Extends the open stretch only when offset directly follows it in the same region: 20, 21 and
  // 23 in one region give 20 to 22 and 23 to 24, ends excluded.
  void Add(int64_t offset, RomRegion region) {
    ++changes_->bytes;
    if (open_ && last_.end == offset && last_.region == region) {
      last_.end = offset + 1;
    } else {
      Close();
      last_ = ByteStretch{offset, offset + 1, region};
      open_ = true;
    }
  }

  void Close() {
    if (!open_) return;
    if (changes_->stretches.size() < kMaxListedStretches) {
      changes_->stretches.push_back(last_);
    } else {
      // Past the limit only the list stops growing; bytes still counts every difference.
      ++changes_->unlisted;
    }
    open_ = false;
  }

 private:
  OutsideChanges* changes_;
  ByteStretch last_{};
  bool open_ = false;
};

// Gives -1 beyond the image, which no byte equals, so a byte held by one image alone differs,
// while two absent ones match.
int ByteAt(const PatchBytes& image, int64_t offset) {
  return offset >= 0 && offset < static_cast<int64_t>(image.size()) ? image[static_cast<std::size_t>(offset)] : -1;
}

// The named regions only, each at its own image's offsets; offsets are those of `after`.
void DiffNamedRegions(const DecodedRom& before, const DecodedRom& after, StretchList* list) {
  struct Region {
    RomRegion name;
    int32_t RomOffsets::*start;
    int64_t size;
  };
  const Region regions[] = {{RomRegion::Palette, &RomOffsets::Palette, static_cast<int64_t>(kPaletteRegionSize)},
                            {RomRegion::TestLevelNumber, &RomOffsets::TstLvlNum, 1},
                            {RomRegion::Chr, &RomOffsets::Graphic, static_cast<int64_t>(kChrRegionSize)}};
  for (int64_t i = 0; i < kHeaderSize; ++i) {
    if (ByteAt(before.image, i) != ByteAt(after.image, i)) list->Add(i, RomRegion::Header);
  }
  list->Close();
  for (const Region& region : regions) {
    const int64_t from = before.offsets.*region.start, to = after.offsets.*region.start;
    for (int64_t i = 0; i < region.size; ++i) {
      if (ByteAt(before.image, from + i) != ByteAt(after.image, to + i)) list->Add(to + i, region.name);
    }
    // Ends the stretch with its region; the caller returns without closing the list itself.
    list->Close();
  }
}

}  // namespace

const char* RegionName(RomRegion region) {
  switch (region) {
    case RomRegion::Header: return "iNES header";
    case RomRegion::Chr: return "CHR";
    case RomRegion::Palette: return "palette";
    case RomRegion::TestLevelNumber: return "test level number";
    case RomRegion::Other: break;
  }
  return "";
}

OutsideChanges DiffOutsideLevels(const DecodedRom& before, const DecodedRom& after) {
  OutsideChanges changes;
  changes.sizeBefore = static_cast<int64_t>(before.image.size());
  changes.sizeAfter = static_cast<int64_t>(after.image.size());
  const RomOffsets& a = before.offsets;
  const RomOffsets& b = after.offsets;
  changes.sameOffsets = a.LevStrt == b.LevStrt && a.LevStop == b.LevStop && a.Graphic == b.Graphic &&
                        a.Palette == b.Palette && a.TstLvlNum == b.TstLvlNum;
  StretchList list(&changes);
  if (!changes.sameOffsets) {
    DiffNamedRegions(before, after, &list);
    return changes;
  }
  const int64_t end = std::max(changes.sizeBefore, changes.sizeAfter);
  for (int64_t i = 0; i < end; ++i) {
    // With a region of 100 to 200, i becomes 199 and the loop's increment resumes at 200. An empty
    // region must not jump: i would return to LevStrt forever.
    if (i == b.LevStrt && b.LevStop > b.LevStrt) {
      i = b.LevStop - 1;  // the levels are compared as levels
      continue;
    }
    if (ByteAt(before.image, i) != ByteAt(after.image, i)) list.Add(i, RegionAt(i, b));
  }
  list.Close();
  return changes;
}
