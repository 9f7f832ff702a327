// The settings file's Win32 pieces on a real folder and the real options dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogChecks.h"
#include "dialogs/Options.h"
#include "engine/Exception.h"
#include "support/FakeSettingsPlatform.h"
#include "win32/Win32Settings.h"

namespace {

// wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs whole.
std::u16string U16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

class Win32FileStoreTest : public testing::Test {
 protected:
  // The process id in the name keeps test programs that run at the same time out of each other's
  // folder.
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"pictavo-settings-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  // DeleteFileW fails on a folder, and RemoveDirectoryW then takes it. This goes one level deep,
  // so a folder that a test makes in here must be empty by now.
  void TearDown() override {
    for (const std::wstring& name : Entries()) {
      const std::wstring path = folder + L"\\" + name;
      if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
  }
  // Lists all files and folders, not just the settings file, so a temporary file left by a write
  // shows up in the tests. If the search fails, the list is empty.
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }
  std::u16string Path() const { return SettingsPathFor(U16(folder)); }

  std::wstring folder;
  platform::FileStore& store = Win32FileStore();
};

TEST_F(Win32FileStoreTest, WritesAndReplacesWithoutLeavingTemporaryFiles) {
  // A missing file reads as nullopt, also when its folder is missing. An existing empty file reads
  // as an empty string, as the check further down shows.
  EXPECT_EQ(store.ReadAll(Path()), std::nullopt);
  EXPECT_EQ(store.ReadAll(U16(folder) + u"\\missing\\Pictavo.ini"), std::nullopt);
  // The explicit length of 7 keeps the zero byte and what follows it. From the bare literal the
  // string would end after "one".
  store.WriteAllAtomic(Path(), std::string("one\0two", 7));
  EXPECT_EQ(store.ReadAll(Path()), std::string("one\0two", 7));
  store.WriteAllAtomic(Path(), "");
  EXPECT_EQ(store.ReadAll(Path()), "");
  store.WriteAllAtomic(Path(), "three");
  EXPECT_EQ(store.ReadAll(Path()), "three");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Pictavo.ini"});
}

TEST_F(Win32FileStoreTest, FailedWritesKeepTheOldFileAndReport) {
  store.WriteAllAtomic(Path(), "old");
  const std::wstring blocked = folder + L"\\blocked";
  CreateDirectoryW(blocked.c_str(), nullptr);
  // Caught by hand instead of with EXPECT_THROW, because the message has to be looked at as well.
  try {
    store.WriteAllAtomic(U16(blocked), "new");
    ADD_FAILURE() << "replacing a folder succeeded";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(U16(blocked)), std::u16string::npos) << "the message names the file";
  }
  // The target's folder does not exist, and the write must report that instead of creating it.
  EXPECT_THROW(store.WriteAllAtomic(U16(folder) + u"\\missing\\Pictavo.ini", "new"), Exception);
  EXPECT_EQ(store.ReadAll(Path()), "old");
  EXPECT_EQ(Entries().size(), 2u) << "Pictavo.ini and the folder, no temporary file";
}

TEST_F(Win32FileStoreTest, AReadOnlyFileIsNotReplaced) {
  store.WriteAllAtomic(Path(), "old");
  const std::u16string settings = Path();
  const std::wstring path(settings.begin(), settings.end());
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(store.WriteAllAtomic(Path(), "new"), Exception);
  EXPECT_EQ(store.ReadAll(Path()), "old");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Pictavo.ini"}) << "no temporary file is left";
  // TearDown deletes with DeleteFileW, which fails on a read-only file, so the attribute has to go
  // first.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FileStoreTest, SettingsSurviveARoundTripOnDisk) {
  Latin1CodePage ansi;
  {
    // The inner block ends the first object before the file is read again, so the values below can
    // come only from the disk.
    SettingsFile settings(Path(), store, ansi);
    settings.WriteString(u"GeneralSettings", u"PaintChannel", u"#art");
    // Latin-1 has no Cyrillic letters. This section name therefore makes the file UTF-16, which
    // the check of FileEncoding below confirms.
    settings.WriteInteger(u"&Иван", u"PenSize", 12);
    settings.UpdateFile();
  }
  SettingsFile reread(Path(), store, ansi);
  EXPECT_EQ(reread.FileEncoding(), SettingsFile::Encoding::Utf16LE);
  // The section was written with a capital letter and is asked for in lower case: names match
  // without regard to case, Cyrillic ones too.
  EXPECT_EQ(reread.ReadInteger(u"&иван", u"PenSize", 0), 12);
  EXPECT_EQ(reread.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"#art");
}

