// The accessibility annotations of the program's dialogs (Dynamic Annotation). When a dialog of
// the program's thread is first activated, the dialog and each of its child windows are given
// a server for their name, description and role (IAccPropServices::SetHwndPropServer). The
// server answers from a11y::DescribeTop and a11y::DescribeChild when a reader asks, so
// what a reader hears is what the windows show at that moment: an icon button, which has no
// text of its own, is named by its title label and described by the text beside it, the link
// is a link, and what the model does not present (a hidden button, a picture) keeps the
// system's own answer.
//
// OLE32, OLEAUT32 and OLEACC are loaded at run time by their full path in the system's folder
// (as COMCTL32 is, see WinMain.cpp), not imported: OLEACC is not a Known DLL, and as an import
// it would be looked for in the program's folder first. If any of them, COM, the annotation
// service or the hook cannot be had, nothing is kept and the dialogs are the system's alone;
// an annotation the service refuses leaves that window with the system's own answers.
#include "windows/Accessible.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "access/Accessible.h"

// The annotation interfaces' identifiers are defined here (oleacc.h declares them), so that no
// import library is linked for them.
#include <initguid.h>
#include <oleacc.h>

namespace a11y {

namespace {

constexpr char kDialogClass[] = "#32770";

// The properties that the server answers.
const MSAAPROPID kProperties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
constexpr int kPropertyCount = sizeof kProperties / sizeof kProperties[0];

using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFn = void(WINAPI*)();
using CoCreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);

// A dialog that carries annotations, and the windows that were annotated with it.
struct Annotated {
  HWND top;
  std::vector<HWND> windows;
};

struct State {
  HMODULE ole32 = nullptr;
  HMODULE oleaut32 = nullptr;
  HMODULE oleacc = nullptr;
  CoUninitializeFn coUninitialize = nullptr;
  SysAllocStringLenFn sysAllocStringLen = nullptr;
  IAccPropServices* services = nullptr;
  HHOOK hook = nullptr;
  std::vector<Annotated> dialogs;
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
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

void Unload() {
  State& s = state();
  if (s.oleacc != nullptr) ::FreeLibrary(s.oleacc);
  if (s.oleaut32 != nullptr) ::FreeLibrary(s.oleaut32);
  if (s.ole32 != nullptr) ::FreeLibrary(s.ole32);
  s.oleacc = s.oleaut32 = s.ole32 = nullptr;
}

// The model's node of an annotated window: the dialog itself, or one of its controls (an
// empty node when the model does not present the window now).
Node Describe(HWND hwnd) {
  HWND top = ::GetAncestor(hwnd, GA_ROOT);
  if (top == hwnd) return DescribeTop(top);
  if (top == nullptr || ::GetParent(hwnd) != top) return Node();
  return DescribeChild(top, hwnd);
}

// The model's text (the program's code page) as a BSTR, or null when it is empty.
BSTR ToBstr(const std::string& text) {
  if (text.empty()) return nullptr;
  int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<size_t>(length));
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return state().sysAllocStringLen(wide.data(), static_cast<UINT>(length));
}

}  // namespace

bool AnnotationOf(HWND hwnd, const GUID& property, VARIANT* value) {
  value->vt = VT_EMPTY;
  if (state().sysAllocStringLen == nullptr || !::IsWindow(hwnd)) return false;
  Node node = Describe(hwnd);
  if (node.hwnd == nullptr) return false;
  if (IsEqualGUID(property, PROPID_ACC_ROLE)) {
    value->vt = VT_I4;
    value->lVal = RowOf(node.role).msaa;
    return true;
  }
  const std::string* text = nullptr;
  if (IsEqualGUID(property, PROPID_ACC_NAME)) text = &node.name;
  if (IsEqualGUID(property, PROPID_ACC_DESCRIPTION)) text = &node.description;
  if (text == nullptr || text->empty()) return false;
  BSTR answer = ToBstr(*text);
  if (answer == nullptr) throw std::bad_alloc();
  value->vt = VT_BSTR;
  value->bstrVal = answer;
  return true;
}

