// The about dialog over the real platform: the version resource and the modal dialog the
// show timer runs, driven from a thread timer inside its modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "DialogChecks.h"
#include "dialogs/About.h"
#include "win32/AboutDialog.h"

namespace {

TEST(AboutVersionText, ComesFromTheModulesVersionResource) {
  EXPECT_EQ(GetVersionText(), u"") << "a test program has no version resource";
  EXPECT_EQ(ModuleVersionText(GetModuleHandleW(nullptr)), u"");

  const char* binaryDir = std::getenv("PICTAVO_BINARY_DIR");
  ASSERT_NE(binaryDir, nullptr);
  const std::string path = std::string(binaryDir) + "/Pictavo.dll.plplug";
  // Loaded as a data file, the module offers its resources without its DllMain being run or its
  // imports being resolved, so the plugin does not start inside the test.
  HMODULE dll = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(dll, nullptr) << path;
  EXPECT_EQ(ModuleVersionText(dll), u"1.0.0 (Build 1)");
  FreeLibrary(dll);
}

// The font handle still belongs to the control, so it is read here and not deleted. If the control
// has no font set, the zeroed structure comes back and the comparisons of name and height fail.
LOGFONTW FontOf(HWND dialog, int id) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, id), WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// A window of the "host" that the modal dialog must disable while it runs.
class AboutDialogTest : public testing::Test {
 protected:
  AboutDialogTest() {
    host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  ~AboutDialogTest() override { DestroyWindow(host); }

  // FindWindowW searches the top-level windows of every process. The thread check drops an equally
  // titled dialog of another program or of a test running beside this one.
  static HWND FindDialog() {
    HWND dialog = FindWindowW(L"#32770", L"About Pictavo");
    return dialog && GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId() ? dialog : nullptr;
  }

  // Asks for the dialog as the host does, then runs the thread's message loop until the
  // dialog has come (act gets it once it is visible and must close it) and gone.
  void Run(std::function<void(HWND)> act) {
    // The state is static and outlives a run, so each run has to reset it. An act that is still
    // set means that the dialog has not been seen yet.
    State() = {std::move(act), 0, false};
    // A timer without a window calls Tick from whichever loop dispatches this thread's messages,
    // and so from the dialog's modal loop too.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &Tick);
    Win32AboutDialogView().ShowAbout();
    // No message has been dispatched so far. Had ShowAbout run the dialog itself, Tick would
    // already have taken act from inside its modal loop.
    EXPECT_TRUE(State().act) << "the call returns before the dialog shows";
    EXPECT_EQ(FindDialog(), nullptr);
    const DWORD start = GetTickCount();
    // Subtracting tick counts gives the right span even when the counter wraps to 0. This limit
    // covers a dialog that never comes; while one is open, control stays in its modal loop and the
    // limit in Tick applies.
    while ((State().act || FindDialog()) && GetTickCount() - start < 5000) {
      MSG msg;
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The wait ends after 50 ms even without a message, so the conditions of the loop are
        // looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        continue;
      }
      TranslateMessage(&msg);
      // When this dispatches the timer that shows the dialog, it returns only after the dialog has
      // been closed.
      DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
    EXPECT_FALSE(State().act) << "the dialog never appeared";
    EXPECT_FALSE(State().forced) << "the dialog did not close";
    EXPECT_EQ(FindDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(host)) << "the host's windows are enabled again";
  }

  struct RunState {
    std::function<void(HWND)> act;
    DWORD actedAt;
    bool forced;
  };
  // A timer callback has no parameter for data of the caller, so Run and Tick share this static.
  static RunState& State() {
    static RunState state;
    return state;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // An exception must not pass through the system code that calls this function.
    try {
      HWND dialog = FindDialog();
      if (!dialog || !IsWindowVisible(dialog)) return;
      RunState& state = State();
      if (state.act) {
        // Taken out and cleared before the call, because act may let messages run and so bring
        // Tick in again. That nested call must not start act a second time, and it needs actedAt
        // to be set already.
        auto act = std::move(state.act);
        state.act = nullptr;
        state.actedAt = GetTickCount();
        act(dialog);
      } else if (GetTickCount() - state.actedAt > 3000) {
        // The dialog is still open more than 3 seconds after act. Closing it here lets Run return
        // and report the failure instead of hanging.
        state.forced = true;
        EndDialog(dialog, IDCANCEL);
      }
    } catch (...) {
    }
  }

  HWND host = nullptr;
};

TEST_F(AboutDialogTest, ShowsItselfModallyAsDesignedAndClosesWithItsButton) {
  Run([this](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(host)) << "modal: the host's windows are disabled";
    ExpectCentredClient(dialog, 467, 267);
    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) << "no caption icon";
    // The system disables just the owner of a modal dialog. With no owner, the host window has to
    // be disabled by the dialog's own code.
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);

