#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/BoardArt.h"
#include "win32/Win32PaintMenuItem.h"

namespace {

// A host window that notes the measure requests its own procedure gets, and a pop-up
// menu of the host's that begins with command 29.
class Win32PaintMenuItemTest : public testing::Test {
 protected:
  static LRESULT CALLBACK OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_MEASUREITEM) ownMeasures.push_back(reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemID);
    return DefWindowProcW(w, m, wp, lp);
  }
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MenuOwner";
    RegisterClassW(&wc);
  }
  void SetUp() override {
    ownMeasures.clear();
    owner = CreateWindowExW(0, L"MenuOwner", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 29, L"Информация");
    AppendMenuW(menu, MF_STRING, 30, L"Игнорировать");
  }
  void TearDown() override {
    item.reset();
    DestroyMenu(menu);
    if (IsWindow(owner)) DestroyWindow(owner);
  }
  // The menu's items: command (0 for a separator) and whether owner-drawn.
  std::string Items(HMENU m) {
    std::string text;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID;
      GetMenuItemInfoW(m, UINT(i), TRUE, &info);
      if (i) text += ' ';
      text += info.fType & MFT_SEPARATOR ? std::string("-") : std::to_string(info.wID);
      if (info.fType & MFT_OWNERDRAW) text += "*";
    }
    return text;
  }
  MEASUREITEMSTRUCT Measure(UINT id) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = id;
    SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    return m;
  }

  static inline std::vector<UINT> ownMeasures;
  HWND owner = nullptr;
  HMENU menu = nullptr;
  std::unique_ptr<Win32PaintMenuItem> item = std::make_unique<Win32PaintMenuItem>();
};

TEST_F(Win32PaintMenuItemTest, GoesInBeforeTheHostsFirstItemWithASeparatorAndLeavesEveryMenuWithTheObject) {
  HMENU other = CreatePopupMenu();
  AppendMenuW(other, MF_STRING, 29, L"x");
  EXPECT_FALSE(item->Carries(menu));
  item->Insert(menu);
  item->Insert(other);
  EXPECT_EQ(Items(menu), "6284* - 29 30");
  EXPECT_TRUE(item->Carries(menu));
  // A menu that begins with another 6284 is not ours.
  HMENU foreign = CreatePopupMenu();
  AppendMenuW(foreign, MF_OWNERDRAW, 6284, nullptr);
  EXPECT_FALSE(item->Carries(foreign));

  item->SetEnabled(menu, false);
  EXPECT_TRUE(GetMenuState(menu, 6284, MF_BYCOMMAND) & MF_GRAYED);
  item->SetEnabled(menu, true);
  EXPECT_FALSE(GetMenuState(menu, 6284, MF_BYCOMMAND) & MF_GRAYED);

  // The host destroyed one menu; the other gets its items back as they were.
  DestroyMenu(other);
  item.reset();
  EXPECT_EQ(Items(menu), "29 30");
  EXPECT_EQ(Items(foreign), "6284*");
  DestroyMenu(foreign);
}

TEST_F(Win32PaintMenuItemTest, TheOwnerAnswersTheItemsMeasureWhileTheMenuIsOpen) {
  item->Insert(menu);
  item->Opened(owner, menu);
  const MEASUREITEMSTRUCT measured = Measure(6284);
  // The caption in the menu font: wider than the icon's room, one and a half lines high.
  EXPECT_GT(measured.itemWidth, 31u + 25u);
  EXPECT_GE(measured.itemHeight, 16u);
  Measure(30);  // not ours: the host's own procedure answers it
  EXPECT_EQ(ownMeasures, std::vector<UINT>{30});

  EXPECT_FALSE(item->Closed(CreatePopupMenu()));  // another menu closing changes nothing
  Measure(6284);
  EXPECT_EQ(ownMeasures, std::vector<UINT>{30});
  EXPECT_TRUE(item->Closed(menu));
  EXPECT_FALSE(item->Closed(menu));
  EXPECT_EQ(Measure(6284).itemHeight, 0u);  // the subclass is gone
  EXPECT_EQ(ownMeasures, (std::vector<UINT>{30, 6284}));
}

TEST_F(Win32PaintMenuItemTest, AnOwnerDestroyedWhileTheMenuIsOpenTakesTheSubclassWithIt) {
  item->Insert(menu);
  item->Opened(owner, menu);
  DestroyWindow(owner);
  EXPECT_TRUE(item->Closed(menu));
  item.reset();
  EXPECT_EQ(Items(menu), "29 30");
}

TEST_F(Win32PaintMenuItemTest, DrawsTheIconAndTheCaptionInTheStatesColours) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  struct Case {
    UINT state;
    int background, text;
  } cases[] = {
      {0, COLOR_MENU, COLOR_MENUTEXT},
      {ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
      {ODS_GRAYED, COLOR_MENU, COLOR_GRAYTEXT},
  };
  for (const Case& c : cases) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = 6284;
    d.itemState = c.state;
    d.hDC = dc;
    d.rcItem = {0, 0, 160, 20};
    item->Draw(d);
    // The icon 3 pixels in, centred: its opaque pixels as they are, its clear ones
    // background. The right end is background; the caption starts 22 in.
    const art::Image icon = art::PaintIcon();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::uint32_t p = icon.Pixels[std::size_t(y) * 16 + x];
        const COLORREF shown = GetPixel(dc, 3 + x, 2 + y);
        const COLORREF expected =
            p >> 24 == 255 ? RGB(p >> 16 & 255, p >> 8 & 255, p & 255) : GetSysColor(c.background);
        if (p >> 24 == 255 || p >> 24 == 0) {
          EXPECT_EQ(shown, expected) << c.state << ": " << x << ", " << y;
        }
      }
    EXPECT_EQ(GetPixel(dc, 155, 10), GetSysColor(c.background)) << c.state;
    int text = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 160; ++x)
        if (GetPixel(dc, x, y) == GetSysColor(c.text)) {
          EXPECT_GE(x, 22) << c.state;
          ++text;
        }
    EXPECT_GT(text, 20) << c.state;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