namespace {

// Answers the annotated properties from the model when a reader asks; a property the model has
// no value for is left to the system (*hasProperty FALSE).
class Server final : public IAccPropServer {
 public:
  HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, IID_IAccPropServer)) {
      *object = static_cast<IAccPropServer*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // One server for the life of the program: the count is kept for COM, never acted on.
  ULONG WINAPI AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG WINAPI Release() override { return static_cast<ULONG>(::InterlockedDecrement(&references_)); }

  HRESULT WINAPI GetPropValue(const BYTE* identity, DWORD identityLength, MSAAPROPID property, VARIANT* value,
                              WINBOOL* hasProperty) override {
    if (value == nullptr || hasProperty == nullptr) return E_POINTER;
    value->vt = VT_EMPTY;
    *hasProperty = FALSE;
    IAccPropServices* services = state().services;
    HWND hwnd = nullptr;
    DWORD object = 0, child = 0;
    if (services == nullptr ||
        FAILED(services->DecomposeHwndIdentityString(identity, identityLength, &hwnd, &object, &child)))
      return S_OK;
    if (static_cast<LONG>(object) != OBJID_CLIENT || child != CHILDID_SELF) return S_OK;
    try {
      *hasProperty = AnnotationOf(hwnd, property, value) ? TRUE : FALSE;
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  LONG references_ = 1;
};

Server& server() {
  static Server s;
  return s;
}

bool IsDialog(HWND hwnd) {
  char name[sizeof kDialogClass + 1] = "";
  ::GetClassNameA(hwnd, name, sizeof name);
  return std::strcmp(name, kDialogClass) == 0;
}

// The dialog and its child windows get the server, each for itself (ANNO_THIS). Which of them
// the model presents, and what it says, is decided when a reader asks.
void Annotate(HWND top) {
  State& s = state();
  Annotated dialog{top, {top}};
  for (HWND child = ::GetWindow(top, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    dialog.windows.push_back(child);
  std::vector<HWND> done;
  for (HWND hwnd : dialog.windows) {
    HRESULT result = s.services->SetHwndPropServer(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kProperties,
                                                   kPropertyCount, &server(), ANNO_THIS);
    if (SUCCEEDED(result)) done.push_back(hwnd);
  }
  dialog.windows.swap(done);
  s.dialogs.push_back(dialog);  // also when none took: the dialog is not tried again
}

void Clear(HWND hwnd) {
  state().services->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kProperties, kPropertyCount);
}

// A window of the thread is being destroyed: its annotations go with it (they are the
// window's properties, which the system does not free).
void Forget(HWND hwnd) {
  std::vector<Annotated>& dialogs = state().dialogs;
  for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
    if (it->top == hwnd) {
      for (HWND window : it->windows)
        if (::IsWindow(window)) Clear(window);
      dialogs.erase(it);
      return;
    }
    auto child = std::find(it->windows.begin(), it->windows.end(), hwnd);
    if (child != it->windows.end()) {
      Clear(hwnd);
      it->windows.erase(child);
      return;
    }
  }
}

LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
  State& s = state();
  HWND hwnd = reinterpret_cast<HWND>(wParam);
  try {
    if (code == HCBT_ACTIVATE && IsDialog(hwnd)) {
      bool known = std::any_of(s.dialogs.begin(), s.dialogs.end(), [hwnd](const Annotated& d) { return d.top == hwnd; });
      if (!known) Annotate(hwnd);
    } else if (code == HCBT_DESTROYWND && !s.dialogs.empty()) {
      Forget(hwnd);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out: this dialog goes without annotations.
  }
  return ::CallNextHookEx(s.hook, code, wParam, lParam);
}

}  // namespace

void StartAnnotations() {
  State& s = state();
  if (s.hook != nullptr) return;
  s.ole32 = LoadFromSystemFolder("ole32.dll");
  s.oleaut32 = LoadFromSystemFolder("oleaut32.dll");
  s.oleacc = LoadFromSystemFolder("oleacc.dll");
  if (s.ole32 == nullptr || s.oleaut32 == nullptr || s.oleacc == nullptr) return Unload();
  auto coInitializeEx = Entry<CoInitializeExFn>(s.ole32, "CoInitializeEx");
  auto coCreateInstance = Entry<CoCreateInstanceFn>(s.ole32, "CoCreateInstance");
  s.coUninitialize = Entry<CoUninitializeFn>(s.ole32, "CoUninitialize");
  s.sysAllocStringLen = Entry<SysAllocStringLenFn>(s.oleaut32, "SysAllocStringLen");
  if (coInitializeEx == nullptr || coCreateInstance == nullptr || s.coUninitialize == nullptr ||
      s.sysAllocStringLen == nullptr)
    return Unload();
  // The program's thread is a single-threaded apartment: the readers' calls to the server
  // arrive through its message loop, on the thread that owns the windows.
  if (FAILED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Unload();
  void* services = nullptr;
  if (FAILED(coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &services)) ||
      services == nullptr) {
    s.coUninitialize();
    return Unload();
  }
  s.services = static_cast<IAccPropServices*>(services);
  s.hook = ::SetWindowsHookExA(WH_CBT, &Watch, nullptr, ::GetCurrentThreadId());
  if (s.hook == nullptr) {
    s.services->Release();
    s.services = nullptr;
    s.coUninitialize();
    Unload();
  }
}

}  // namespace a11y
