#pragma once

// Every command of mirk, each defined in its own file.

#include "cli/command.h"

extern const Command kDecodeCommand;  // codec_commands.cpp
extern const Command kEncodeCommand;  // codec_commands.cpp
extern const Command kInfoCommand;     // info_command.cpp
extern const Command kDumpCommand;     // dump_command.cpp
extern const Command kRenderCommand;   // render_command.cpp
extern const Command kSheetCommand;    // sheet_command.cpp
extern const Command kExportCommand;   // export_command.cpp
extern const Command kImportCommand;   // import_command.cpp
extern const Command kLevelCommand;    // level_command.cpp
extern const Command kReplaceCommand;  // replace_command.cpp
extern const Command kDemoCommand;     // demo_command.cpp
extern const Command kPatchCommand;    // patch_command.cpp
extern const Command kCheckCommand;    // check_command.cpp
extern const Command kDiffCommand;     // diff_command.cpp
