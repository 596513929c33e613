#pragma once

// Copies of a file taken before it is written into or replaced (a ROM before a save, an expanded
// ROM before Brimmer writes it again), so that the write can be undone by copying a backup over
// the file. They lie in a folder beside the file named after its file name, "demo.nes backups/",
// each named after the file and the moment it was taken in UTC, to the microsecond:
// "demo 2026-12-15T06-42-03.123456Z.nes". Names too long for the file system are shortened (see
// BackupFolderOf). Only the ten most recently made are kept: the order they were made in is
// recorded in the folder (kBackupOrderFile), so that a clock set back or forward, which puts
// wrong times into the names, never makes a new backup push out one made just before it.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kBackupsKept = 10;

// The record of the made order in a backup folder: the backups' names, oldest first, one a line.
// Backups it does not name (from before it, or copied in) count as older than those it names,
// in the order of their names.
extern const char kBackupOrderFile[];

// The backup folder of the file at romPath: beside it, "NAME backups". Where that name would be
// longer than the file system allows (NAME_MAX), NAME is cut and followed by "~" and eight hex
// digits of a hash of the whole name, so that two long names that start alike get two folders.
std::string BackupFolderOf(const std::string& romPath);

// Copies the file at romPath as it is now into its backup folder, creating the folder when it is
// missing, then removes its backups made earliest beyond `keep`; other files in the folder are
// left alone. A file that holds byte for byte what its latest backup holds is not copied again:
// *backupPath then names that backup. False, with the reason in `error`, when no backup could be
// made (a folder this call made is removed again): the caller must then not write into the file.
// A backup made whose older ones could not all be removed is still a success, with `warning`
// naming what was left; one already removed by another program at the same time is no fault.
bool BackupRom(const std::string& romPath, std::string* backupPath, std::string* error,
               std::string* warning, int keep = kBackupsKept);

// For a writer of whole files: backs up the file at `path` before `bytes` replace it, unless
// there is nothing to lose (no regular file there, or one that holds exactly these bytes).
// *backupPath is left empty when no backup was needed. False as BackupRom is.
bool BackupBeforeReplacing(const std::string& path, const uint8_t* bytes, std::size_t size,
                           std::string* backupPath, std::string* error, std::string* warning);
