#pragma once

// Findings in words, one line each or as JSON, the same for mirk and the editor.

#include <string>
#include <vector>

#include "problems/rom_check.h"

// "level 7", or "" for the whole file.
std::string ProblemLevelText(const Problem& problem);
// "(12, 3)", or "(1, 2) (2, 2) (3, 2) and 3 more" past `named` cells; "" when it names none.
std::string ProblemCellsText(const Problem& problem, std::size_t named = 3);
// "two sprites in one cell; only the single sprite is drawn (level: 812 bits)": the text and, for
// warnings, the bits the level's re-encoding takes.
std::string ProblemDetail(const Problem& problem);
// The code, then the detail: "W4 two sprites in one cell; …".
std::string ProblemMessage(const Problem& problem);
// "demo.nes: level 7 (12, 3): W4 …"; the file's name escaped as every message line.
std::string ProblemLine(const std::string& file, const Problem& problem);
// {"file": …, "code": "W4", "severity": "warning", "level": 7, "cells": [[12, 3]], "text": …,
// "bits": 812}: level null for the whole file, bits null but for warnings.
std::string ProblemJson(const std::string& file, const Problem& problem);
// "1 error, 2 warnings, 0 notes".
std::string CountsLine(const ProblemCounts& counts);
// What the editor's budget line adds: "1 warning", "2 warnings", or "" when there are none (it
// tells of levels too large itself).
std::string WarningsText(const ProblemCounts& counts);
