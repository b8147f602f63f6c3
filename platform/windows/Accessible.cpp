// The program's dialogs as screen readers meet them. When a dialog of the program's thread is
// first activated (a CBT hook), the dialog and each of its child windows are subclassed: their
// WM_GETOBJECT for the client object (OBJID_CLIENT) is answered with the window's
// CAccessibleObject (LresultFromObject), made on the first ask and disconnected when the window
// goes (WM_NCDESTROY): the program lets go of it then, and a reader that kept a reference is
// told RPC_E_DISCONNECTED until it lets go too. Every other WM_GETOBJECT (the window object, the caret, UI Automation's
// own question) goes on to the window's procedure, so the system answers it; UI Automation
// clients reach these objects through the system's MSAA proxy.
//
// Events: the system tells readers of the focus moving (EVENT_OBJECT_FOCUS, from SetFocus),
// of a window shown, hidden, enabled and renamed. What only the model knows is told here: a
// button's default state changing (BM_SETSTYLE), and an icon button's name changing with the
// text of the label that names it.
//
// OLE32, OLEAUT32 and OLEACC are loaded at run time by their full path in the system's folder
// (as COMCTL32 is, see WinMain.cpp), not imported: OLEACC is not a Known DLL, and as an import
// it would be looked for in the program's folder first. If any of them, COM or the hook cannot
// be had, nothing is kept and the dialogs are the system's alone.
#include "windows/Accessible.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "access/Accessible.h"

// The accessibility interfaces' identifiers are defined here (oleacc.h declares them), so that
// no import library is linked for them.
#include <initguid.h>
#include <oleacc.h>

#include "windows/AccessibleObject.h"

namespace a11y {

namespace {

constexpr char kDialogClass[] = "#32770";
// The registered message that a test tool outside the process sends to a subclassed window:
// wParam 0 asks for the objects alive, 1 for the references held on them.
constexpr char kCountMessage[] = "WelcomeAccessibleObjects";

using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFn = void(WINAPI*)();

// A subclassed window: the procedure it had, and its object once a reader asked.
struct Subclassed {
  HWND hwnd;
  WNDPROC previous;
  CAccessibleObject* object;
};

struct State {
  HMODULE ole32 = nullptr;
  HMODULE oleaut32 = nullptr;
  HMODULE oleacc = nullptr;
  Runtime runtime;
  HHOOK hook = nullptr;
  UINT countMessage = 0;
  std::vector<HWND> dialogs;  // the dialogs seen activated, each subclassed once
  std::vector<Subclassed> windows;
};

State& state() {
  static State s;
  return s;
}

HMODULE LoadFromSystemFolder(const char* name) {
  char path[MAX_PATH];
  UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
  size_t length = std::strlen(name);
  if (n == 0 || n + 1 + length + 1 > MAX_PATH) return nullptr;
  path[n] = '\\';
  std::memcpy(path + n + 1, name, length + 1);
  return ::LoadLibraryA(path);
}

template <class Fn>
void Entry(HMODULE module, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

void Unload() {
  State& s = state();
  if (s.oleacc != nullptr) ::FreeLibrary(s.oleacc);
  if (s.oleaut32 != nullptr) ::FreeLibrary(s.oleaut32);
  if (s.ole32 != nullptr) ::FreeLibrary(s.ole32);
  s.oleacc = s.oleaut32 = s.ole32 = nullptr;
  s.runtime = Runtime();
}

Subclassed* Find(HWND hwnd) {
  for (Subclassed& w : state().windows)
    if (w.hwnd == hwnd) return &w;
  return nullptr;
}

// The window goes: its object is cut off from its readers and released, its procedure given back.
LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Forget(HWND hwnd) {
  std::vector<Subclassed>& windows = state().windows;
  auto it = std::find_if(windows.begin(), windows.end(), [hwnd](const Subclassed& w) { return w.hwnd == hwnd; });
  if (it == windows.end()) return;
  Subclassed gone = *it;
  windows.erase(it);
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &Procedure)
    ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gone.previous));
  if (gone.object != nullptr) {
    gone.object->Disconnect();
    gone.object->Release();
  }
  auto& dialogs = state().dialogs;
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), hwnd), dialogs.end());
}

