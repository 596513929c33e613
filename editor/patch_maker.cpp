#include "editor/patch_maker.h"

#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "core/file_io.h"
#include "core/same_file.h"
#include "document/level_document.h"
#include "editor/error_boxes.h"
#include "editor/file_selector.h"
#include "editor/file_system_path.h"
#include "patch/patch.h"
#include "patch/patch_input.h"

namespace {

// Reads a ROM the patch is made from (`path` as the file system spells it, `shown` as the user
// sees it); tells the user and returns false when it cannot.
bool ReadPatchRom(const std::string& path, const wxString& shown, PatchBytes* bytes, wxWindow* parent) {
  std::string error;
  if (ReadPatchInput(path, kMaxPatchedFileSize, bytes, &error)) return true;
  ShowFileError("Cannot read a ROM for the patch.", shown, error, parent);
  return false;
}

}  // namespace

int PatchMaker::Create() {
  if (!document.IsOpen()) return 1;
  // The patch is made from the file on disk. Yes saves the changes into it first; No makes the
  // patch from the ROM as last saved and keeps the changes in the editor; Cancel stops.
  if (askSaveChanges() != 0) return 1;

  const wxString original =
      SelectFile("Select the unmodified ROM", wxEmptyString, "NES ROMs (*.nes)|*.nes|All Files|*",
                 wxFD_FILE_MUST_EXIST, &parent);
  if (original.empty()) return 1;
  const wxString patchPath =
      SelectFile("Save Patch As", wxFileName(PathFromFileSystem(document.Path())).GetName() + ".bps",
                 "BPS Patches (*.bps)|*.bps|IPS Patches (*.ips)|*.ips", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                 &parent);
  if (patchPath.empty()) return 1;
  PatchFormat format;
  if (!PatchFormatFromFileName(FileSystemPath(patchPath), &format)) {
    ShowError("A patch's file name must end in .bps or .ips, which chooses its format.", &parent);
    return 1;
  }

  std::string error;
  if (!CheckOutputIsNoInput(FileSystemPath(patchPath), {FileSystemPath(original), document.Path()}, &error)) {
    ShowFileError("Unable to write the patch.", patchPath, error + "; nothing was written", &parent);
    return 1;
  }
  PatchBytes source, target, patch;
  if (!ReadPatchRom(FileSystemPath(original), original, &source, &parent) ||
      !ReadPatchRom(document.Path(), PathFromFileSystem(document.Path()), &target, &parent)) {
    return 1;
  }
  if (::CreatePatch(format, source, target, &patch, &error) != PatchStatus::Ok) {
    ShowError("Cannot create the patch: " + wxString::FromUTF8(error) + ".", &parent);
    return 1;
  }
  if (ReplaceFile(FileSystemPath(patchPath), patch.data(), patch.size(), &error) != ReplaceResult::Written) {
    ShowFileError("Unable to write the patch.", patchPath, error, &parent);
    return 1;
  }
  return 0;
}