// Text that the code page cannot hold gives nullopt, not a string with replacement characters, so
// a caller can choose another encoding before anything is lost.
TEST(Win32AnsiCodePage, RefusesWhatTheCodePageCannotHoldExactly) {
  platform::AnsiCodePage& ansi = Win32AnsiCodePage();
  EXPECT_EQ(ansi.ToAnsi(u"Pictavo 1=2"), "Pictavo 1=2");
  EXPECT_EQ(ansi.FromAnsi("Pictavo 1=2"), u"Pictavo 1=2");
  EXPECT_EQ(ansi.ToAnsi(u"a\xD800"), std::nullopt) << "a lone surrogate";
  // The checks above use ASCII and a lone surrogate and do not depend on the system's code page.
  // Those below name bytes of code page 1252, where é is E9 and € is 80.
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
  EXPECT_EQ(ansi.ToAnsi(u"café €"), "caf\xE9 \x80");
  EXPECT_EQ(ansi.ToAnsi(u"\u0100"), std::nullopt) << "no best-fit 'A'";
  EXPECT_EQ(ansi.ToAnsi(u"Иван"), std::nullopt);
  EXPECT_EQ(ansi.FromAnsi("caf\xE9"), u"café");
}

// The real dialog, driven as a user (or the host stand-in's script) would: a thread timer
// runs inside the dialog's modal loop.
class OptionsDialogTest : public testing::Test {
 protected:
  // The class name is shared by all standard dialogs and the search covers every process, so the
  // thread id decides whether the window is the one this test opened.
  static HWND FindDialog() {
    HWND dialog = FindWindowW(L"#32770", L"Parlino Pictavo Options");
    DWORD process = 0;
    return dialog && GetWindowThreadProcessId(dialog, &process) == GetCurrentThreadId() ? dialog : nullptr;
  }

  // Runs the dialog; `act` gets it once it is up and must close it.
  void Run(std::function<void(HWND)> act) {
    Action() = std::move(act);
    // Set before the dialog opens, because ShowOptionsDialog returns only when the dialog is
    // closed. In between, Tick is the test's one way in.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &Tick);
    ShowOptionsDialog(settings, Win32OptionsDialogView());
    KillTimer(nullptr, timer);
    EXPECT_FALSE(Action()) << "the dialog never appeared";
  }

  // Static because a timer callback gets no data of the caller. Run fills it, Tick empties it, and
  // Run takes an empty one as proof that the dialog appeared.
  static std::function<void(HWND)>& Action() {
    static std::function<void(HWND)> action;
    return action;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    try {
      HWND dialog = FindDialog();
      if (!dialog || !Action() || !IsWindowVisible(dialog)) return;
      // A moved-from std::function may still hold something, so it is cleared explicitly. This
      // happens before the call, since act may let messages run and Tick must not start it twice.
      auto act = std::move(Action());
      Action() = nullptr;
      act(dialog);
    } catch (...) {
    }
  }

  std::u16string Stored(std::u16string_view key) { return settings.ReadString(u"GeneralSettings", key, u"<none>"); }

  MemoryFileStore files;
  Latin1CodePage ansi;
  // Members are built in the order of their declaration, so settings has to stand after the store
  // and the code page it is given. Each test starts with an empty store in memory.
  SettingsFile settings{u"C:\\p\\Pictavo.ini", files, ansi};
};

