/*
 * Moves one level between the document and a Tiled map file, asking for the file name first.
 * Export builds the contents of all its files in memory, checks their paths and then replaces them
 * as a group. Import reads the map into a separate grid and touches the document only once the
 * whole read has succeeded. Both return 1 when cancelled or refused, and a successful export
 * leaves its status text in told.
 */
#include "editor/tiled_exchange.h"

#include <wx/filedlg.h>

#include "core/file_set.h"
#include "core/same_file.h"
#include "document/level_document.h"
#include "document/status_texts.h"
#include "editor/error_boxes.h"
#include "editor/file_selector.h"
#include "editor/file_system_path.h"
#include "render/level_picture.h"
#include "tiled/tiled_export.h"
#include "tiled/tmx_reader.h"

namespace {

const char kMapWildcard[] = "Tiled Maps (*.tmx)|*.tmx|All Files|*";

wxString MapFileName(int level) { return wxString(TmxFileName(level)); }

}  // namespace

int TiledExchange::ExportLevel(int level) {
  if (!document.IsOpen()) return 1;
  // A save-style selector: a new name may be typed; replacing a map is asked about first, as by
  // Export Level.
  const wxString path =
      SelectFile("Export to Tiled", MapFileName(level), kMapWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent);
  if (path.empty()) return 1;
  const std::vector<FileToWrite> files = TiledLevelFiles(
      document.Levels(), SheetImage(document.Chr(), document.Palette()), level, FileSystemPath(path));
  std::string failedFile, error;
  // All the paths are compared with the loaded ROM before the first write, so a refusal at the
  // last file still leaves the others untouched.
  for (const FileToWrite& file : files) {
    if (!CheckOutputIsNoInput(file.path, {document.Path()}, &error)) {
      ShowFileError("Unable to export the level to Tiled.", wxString(file.path.c_str(), *wxConvFileName),
                    error + "; nothing was written", parent);
      return 1;
    }
  }
  // Made again from the levels at any time, like mirk's pictures: not waited for until on disk.
  if (!ReplaceFilesTogether(files, &failedFile, &error, FlushToDisk::No)) {
    ShowFileError("Unable to export the level to Tiled.", wxString(failedFile.c_str(), *wxConvFileName), error,
                  parent);
    return 1;
  }
  told = wxString::FromUTF8(TiledExportedStatusText(level, std::string(path.utf8_str())));
  return 0;
}

int TiledExchange::ImportLevel(int level) {
  if (!document.IsOpen()) return 1;
  const wxString path =
      SelectFile("Select a Tiled map to import", MapFileName(level), kMapWildcard, wxFD_FILE_MUST_EXIST, parent);
  if (path.empty()) return 1;
  LevelGrid grid;
  std::string error;
  if (!ReadTmxLevel(FileSystemPath(path), &grid, &error)) {
    ShowFileError("Unable to import the Tiled map.", path, error, parent);
    return 1;
  }
  // Opened only after the map was read, so a refused map leaves no step behind. The edit must stay
  // between BeginStep and EndStep to count as a single step.
  document.BeginStep("Import from Tiled");
  LevelFromGrid(grid, &document.EditLevel(level));
  document.EndStep();
  return 0;
}
