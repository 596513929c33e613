// Exporting single levels into 408-byte level files and importing them back.
#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "core/file_io.h"
#include "core/same_file.h"
#include "document/status_texts.h"
#include "editor/error_boxes.h"
#include "editor/file_selector.h"
#include "editor/main_frame.h"
#include "editor/mirk_app.h"
#include "editor/file_system_path.h"
#include "level/level_file.h"

namespace {

// The commands for all levels read and write their files here, relative to the working folder.
const char kBatchFolder[] = "Levels/";
const char kLevelWildcard[] = "Exported Levels (*.mirk)|*.mirk|All Files|*";

// The fault of a file of the commands for all levels: where the folder is missing, the folder
// they looked for, in full, since it depends on the working folder.
std::string BatchFault(bool batch, const std::string& fault) {
  if (!batch || wxFileName::DirExists(kBatchFolder)) return fault;
  const wxString folder = wxFileName::DirName(kBatchFolder).GetAbsolutePath();
  return fault + " (there is no folder \"" + std::string(folder.utf8_str()) + "\")";
}

}  // namespace

wxString MirkApp::LevelFileName(int index) const { return wxString(::LevelFileName(index)); }

int MirkApp::ImportLevel(bool batch, int index) {
  if (!IsRomLoaded()) return 1;
  const int target = batch ? index : frame->CurrentLevel();
  const wxString path =
      batch ? kBatchFolder + LevelFileName(index)
            : SelectFile("Select a Level to import", LevelFileName(target), kLevelWildcard,
                         wxFD_FILE_MUST_EXIST, frame);
  if (path.empty()) return 1;

  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadLevelFile(FileSystemPath(path), &bytes, &error)) {
    ShowFileError("Unable to load exported level.", path, BatchFault(batch, error), frame);
    return 1;
  }
  document.ImportLevel(target, bytes.data(), bytes.size());
  return 0;
}

int MirkApp::ExportLevel(bool batch, int index) {
  if (!IsRomLoaded()) return 1;
  const int source = batch ? index : frame->CurrentLevel();
  // A save-style selector, for GTK's open-style one accepts only files that exist; it asks
  // before it names a file that exists. The files of Export All are replaced without a question.
  const wxString path = batch ? kBatchFolder + LevelFileName(index)
                              : SelectFile("Export Level", LevelFileName(source), kLevelWildcard,
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT, frame);
  if (path.empty()) return 1;

  uint8_t bytes[kLevelFileSize];
  ExportLevelRecord(document.Levels().Level(source), bytes);
  std::string error;
  if (!CheckOutputIsNoInput(FileSystemPath(path), {document.Path()}, &error)) {
    ShowFileError("Unable to save exported level.", path, error + "; nothing was written", frame);
    return 1;
  }
  if (ReplaceFile(FileSystemPath(path), bytes, sizeof bytes, &error) != ReplaceResult::Written) {
    ShowFileError("Unable to save exported level.", path, BatchFault(batch, error), frame);
    return 1;
  }
  if (!batch) frame->ShowStatus(wxString::FromUTF8(ExportedStatusText(source, std::string(path.utf8_str()))));
  return 0;
}
