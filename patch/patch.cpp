/*
 * Tells the two patch formats apart, by file name or by first bytes, and hands the work to the IPS
 * or BPS code. CreatePatch runs what it made back through ApplyPatch, so a patch reaches the
 * caller only after it has reproduced the modified file.
 */
#include "patch/patch.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

namespace {

// The suffix must be lowercase, since only the name's letters are lowered before comparing.
bool EndsWith(const std::string& name, const char* suffix) {
  const std::size_t size = std::strlen(suffix);
  // A shorter name would put the start of the comparison before the string's first character.
  if (name.size() < size) return false;
  return std::equal(name.end() - static_cast<std::ptrdiff_t>(size), name.end(), suffix,
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool StartsWith(const PatchBytes& bytes, const char* magic) {
  const std::size_t size = std::strlen(magic);
  return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

}  // namespace

bool PatchFormatFromFileName(const std::string& name, PatchFormat* format) {
  if (EndsWith(name, ".ips")) {
    *format = PatchFormat::Ips;
  } else if (EndsWith(name, ".bps")) {
    *format = PatchFormat::Bps;
  } else {
    // *format keeps its old value here.
    return false;
  }
  return true;
}

PatchStatus CreatePatch(PatchFormat format, const PatchBytes& original, const PatchBytes& modified,
                        PatchBytes* patch, std::string* error) {
  // Both makers leave this bound to their caller.
  if (original.size() > kMaxPatchedFileSize || modified.size() > kMaxPatchedFileSize) {
    *error = "patches are made of files up to 16 MiB only";
    return PatchStatus::TooLarge;
  }
  PatchBytes made = format == PatchFormat::Ips ? MakeIpsPatch(original, modified)
                                               : MakeBpsPatch(original, modified);
  PatchBytes check;
  std::string fault;
  // fault stays empty when the patch applies but gives other bytes; the message then says that the
  // result differs.
  if (ApplyPatch(original, made, &check, &fault) != PatchStatus::Ok || check != modified) {
    *error = "the patch made does not turn the original into the modified file (" +
             (fault.empty() ? std::string("the result differs") : fault) + "); it was not written";
    return PatchStatus::CheckFailed;
  }
  *patch = std::move(made);
  return PatchStatus::Ok;
}

PatchStatus ApplyPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                       std::string* error) {
  if (StartsWith(patch, kIpsMagic)) return ApplyIpsPatch(source, patch, target, error);
  if (StartsWith(patch, kBpsMagic)) return ApplyBpsPatch(source, patch, target, error);
  *error = "not a patch: it starts with neither \"PATCH\" (IPS) nor \"BPS1\" (BPS)";
  return PatchStatus::NotAPatch;
}

std::string InputTooLargeText(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes" +
         (maxBytes == kMaxPatchFileSize ? ", the largest patch read" : "; patches cover files of up to 16 MiB");
}
