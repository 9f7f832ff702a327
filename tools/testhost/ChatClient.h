#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The host's windows as the plug-in finds them: a top-level "TfChatClient" with a tab
// strip and a direct child "TPanel" that holds one "TRichView" per open tab, only the
// active tab's view visible. Keys: a channel name, or "&" + user for a private tab.
class ChatClient {
 public:
  struct Tab {
    std::wstring key;
    HWND view = nullptr;
    std::vector<std::wstring> lines;
  };

  // className is "TfChatClient" for a real host; tests give another to hide it.
  bool Create(const std::wstring& className, int clientWidth, int clientHeight);
  HWND Main() const { return main_; }
  HWND Panel() const { return panel_; }
  bool Closed() const { return closed_; }

  Tab* Find(const std::wstring& key);
  Tab& Open(const std::wstring& key);  // a new tab starts hidden
  void Activate(const std::wstring& key);
  void Close(const std::wstring& key);  // activates a neighbour when it was the active one
  const std::wstring& ActiveKey() const { return active_; }
  void AddLine(const std::wstring& key, const std::wstring& line);
  void Resize(int clientWidth, int clientHeight);
  void SetOwnName(const std::wstring& name);  // shown at the right of the tab strip
  // One line per child of the panel, in the system's order: class, text (a chat view's
  // is its tab key), visible or hidden, and its rectangle in the panel (x y width height).
  std::vector<std::string> DescribePanel() const;

  std::function<void(const std::wstring& key)> onTabClicked;
  std::function<void(int command)> onCommand;
  // The user asks for a chat view's menu (a right click), at that point of the screen.
  std::function<void(POINT at)> onContextMenu;

 private:
  static LRESULT CALLBACK MainProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK StripProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK ViewProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT OnMain(HWND, UINT, WPARAM, LPARAM);
  void PaintStrip(HDC dc);
  void PaintView(HWND view, HDC dc);
  void Layout();

  HWND main_ = nullptr, strip_ = nullptr, panel_ = nullptr;
  HFONT font_ = nullptr;
  bool closed_ = false;
  std::vector<std::unique_ptr<Tab>> tabs_;
  std::vector<RECT> tabRects_;
  std::wstring active_, ownName_;
};

constexpr int kTabStripHeight = 24;
