// mirk patch: IPS and BPS patches between an unmodified ROM and an edited one.

#include "cli/commands.h"
#include "core/file_io.h"
#include "patch/patch.h"
#include "patch/patch_input.h"

namespace {

int ReadInput(const std::string& path, std::size_t maxBytes, PatchBytes* bytes) {
  std::string error;
  if (!ReadPatchInput(path, maxBytes, bytes, &error)) return ReportFailure(path, error);
  return kExitOk;
}

int WriteOutput(const std::string& path, const PatchBytes& bytes) {
  std::string error;
  if (ReplaceFile(path, bytes.data(), bytes.size(), &error) != ReplaceResult::Written) {
    return ReportFailure(path, error);
  }
  return kExitOk;
}

int Create(const std::string& originalPath, const std::string& modifiedPath, const std::string& out) {
  PatchFormat format;
  if (!PatchFormatFromFileName(out, &format)) {
    return ReportUsageError("the patch's name must end in .ips or .bps, which chooses its format");
  }
  PatchBytes original, modified;
  if (int status = ReadInput(originalPath, kMaxPatchedFileSize, &original)) return status;
  if (int status = ReadInput(modifiedPath, kMaxPatchedFileSize, &modified)) return status;
  PatchBytes patch;
  std::string error;
  if (CreatePatch(format, original, modified, &patch, &error) != PatchStatus::Ok) {
    return ReportFailure(out, error);
  }
  return WriteOutput(out, patch);
}

int Apply(const std::string& romPath, const std::string& patchPath, const std::string& out) {
  PatchBytes rom, patch;
  if (int status = ReadInput(romPath, kMaxPatchedFileSize, &rom)) return status;
  if (int status = ReadInput(patchPath, kMaxPatchFileSize, &patch)) return status;
  PatchBytes patched;
  std::string error;
  switch (ApplyPatch(rom, patch, &patched, &error)) {
    case PatchStatus::Ok:
      return WriteOutput(out, patched);
    case PatchStatus::WrongSource:
      return ReportFailure(romPath, error + "; nothing was written");
    default:
      return ReportFailure(patchPath, error + "; nothing was written");
  }
}

int RunPatch(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, {}, {}, &parsed, &error)) return ReportUsageError(error);
  const std::vector<std::string>& p = parsed.positional;
  if (p.size() != 4 || (p[0] != "create" && p[0] != "apply")) {
    return ReportUsageError("give create ORIGINAL MODIFIED OUT, or apply ROM PATCH OUT");
  }
  return p[0] == "create" ? Create(p[1], p[2], p[3]) : Apply(p[1], p[2], p[3]);
}

}  // namespace

const Command kPatchCommand = {
    "patch", "make an IPS or BPS patch from two ROMs, or apply one",
    "Usage: mirk patch create ORIGINAL MODIFIED OUT.ips|OUT.bps\n"
    "       mirk patch apply ROM PATCH OUT\n"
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
    "Files of up to 16 MiB are covered. IPS patches shorten files by the common truncation\n"
    "extension: three bytes after \"EOF\" give the new length.\n",
    RunPatch};