TEST_F(OptionsDialogTest, LooksAsDesigned) {
  Run([](HWND dialog) {
    ExpectCentredClient(dialog, 312, 137);
    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);

    const struct {
      int id;
      RECT bounds;  // left, top, right, bottom; labels by their top-left corner
      const wchar_t* text;
    } controls[] = {
        {OptionsDialogIds::sLabel1, {8, 8, 0, 0}, L"Название канала в котором будем рисовать"},
        {OptionsDialogIds::eChannel, {8, 24, 305, 45}, L"pictavo"},
        {OptionsDialogIds::sLabel3, {8, 64, 0, 0}, L"Учетная запись бота для рисования."},
        {OptionsDialogIds::ePrompterName, {8, 80, 305, 101}, L"VozevAzu"},
        {OptionsDialogIds::bOK, {150, 107, 225, 132}, L"ОК"},
        {OptionsDialogIds::bCancel, {230, 107, 305, 132}, L"Отмена"},
    };
    for (const auto& c : controls) {
      SCOPED_TRACE(c.id);
      const RECT r = ClientBounds(dialog, c.id);
      EXPECT_EQ(r.left, c.bounds.left);
      EXPECT_EQ(r.top, c.bounds.top);
      // A right edge of 0 marks a label, of which just the top-left corner is compared.
      if (c.bounds.right) {
        EXPECT_EQ(r.right, c.bounds.right);
        EXPECT_EQ(r.bottom, c.bounds.bottom);
      }
      EXPECT_EQ(Text(GetDlgItem(dialog, c.id)), c.text);
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, c.id), WM_GETFONT, 0, 0)), sizeof font, &font);
      EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
      // A negative height is the em height in pixels: 8 points at 96 dpi, rounded to 11.
      EXPECT_EQ(font.lfHeight, -11);
    }

    // Focus starts on OK; Tab goes OK, Cancel, channel, bot name.
    HWND focus = GetFocus();
    EXPECT_EQ(GetDlgCtrlID(focus), OptionsDialogIds::bOK);
    std::vector<int> order;
    // Four steps from OK must visit the three other controls and come back to OK, which also shows
    // that no further control takes part in the Tab order.
    for (int i = 0; i < 4; ++i) {
      focus = GetNextDlgTabItem(dialog, focus, FALSE);
      order.push_back(GetDlgCtrlID(focus));
    }
    EXPECT_EQ(order, (std::vector<int>{OptionsDialogIds::bCancel, OptionsDialogIds::eChannel,
                                       OptionsDialogIds::ePrompterName, OptionsDialogIds::bOK}));
    // Posted, so that this function returns before the dialog starts to close.
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
}

// OK is the default button: Enter in an edit presses it too.
TEST_F(OptionsDialogTest, OkAndEnterStoreTheTextsTrimmed) {
  const std::function<void(HWND)> presses[] = {
      [](HWND dialog) { SendDlgItemMessageW(dialog, OptionsDialogIds::bOK, BM_CLICK, 0, 0); },
      [](HWND dialog) {
        HWND edit = GetDlgItem(dialog, OptionsDialogIds::ePrompterName);
        SetFocus(edit);
        // The key is posted, not sent: a sent message goes straight to the edit and passes by the
        // dialog's message loop, which is what turns Enter into a press of the default button.
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
      },
  };
  int round = 0;
  for (const auto& press : presses) {
    // The channel differs in each round, "#art1" and then "#art2", so the second press cannot pass
    // on what the first one stored.
    const std::wstring channel = L"  #art" + std::to_wstring(++round) + L"  ";
    Run([&](HWND dialog) {
      SendDlgItemMessageW(dialog, OptionsDialogIds::eChannel, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(channel.c_str()));
      SendDlgItemMessageW(dialog, OptionsDialogIds::ePrompterName, WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(L"\tRelay "));
      press(dialog);
    });
    // Adding round to u'0' gives its digit, which works for up to nine rounds.
    EXPECT_EQ(Stored(u"PaintChannel"), u"#art" + std::u16string(1, char16_t(u'0' + round)));
    EXPECT_EQ(Stored(u"PaintPrompterName"), u"Relay");
  }
}

TEST_F(OptionsDialogTest, CancelEscapeAndTheCloseIconStoreNothing) {
  const std::function<void(HWND)> closes[] = {
      [](HWND dialog) { SendDlgItemMessageW(dialog, OptionsDialogIds::bCancel, BM_CLICK, 0, 0); },
      [](HWND dialog) {
        HWND edit = GetDlgItem(dialog, OptionsDialogIds::eChannel);
        SetFocus(edit);
        // Posted for the same reason as Enter: the dialog's message loop has to see Escape to
        // treat it as Cancel.
        PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0010001);
      },
      [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& close : closes) {
    Run([&close](HWND dialog) {
      // The text is changed before each closing, so that a dialog which stored it would leave a
      // trace.
      SendDlgItemMessageW(dialog, OptionsDialogIds::eChannel, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"#changed"));
      close(dialog);
    });
    // Looking for the whole section covers both keys at once. Nothing has been written to this
    // store before, so even a write of unchanged values would show.
    EXPECT_FALSE(settings.SectionExists(u"GeneralSettings"));
  }
}

TEST_F(OptionsDialogTest, DisablesTheThreadsOtherWindowsWhileItRuns) {
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // Starts as true, so the check after the run fails if the function passed to Run is not called.
  bool enabledDuring = true;
  Run([&](HWND dialog) {
    enabledDuring = IsWindowEnabled(host);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(enabledDuring);
  // The window must be usable again as soon as the call has returned.
  EXPECT_TRUE(IsWindowEnabled(host));
  DestroyWindow(host);
}

}  // namespace
