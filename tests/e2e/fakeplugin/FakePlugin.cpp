// A tiny plug-in for testing the host stand-in itself: it reports every call it gets back
// to the host as an error report (request 100), so scripts can check what the host sent.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using HostProcessFn = int32_t(__stdcall*)(int32_t, int32_t, void*, int32_t);
using HostGetDataFn = int32_t(__stdcall*)(int32_t, int32_t, void*, int32_t, int32_t, int32_t);

// PluginStart fills in the id and both function pointers. Report, Request and Query call through
// them, so none of these may run earlier.
int32_t pluginId = 0;
HostProcessFn hostProcess = nullptr;
HostGetDataFn hostGetData = nullptr;
HHOOK callHook = nullptr, messageHook = nullptr;
HINSTANCE module = nullptr;
// CallHook inserts the menu item under this id and MessageHook watches for it. The report texts
// there spell the number out, so change them together.
constexpr UINT kItem = 6284;

// Writes the low byte first: 100 becomes 64 00 00 00. The unsigned cast keeps the sign bit of
// negative values out of the shift.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// The length counts characters, not bytes, and no terminator follows: "stop" takes 4 + 8 = 12
// bytes.
void PutString(std::vector<uint8_t>& b, const std::wstring& s) {
  PutInt(b, int32_t(s.size()));
  for (wchar_t c : s) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
  }
}

// The host's function takes a writable pointer, so it gets a copy and the caller's bytes stay as
// built.
void Request(int32_t code, const std::vector<uint8_t>& b) {
  std::vector<uint8_t> copy(b);
  hostProcess(pluginId, code, copy.data(), int32_t(copy.size()));
}

void Report(const std::wstring& text) {
  std::vector<uint8_t> b;
  PutInt(b, 2);
  PutInt(b, 0);
  PutInt(b, 0);
  PutString(b, text);
  Request(100, b);
}

std::wstring Hex(const void* data, int32_t size) {
  std::wstring out;
  for (int32_t i = 0; i < size; ++i) {
    wchar_t d[3];
    swprintf(d, 3, L"%02X", static_cast<const uint8_t*>(data)[i]);
    out += d;
  }
  return out;
}

// Asks twice: a null buffer yields the size, then a buffer of that size is filled. An answer too
// short for the length field gives an empty string.
std::wstring Query(int32_t code) {
  int32_t size = hostGetData(pluginId, code, nullptr, 0, 0, 0);
  if (size < 4) return L"";
  std::vector<uint8_t> b(static_cast<size_t>(size));
  hostGetData(pluginId, code, b.data(), size, 0, 0);
  int32_t n = int32_t(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
  std::wstring s;
  // The second condition stops at the buffer's end whatever length the host claims: with size 10
  // and n 5, only three characters are read.
  for (int32_t i = 0; i < n && 4 + 2 * i + 1 < size; ++i) s += wchar_t(b[4 + 2 * i] | b[5 + 2 * i] << 8);
  return s;
}

LRESULT CALLBACK CallHook(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_INITMENUPOPUP) {
    auto menu = reinterpret_cast<HMENU>(m->wParam);
    // Once inserted, the new item is first instead of 29, so reopening the same menu doesn't add
    // it again.
    if (GetMenuItemID(menu, 0) == 29) InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, kItem, L"Fake item");
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// A message can pass this hook several times, as peeking without removing it also counts. The
// report tells a look from the actual removal.
LRESULT CALLBACK MessageHook(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<MSG*>(lp);
  if (code == HC_ACTION && m->message == WM_COMMAND && LOWORD(m->wParam) == kItem)
    Report(wp == PM_NOREMOVE ? L"command 6284 looked at" : L"command 6284 taken");
  return CallNextHookEx(nullptr, code, wp, lp);
}

BOOL CALLBACK FindHost(HWND w, LPARAM found) {
  wchar_t name[32];
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == GetCurrentProcessId() && GetClassNameW(w, name, 32) && wcscmp(name, L"TfChatClient") == 0) {
    *reinterpret_cast<HWND*>(found) = w;
    // FALSE ends the enumeration at the first match; the handle goes back through the pointer
    // passed in found.
    return FALSE;
  }
  return TRUE;
}

INT_PTR CALLBACK OptionsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextW(dlg, 101, L"initial");
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    wchar_t text[64] = {};
    GetDlgItemTextW(dlg, 101, text, 64);
    Report((LOWORD(wp) == IDOK ? L"options ok " : L"options cancel ") + std::wstring(text));
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

