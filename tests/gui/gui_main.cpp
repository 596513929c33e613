// The GUI test program: starts the toolkit once with a MirkApp, runs every test, cleans up.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "document/cell_painting.h"
#include "editor/config_file.h"
#include "editor/main_frame.h"
#include "gui_support.h"
#include "screen_grab.h"

// Runs all GUI tests in one toolkit session and supplies the helpers they drive the editor with.
// main prepares temporary folders, starts the toolkit and keeps a dialog hook in place while the
// tests run; before each test, SetUp empties the folders and replaces the main window. The helpers
// share the one application object and its current frame, so those that use the frame need a
// started editor and fail after CloseEditor until the next RestartEditor. The macro defines the
// application object without a main function, as this program has its own.
wxIMPLEMENT_APP_NO_MAIN(MirkApp);

namespace {

wxString g_configFolder;
wxString g_testFolder;

// The results are ignored: removing a folder that does not exist yet may fail, and the second call
// creates it in any case.
void EmptyFolder(const wxString& folder) {
  wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
}

}  // namespace

FileSelectorAnswers::FileSelectorAnswers(std::vector<wxString> answers) : answers_(std::move(answers)) {
  // The callback holds this object's address, so the object must stay where it is and take the
  // callback out again when it goes.
  SetFileSelectorAnswer([this](const FileSelectorRequest& request) {
    // Recorded before the check, so a refused question is kept in requests too.
    requests.push_back(request);
    if (requests.size() > answers_.size()) {
      throw DialogFailure("unexpected file selector: " + std::string(request.message.utf8_str()));
    }
    // The first question makes the size 1 and gets answers_[0].
    return answers_[requests.size() - 1];
  });
}

FileSelectorAnswers::~FileSelectorAnswers() { SetFileSelectorAnswer(nullptr); }

void ExpectOneRequest(const FileSelectorAnswers& answers, const wxString& message, const wxString& defaultName,
                      const wxString& wildcard, int flags) {
  // A failed ASSERT leaves only this function, which protects the access to requests[0]; the
  // calling test goes on.
  ASSERT_EQ(answers.requests.size(), 1u);
  const FileSelectorRequest& request = answers.requests[0];
  EXPECT_EQ(request.message, message);
  EXPECT_EQ(request.defaultName, defaultName);
  EXPECT_EQ(request.wildcard, wildcard);
  EXPECT_EQ(request.flags, flags);
  EXPECT_EQ(request.parent, &Frame());
}

void PumpEvents(int milliseconds) {
  // A running event loop is what lets the toolkit draw: a yield alone does not.
  wxGUIEventLoop loop;
  // Declared after the loop and therefore destroyed before it, so the handler never refers to a
  // loop that is gone.
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  timer.StartOnce(std::max(milliseconds, 1));
  loop.Run();
}

MirkApp& App() { return wxGetApp(); }

MirkFrame& Frame() { return *wxGetApp().frame; }

wxString ConfigFolderOfTests() { return g_configFolder; }

wxString TestFolder() { return g_testFolder; }

void RestartEditor() {
  MirkApp& app = App();
  // The list is searched as well because the toolkit may have destroyed the window while the
  // pointer was still set.
  if (app.frame != nullptr && wxTopLevelWindows.Find(app.frame) != nullptr) {
    MirkFrame* old = app.frame;
    // Destroy only schedules the deletion of a top-level window, so the loop below runs events
    // until the old one has left the list; otherwise two main windows would overlap.
    old->Destroy();
    app.frame = nullptr;
    while (wxTopLevelWindows.Find(old) != nullptr) PumpEvents(1);
  }
  app.ResetState();
  app.StartEditor();
  PumpEvents();
}

bool CloseEditor() {
  // An accepted close destroys the frame at the next idle time, which a loaded machine may reach
  // only after several pumps; a vetoed close leaves it in place at once.
  const bool accepted = Frame().Close(false);
  PumpEvents();
  // The limit is 200 pumps of 10 ms, about two seconds. A refused close skips the loop.
  for (int pumps = 0; accepted && pumps < 200 && wxTopLevelWindows.Find(App().frame) != nullptr; ++pumps) {
    PumpEvents(10);
  }
  // Only the pointer's value is compared, so this is valid even when the frame has been deleted.
  if (wxTopLevelWindows.Find(App().frame) != nullptr) return false;
  App().frame = nullptr;
  return true;
}

wxString LoadGeneratedRom(unsigned seed, const wxString& name,
                          const std::function<void(LevelSet&)>& shape) {
  static LevelSet levels;  // 20 KB: kept off the stack
  MakeLevels(&levels, seed);
  if (shape) shape(levels);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, seed);
  const wxString path = wxFileName(TestFolder(), name).GetFullPath();
  WriteFileBytes(path, MakeRomImage(levels, chr, palette, kExpandedOffsets));
  // Thrown, because gtest's ASSERT macros cannot be used in a function that returns a value.
  if (App().OpenRomWithOffsets(path, kExpandedOffsets) != 0) {
    throw std::runtime_error("the generated ROM did not load");
  }
  PumpEvents();
  return path;
}

