// mirk patch: IPS and BPS patches between an unmodified ROM and an edited one.

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/commands.h"
#include "cli/level_saving.h"
#include "core/file_io.h"
#include "core/rom_backup.h"
#include "core/same_file.h"
#include "patch/patch.h"
#include "patch/patch_input.h"

namespace {

// A file a patch is made from or applied to (at most 16 MiB), or a patch (at most 32 MiB).
enum class Input { File, Patch };

int ReadInput(const std::string& path, Input kind, PatchBytes* bytes) {
  std::string error;
  const std::size_t maxBytes = kind == Input::File ? kMaxPatchedFileSize : kMaxPatchFileSize;
  if (!ReadPatchInput(path, maxBytes, bytes, &error)) return ReportFailure(path, error);
  return kExitOk;
}

// Before the patched ROM is written over the ROM itself, as mirk import writes into a ROM: a ROM
// the user may not write is refused, and a copy of it as it was goes into its backups (unless
// told not to). Returns kExitOk, or kExitFailure after saying why nothing was written.
int PrepareToWriteIntoRom(const std::string& romPath, bool backup) {
  // Another user's link in a shared folder is refused as the system's fs.protected_symlinks does.
  const bool protectedLink = IsProtectedLink(romPath);
  FileHandle probe(protectedLink ? -1 : ::open(romPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (!probe.IsOpen()) {
    const int fault = protectedLink ? EACCES : errno;
    return ReportFailure(romPath, std::string("cannot write (") + std::strerror(fault) + "); nothing was written");
  }
  probe.Close();
  if (!backup) return kExitOk;
  std::string backupPath, error, warning;
  if (!BackupRom(romPath, &backupPath, &error, &warning)) {
    return ReportFailure(romPath, error + "; nothing was written (--no-backup writes without one)");
  }
  if (!warning.empty()) ReportWarning(warning);
  return kExitOk;
}

int Create(const std::string& originalPath, const std::string& modifiedPath, const std::string& out) {
  PatchFormat format;
  if (!PatchFormatFromFileName(out, &format)) {
    return ReportUsageError("the patch's name must end in .ips or .bps, which chooses its format");
  }
  if (int status = RefuseInputAsOutput(out, {originalPath, modifiedPath})) return status;
  PatchBytes original, modified;
  if (int status = ReadInput(originalPath, Input::File, &original)) return status;
  if (int status = ReadInput(modifiedPath, Input::File, &modified)) return status;
  PatchBytes patch;
  std::string error;
  if (CreatePatch(format, original, modified, &patch, &error) != PatchStatus::Ok) {
    return ReportFailure(out, error);
  }
  return WriteOutputFile(out, patch.data(), patch.size());
}

int Apply(const std::string& romPath, const std::string& patchPath, const std::string& out, bool backup) {
  if (int status = RefuseInputAsOutput(out, {patchPath})) return status;
  // Into the ROM itself: locked from before the read to after the write, as mirk import writes,
  // so that another writer's change is either read here or made after this one.
  const bool intoRom = IsSameFile(out, romPath);
  std::unique_ptr<RomSave> lock;
  if (intoRom) {
    if (int status = LockRomForSave(romPath, false, &lock)) return status;
  }
  PatchBytes rom, patch;
  if (int status = ReadInput(romPath, Input::File, &rom)) return status;
  if (int status = ReadInput(patchPath, Input::Patch, &patch)) return status;
  PatchBytes patched;
  std::string error;
  switch (ApplyPatch(rom, patch, &patched, &error)) {
    case PatchStatus::Ok:
      if (intoRom) {
        if (int status = PrepareToWriteIntoRom(romPath, backup)) return status;
      }
      return WriteOutputFile(out, patched.data(), patched.size());
    case PatchStatus::WrongSource:
      return ReportFailure(romPath, error + "; nothing was written");
    default:
      return ReportFailure(patchPath, error + "; nothing was written");
  }
}

int RunPatch(ParsedArguments& parsed) {
  const std::vector<std::string>& p = parsed.positional;
  const bool noBackup = parsed.options.count("--no-backup") != 0;
  if (p.size() != 4 || (p[0] != "create" && p[0] != "apply") || (noBackup && p[0] != "apply")) {
    return ReportUsageError("give create ORIGINAL MODIFIED OUT, or apply ROM PATCH OUT [--no-backup]");
  }
  return p[0] == "create" ? Create(p[1], p[2], p[3]) : Apply(p[1], p[2], p[3], !noBackup);
}

}  // namespace

const Command kPatchCommand = {
    "patch", "make an IPS or BPS patch from two ROMs, or apply one",
    "Usage: mirk patch create ORIGINAL MODIFIED OUT.ips|OUT.bps\n"
    "       mirk patch apply ROM PATCH OUT [--no-backup]\n"
    "\n"
    "create writes the patch that turns the unmodified ROM ORIGINAL into MODIFIED, in the\n"
    "format its name ends in: .ips or .bps. It holds only the bytes that differ, and it is\n"
    "checked by applying it to ORIGINAL in memory before it is written.\n"
    "\n"
    "apply applies an IPS or BPS patch (told by its first bytes) to ROM and writes the result\n"
    "to OUT; ROM stays as it is unless OUT names it. A BPS patch is refused when it is damaged\n"
    "or was made for another ROM, and its result is checked before anything is written. IPS\n"
    "patches carry no checksum: the ROM they were made for cannot be told.\n"
    "\n"
    "An OUT that is one of the inputs, under any name, is refused; so is an OUT that is ROM\n"
    "itself when it may not be written. Before the result replaces ROM itself, a copy of ROM as\n"
    "it was goes into its backups, as mirk import keeps them (--no-backup: without one); from\n"
    "its read to its write ROM is locked, as mirk import locks it.\n"
    "\n"
    "Files of up to 16 MiB are covered. IPS patches shorten files by the common truncation\n"
    "extension: three bytes after \"EOF\" give the new length.\n",
    {{}, {"--no-backup"}},
    RunPatch};