// An in-memory dialog template: an edit (id 101), OK and Cancel.
std::vector<WORD> OptionsTemplate() {
  std::vector<WORD> t;
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&](const wchar_t* s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  auto item = [&](DWORD style, short x, short y, short w, short h, WORD id, WORD cls, const wchar_t* caption) {
    // t holds 16-bit words, so an odd count means the next item would start off a DWORD boundary.
    if (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    // 0xFFFF says that a predefined class number follows instead of a name: 0x0081 is an edit,
    // 0x0080 a button. The zero pushed last means no creation data.
    t.insert(t.end(), {WORD(x), WORD(y), WORD(w), WORD(h), id, 0xFFFF, cls});
    text(caption);
    t.push_back(0);
  };
  dword(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  dword(0);
  // The leading 3 is the number of items and must match the item calls below; position and size
  // follow. The next two zeros stand for no menu and the default window class.
  t.insert(t.end(), {3, 10, 10, 160, 60});
  t.push_back(0);
  t.push_back(0);
  text(L"Fake Options");
  // The point size and font name are read only because DS_SETFONT is set above.
  t.push_back(8);
  text(L"MS Shell Dlg");
  item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 150, 12, 101, 0x0081, L"");
  item(BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 35, 50, 14, IDOK, 0x0080, L"OK");
  item(BS_PUSHBUTTON | WS_TABSTOP, 90, 35, 50, 14, IDCANCEL, 0x0080, L"Cancel");
  return t;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) module = instance;
  return TRUE;
}

__declspec(dllexport) int32_t __stdcall PluginStart(int32_t id, void* process, void* getData) {
  pluginId = id;
  hostProcess = reinterpret_cast<HostProcessFn>(process);
  hostGetData = reinterpret_cast<HostGetDataFn>(getData);
  std::wstring name = Query(12), tab = Query(14), folder = Query(2010);
  Report(L"start name=" + name + L" tab=" + tab + L" folder=" + folder);
  HWND host = nullptr;
  EnumWindows(FindHost, reinterpret_cast<LPARAM>(&host));
  if (!host) {
    MessageBoxW(nullptr, L"no host window", L"Fake", MB_OK);
    return 0;
  }
  // Both hooks cover only the calling thread, so they see the host window's messages only if the
  // host calls PluginStart on that window's thread.
  callHook = SetWindowsHookExW(WH_CALLWNDPROC, CallHook, module, GetCurrentThreadId());
  messageHook = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, module, GetCurrentThreadId());
  return 1;
}

__declspec(dllexport) void __stdcall PluginStop() {
  // The hooks point into this module, so they must go before it is unloaded. Clearing the handles
  // makes a repeated stop skip this step.
  if (callHook) UnhookWindowsHookEx(callHook);
  if (messageHook) UnhookWindowsHookEx(messageHook);
  callHook = messageHook = nullptr;
  Report(L"stop");
}

// Reports each event as its code and bytes; joining a channel posts "hello" into it.
__declspec(dllexport) void __stdcall PluginProcess(int32_t event, void* buffer, int32_t size) {
  Report(L"event " + std::to_wstring(event) + L" " + Hex(buffer, size));
  if (event == 30 && size >= 4) {
    // The reply begins with the event's own bytes, followed by 0 and the text. A 4-byte event thus
    // gives 4 + 4 + 4 + 10 = 22 bytes.
    std::vector<uint8_t> b(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    PutInt(b, 0);
    PutString(b, L"hello");
    Request(50, b);
  }
}

__declspec(dllexport) int32_t __stdcall PluginGetData(int32_t code, int32_t, int32_t, void* buffer, int32_t size) {
  if (code != 2800) return 0;
  // The size 4 is returned even when the buffer is too small to fill, so a caller can ask for the
  // size first, as Query does.
  if (size >= 4) *static_cast<int32_t*>(buffer) = 2;
  return 4;
}

__declspec(dllexport) void __stdcall PluginShowOptions() {
  std::vector<WORD> t = OptionsTemplate();
  // The call returns only after the dialog closes, so the local template lives long enough.
  DialogBoxIndirectParamW(module, reinterpret_cast<DLGTEMPLATE*>(t.data()), nullptr, OptionsProc, 0);
}

__declspec(dllexport) void __stdcall PluginShowAbout() {
  int answer = MessageBoxW(nullptr, L"Fake about", L"About", MB_YESNO);
  // Reports the button as its Windows number: 6 for Yes, 7 for No.
  Report(L"about " + std::to_wstring(answer));
}
}