void LoadPlainLevelOne() {
  LoadGeneratedRom(3, "generated.nes", [](LevelSet& levels) {
    LevelRecord& record = levels.Level(0);
    for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{0});
    record.groupCount = 1;
    record.groupX[0] = 10, record.groupY[0] = 5;
    record.singleX = 12, record.singleY = 5;
  });
  Frame().SetCurrentTile(5);
}

void Paint(int level, int x, int y, int kind) { PaintCells(App().Document(), level, {{x, y, kind}}, "Paint"); }

void ChangeCell(int level, int x, int y) {
  // The remainder wraps the last kind round to 0, so the result stays a valid kind.
  Paint(level, x, y, (App().Document().Levels().GetCell(level, x, y) + 1) % kTileKinds);
}

void ChangeALevel() { ChangeCell(0, 0, 0); }

DeviceFullInPlaceOf::DeviceFullInPlaceOf(const wxString& path) : path_(path.fn_str()) {
  // The link is made only if the rename succeeded, so an existing file is never in its way.
  if (std::rename(path_.c_str(), (path_ + ".away").c_str()) != 0 || symlink("/dev/full", path_.c_str()) != 0) {
    throw std::runtime_error("cannot put /dev/full in place of " + path_);
  }
}

DeviceFullInPlaceOf::~DeviceFullInPlaceOf() {
  // This removes the link itself, not the device it points to, and clears the name for the
  // original file.
  std::remove(path_.c_str());
  std::rename((path_ + ".away").c_str(), path_.c_str());
}

bool Checked(int id) { return Frame().GetMenuBar()->IsChecked(id); }

void Toggle(int id) {
  Frame().GetMenuBar()->Check(id, !Checked(id));
  // Check does not send a menu event, so one is built by hand. It carries the new tick state, read
  // after the change, and ProcessEvent returns only when the handler has run.
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetInt(Checked(id) ? 1 : 0);
  event.SetEventObject(&Frame());
  Frame().GetEventHandler()->ProcessEvent(event);
}

wxString PrefsPath() { return wxFileName(ConfigFolderOfTests(), "MirkToller.cfg").GetFullPath(); }

std::string ReadPrefs() {
  std::ifstream in(std::string(PrefsPath().fn_str()));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so a RestartEditor on the next line
// reads the whole text.
void WritePrefs(const std::string& text) { std::ofstream(std::string(PrefsPath().fn_str())) << text; }

void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftHeld) {
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  event.SetPosition(wxPoint(x, y));
  // A left press counts as held whatever the caller passes; for motion, leftHeld decides.
  event.SetLeftDown(leftHeld || type == wxEVT_LEFT_DOWN);
  event.SetRightDown(type == wxEVT_RIGHT_DOWN);
  window->GetEventHandler()->ProcessEvent(event);
}

// The toolkit's own handling of a broken pointer grab.
void LoseMouseCapture() { wxWindow::GTKHandleCaptureLost(); }

void SaveScreenshot(const wxString& name) {
  PumpEvents(200);
  wxImage image;
  ASSERT_TRUE(GrabScreen(Frame().GetScreenRect(), &image));
  const wxString folder = wxString(MIRK_BUILD_DIR) + "/screenshots";
  wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

void EditorTest::SetUp() {
  // Both folders are emptied before the restart, as the editor reads its preferences while
  // starting.
  EmptyFolder(g_configFolder);
  EmptyFolder(g_testFolder);
  RestartEditor();
}

// A modal dialog that no test expects throws instead of waiting for a user.
class UnexpectedDialogGuard : public MirkDialogHook {};

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  // Never touch a user's configuration: everything goes into temporary folders.
  ScratchFolder configFolder, testFolder;
  g_configFolder = wxString::FromUTF8(configFolder.path().c_str());
  g_testFolder = wxString::FromUTF8(testFolder.path().c_str());
  OverrideConfigFolder(g_configFolder);
  setenv("XDG_CONFIG_HOME", g_configFolder.utf8_str(), 1);

  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  wxInitAllImageHandlers();
  // An assertion becomes a test failure here instead of the toolkit's own dialog, which would wait
  // for a user.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " at " << file
                  << ":" << line;
  });
  int result = 1;
  {
    // The toolkit asks the most recently registered hook first, so a test's own wxTEST_DIALOG
    // expectations come before this guard, which sees only the dialogs left over.
    UnexpectedDialogGuard guard;
    // Each test replaces the main window; the toolkit must not wind down when the old one goes.
    wxTheApp->SetExitOnFrameDelete(false);
    wxTheApp->CallOnInit();
    PumpEvents();
    result = RUN_ALL_TESTS();
    if (App().frame != nullptr) App().frame->Destroy();
    App().frame = nullptr;
    // Gives the scheduled deletion of the last window an event loop to run in before the toolkit
    // is shut down.
    PumpEvents(1);
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
