#pragma once
// The harness every GUI test uses. gui_main.cpp starts the toolkit once with a MirkApp and an
// isolated configuration folder; each test then drives the real windows.
//
// - Derive tests from EditorTest: it gives every test a fresh main window, fresh application
//   fields and an empty configuration folder (no preferences or offsets file).
// - Any modal dialog a test does not expect fails the test (it throws) instead of hanging it.
//   Expect dialogs with wxTEST_DIALOG(code, wxExpectModal<wxMessageDialog>(wxID_OK), ...) or,
//   to check what a message box says, ExpectMessageBox(answer, &shown).
// - File selectors are answered with FileSelectorAnswers (they never open).
// - Paint and mouse events arrive only when the toolkit runs: call PumpEvents() after showing,
//   refreshing or capturing.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "editor/file_selector.h"
#include "editor/mirk_app.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

class wxWindow;

// The hook behind wxTEST_DIALOG (and the one that refuses unexpected dialogs): its failures
// throw, which gtest reports as a failed test.
class MirkDialogHook;
#define wxTEST_DIALOG_HOOK_CLASS MirkDialogHook
#include <wx/testing.h>

struct DialogFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MirkDialogHook : public wxTestingModalHook {
 public:
  MirkDialogHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
      : wxTestingModalHook(file, line, func) {}

 protected:
  void ReportFailure(const wxString& message) override {
    throw DialogFailure(std::string(message.utf8_str()));
  }
};

// What a message box showed.
struct ShownMessage {
  wxString message;
  wxString caption;
  long style = 0;
  wxWindow* parent = nullptr;
  int count = 0;  // how many message boxes this expectation answered
};

// Expects one message box, records what it showed into *shown and answers it with `answer`
// (wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL).
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
 public:
  ExpectMessageBox(int answer, ShownMessage* shown) : answer_(answer), shown_(shown) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    shown_->message = dialog->GetMessage();
    shown_->caption = dialog->GetCaption();
    shown_->style = dialog->GetMessageDialogStyle();
    shown_->parent = dialog->GetParent();
    ++shown_->count;
    return answer_;
  }

 private:
  int answer_;
  ShownMessage* shown_;
};

// Answers the file selector for as long as it lives: the n-th question gets answers[n] ("" is a
// cancel); a question beyond the answers fails the test. Every question is kept in requests.
class FileSelectorAnswers {
 public:
  explicit FileSelectorAnswers(std::vector<wxString> answers);
  ~FileSelectorAnswers();
  FileSelectorAnswers(const FileSelectorAnswers&) = delete;
  FileSelectorAnswers& operator=(const FileSelectorAnswers&) = delete;

  std::vector<FileSelectorRequest> requests;

 private:
  std::vector<wxString> answers_;
};

// The selector was asked exactly once, over the main window, with these words, proposed name,
// wildcard and flags.
void ExpectOneRequest(const FileSelectorAnswers& answers, const wxString& message, const wxString& defaultName,
                      const wxString& wildcard, int flags);

// Lets the toolkit run for about `milliseconds` (at least one pass), so that pending paint,
// size and idle events arrive.
void PumpEvents(int milliseconds = 30);

MirkApp& App();
MirkFrame& Frame();

// The configuration folder of the tests (empty at the start of every EditorTest).
wxString ConfigFolderOfTests();

// A folder of its own for every test, removed with its contents afterwards.
wxString TestFolder();

// Replaces the main window by a new one and sets the application back to its state at
// construction, then starts the editor as OnInit does (reading the preferences file).
void RestartEditor();

// Asks the main window to close as File > Exit does. Returns true when it closed (App().frame is
// then null until the next RestartEditor), false when the close was refused.
bool CloseEditor();

// Writes `bytes` to `path`; throws (failing the test) when it cannot.
inline void WriteFileBytes(const wxString& path, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(std::string(path.utf8_str()), bytes);
}

// Writes a generated ROM (levels and graphics from `seed`, Expanded layout) into the test's
// folder and puts the editor into the loaded state with it. Returns the ROM's path. `shape`, when
// given, changes the generated levels before they are written into the ROM.
wxString LoadGeneratedRom(unsigned seed = 1, const wxString& name = "generated.nes",
                          const std::function<void(LevelSet&)>& shape = {});

// LoadGeneratedRom(3) with level 1 made plain: tile kind 0 everywhere, one group sprite at
// (10, 5) and the single sprite at (12, 5); kind 5 becomes the current kind.
void LoadPlainLevelOne();

// Paints one cell of the loaded ROM's levels as a click does: one step of the history.
void Paint(int level, int x, int y, int kind);
// Paints cell (x, y) of a level with a tile kind other than the one it shows: always a change.
void ChangeCell(int level, int x, int y);
// An unsaved change: cell (0, 0) of level 1 (never a generated sprite) gets another tile kind.
void ChangeALevel();

// Puts a link to /dev/full where the file at `path` was, as if the ROM had been replaced by a
// device on which every write fails; the file comes back when the object goes.
class DeviceFullInPlaceOf {
 public:
  explicit DeviceFullInPlaceOf(const wxString& path);
  ~DeviceFullInPlaceOf();
  DeviceFullInPlaceOf(const DeviceFullInPlaceOf&) = delete;
  DeviceFullInPlaceOf& operator=(const DeviceFullInPlaceOf&) = delete;

 private:
  std::string path_;
};

// Whether check item `id` of the menu bar is ticked.
bool Checked(int id);
// Clicks check item `id` of the menu bar: the toolkit ticks it, then the handler runs.
void Toggle(int id);
// MirkToller.cfg in the tests' configuration folder, its text (empty when there is none), and a
// text written into it.
wxString PrefsPath();
std::string ReadPrefs();
void WritePrefs(const std::string& text);

// Sends a mouse event of `type` at window position (x, y) to `window`, with the left button
// held for presses and motion when `leftHeld`.
void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftHeld = false);

// What the toolkit does when another window takes the mouse capture away: the capturing window
// loses it and gets wxEVT_MOUSE_CAPTURE_LOST.
void LoseMouseCapture();

// Saves the main window as a PNG into build/screenshots/<name>.png.
void SaveScreenshot(const wxString& name);

// Every test of the windows: a fresh editor and an empty configuration folder.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
