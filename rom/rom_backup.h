#pragma once

// Copies of a ROM taken before anything is written into it, so that a save can be undone by
// copying a backup over the ROM. They lie in a folder beside the ROM named after its file name,
// "demo.nes backups/", each named after the ROM and the moment it was taken in UTC, to the
// microsecond: "demo 2026-12-15T06-42-03.123456Z.nes". Names sort in the order the backups were
// taken; only the newest ones are kept.

#include <string>

constexpr int kBackupsKept = 10;

// The backup folder of the ROM at romPath: beside it, "NAME backups".
std::string BackupFolderOf(const std::string& romPath);

// Copies the ROM at romPath as it is now into its backup folder, creating the folder when it is
// missing, then removes this ROM's oldest backups beyond `keep`; other files in the folder are
// left alone. False, with the reason in `error`, when no backup could be made: the caller must
// then not write into the ROM. A backup made whose older ones could not all be removed is still a
// success, with `warning` naming what was left.
bool BackupRom(const std::string& romPath, std::string* backupPath, std::string* error,
               std::string* warning, int keep = kBackupsKept);
