#pragma once

// Every command of mirk, each defined in its own file.

#include "cli/command.h"

extern const Command kDecodeCommand;  // codec_commands.cpp
extern const Command kEncodeCommand;  // codec_commands.cpp
