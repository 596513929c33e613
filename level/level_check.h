#pragma once

// Checks a level record that came from outside the editor (a level set file) before the encoder
// sees it: the encoder trusts every record to hold only what the editing rules allow.

#include <string>

#include "level/level_set.h"

// Returns "" when the record is sound, otherwise one line naming the first fault, e.g.
// "cell (4, 2) holds 9, above 7".
std::string DescribeRecordFault(const LevelRecord& record);