bool IsDefault(HWND hwnd) {
  return (static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The button that `label` names (null when it names none now).
HWND NamedBy(HWND label) {
  HWND top = ::GetParent(label);
  if (top == nullptr) return nullptr;
  for (const Node& node : DescribeChildren(top))
    if (node.hwnd == label) return node.labelFor;
  return nullptr;
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclassed* w = Find(hwnd);
  if (w == nullptr) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  WNDPROC previous = w->previous;
  State& s = state();
  try {
    if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
      if (CAccessibleObject* object = ObjectOfWindow(hwnd)) {
        LRESULT answer = s.runtime.lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
        if (answer > 0) return answer;  // else the system's object answers
      }
    } else if (message == s.countMessage && s.countMessage != 0) {
      return wParam == 0 ? CAccessibleObject::LiveObjects() : CAccessibleObject::HeldReferences();
    } else if (message == WM_NCDESTROY) {
      LRESULT result = ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
      Forget(hwnd);
      return result;
    } else if (message == BM_SETSTYLE) {
      bool was = IsDefault(hwnd);
      LRESULT result = ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
      if (IsDefault(hwnd) != was) ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
      return result;
    } else if (message == WM_SETTEXT) {
      LRESULT result = ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
      if (HWND button = NamedBy(hwnd)) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, button, OBJID_CLIENT, CHILDID_SELF);
      return result;
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out while reading the model: the system answers this one.
  }
  return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

void Subclass(HWND hwnd) {
  if (Find(hwnd) != nullptr) return;
  state().windows.push_back(Subclassed{hwnd, nullptr, nullptr});
  LONG_PTR previous = ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  if (previous == 0) {
    state().windows.pop_back();
    return;
  }
  Find(hwnd)->previous = reinterpret_cast<WNDPROC>(previous);
}

bool IsDialog(HWND hwnd) {
  char name[sizeof kDialogClass + 1] = "";
  ::GetClassNameA(hwnd, name, sizeof name);
  return std::strcmp(name, kDialogClass) == 0;
}

LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
  State& s = state();
  HWND hwnd = reinterpret_cast<HWND>(wParam);
  try {
    if (code == HCBT_ACTIVATE && IsDialog(hwnd) &&
        std::find(s.dialogs.begin(), s.dialogs.end(), hwnd) == s.dialogs.end()) {
      s.dialogs.push_back(hwnd);
      Subclass(hwnd);
      for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        Subclass(child);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out: this dialog, or the rest of it, keeps the system's objects.
  }
  return ::CallNextHookEx(s.hook, code, wParam, lParam);
}

}  // namespace

CAccessibleObject* ObjectOfWindow(HWND hwnd) {
  Subclassed* w = Find(hwnd);
  if (w == nullptr || w->object != nullptr) return w != nullptr ? w->object : nullptr;
  CAccessibleObject* object = CAccessibleObject::Create(hwnd, state().runtime);
  // The system's standard object is made meanwhile: the list is looked up again.
  w = Find(hwnd);
  if (w != nullptr && w->object == nullptr) {
    w->object = object;
    return object;
  }
  if (object != nullptr) {
    object->Disconnect();
    object->Release();
  }
  return w != nullptr ? w->object : nullptr;
}

void StartAccessibility() {
  State& s = state();
  if (s.hook != nullptr) return;
  s.ole32 = LoadFromSystemFolder("ole32.dll");
  s.oleaut32 = LoadFromSystemFolder("oleaut32.dll");
  s.oleacc = LoadFromSystemFolder("oleacc.dll");
  if (s.ole32 == nullptr || s.oleaut32 == nullptr || s.oleacc == nullptr) return Unload();
  CoInitializeExFn coInitializeEx = nullptr;
  CoUninitializeFn coUninitialize = nullptr;
  Entry(s.ole32, "CoInitializeEx", coInitializeEx);
  Entry(s.ole32, "CoUninitialize", coUninitialize);
  Entry(s.oleaut32, "SysAllocStringLen", s.runtime.sysAllocStringLen);
  Entry(s.oleacc, "CreateStdAccessibleObject", s.runtime.createStdAccessibleObject);
  Entry(s.oleacc, "LresultFromObject", s.runtime.lresultFromObject);
  const Runtime& r = s.runtime;
  if (coInitializeEx == nullptr || coUninitialize == nullptr || r.sysAllocStringLen == nullptr ||
      r.createStdAccessibleObject == nullptr || r.lresultFromObject == nullptr)
    return Unload();
  // The program's thread is a single-threaded apartment: readers' calls from other processes
  // arrive through its message loop, on the thread that owns the windows.
  if (FAILED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Unload();
  s.countMessage = ::RegisterWindowMessageA(kCountMessage);
  s.hook = ::SetWindowsHookExA(WH_CBT, &Watch, nullptr, ::GetCurrentThreadId());
  if (s.hook == nullptr) {
    coUninitialize();
    Unload();
  }
}

}  // namespace a11y