    const struct {
      int id;
      RECT bounds;  // right 0: the width follows the text
      const wchar_t* text;
      const wchar_t* font;
      // A negative height is the em height in pixels: at 96 dpi, 12 points are 16 pixels and 8
      // points round to 11.
      LONG fontHeight;
    } controls[] = {
        {AboutDialogIds::Image1, {0, 0, 158, 267}, L"", nullptr, 0},
        {AboutDialogIds::Panel1, {160, 0, 466, 235}, L"", nullptr, 0},
        {AboutDialogIds::sLabelFX2, {163, 5, 463, 0}, L"Parlino Pictavo Plugin", L"Arial", -16},
        {AboutDialogIds::sLabelFX1, {163, 0, 463, 0}, L"version: ", L"Arial", -11},
        {AboutDialogIds::sWebLabel1, {288, 64, 0, 0}, L"https://pictavo.example", L"Tahoma", -11},
        {AboutDialogIds::bClose, {380, 238, 465, 263}, L"Закрыть", L"Tahoma", -11},
    };
    for (const auto& c : controls) {
      SCOPED_TRACE(c.id);
      const RECT r = ClientBounds(dialog, c.id);
      EXPECT_EQ(r.left, c.bounds.left);
      // A 0 in top, right or bottom means that the edge is not compared, while left is compared
      // for each control. The version line has top 0 here because its place depends on the title's
      // height and is checked after the loop.
      if (c.bounds.top) {
        EXPECT_EQ(r.top, c.bounds.top);
      }
      if (c.bounds.right) {
        EXPECT_EQ(r.right, c.bounds.right);
      }
      if (c.bounds.bottom) {
        EXPECT_EQ(r.bottom, c.bounds.bottom);
      }
      EXPECT_EQ(Text(GetDlgItem(dialog, c.id)), c.text);
      if (!c.font) continue;
      const LOGFONTW font = FontOf(dialog, c.id);
      EXPECT_STREQ(font.lfFaceName, c.font);
      EXPECT_EQ(font.lfHeight, c.fontHeight);
    }
    const RECT title = ClientBounds(dialog, AboutDialogIds::sLabelFX2);
    const RECT version = ClientBounds(dialog, AboutDialogIds::sLabelFX1);
    EXPECT_GT(title.bottom, title.top + 10);
    EXPECT_EQ(version.top, title.bottom) << "the version line stands directly under the title";
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, AboutDialogIds::sLabelFX2), GWL_STYLE) & SS_CENTER);
    EXPECT_EQ(Text(GetDlgItem(dialog, AboutDialogIds::sLabelFX3)).substr(0, 2), L"© ");
    EXPECT_NE(SendMessageW(GetDlgItem(dialog, AboutDialogIds::Image1), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

    // The click comes last because it closes the dialog, and with it the controls that the checks
    // above read.
    SendMessageW(GetDlgItem(dialog, AboutDialogIds::bClose), BM_CLICK, 0, 0);
  });
}

TEST_F(AboutDialogTest, TheCloseIconClosesItToo) {
  // The message is posted, so act returns to Tick first and the dialog's own loop then handles the
  // closing.
  Run([](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
}

// The second run needs a dialog created anew: Run checks after each that no dialog is left and
// that the host window is enabled.
TEST_F(AboutDialogTest, EveryCallShowsADialogOfItsOwn) {
  Run([](HWND dialog) { SendMessageW(GetDlgItem(dialog, AboutDialogIds::bClose), BM_CLICK, 0, 0); });
  Run([](HWND dialog) { SendMessageW(GetDlgItem(dialog, AboutDialogIds::bClose), BM_CLICK, 0, 0); });
}

}  // namespace
