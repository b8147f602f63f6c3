// Window classes: registration, look-up by name or atom, class information.
#include <strings.h>

#include <algorithm>

#include "user/Controls.h"
#include "user/Internal.h"


namespace user {

namespace {

constexpr int kMaxExtraBytes = 40000;

// "#32770" names the class of atom 32770, as the documented integer class names do.
ATOM AtomFromName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  if (name[0] != '#' || name[1] == '\0') return 0;
  unsigned long v = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    v = v * 10 + static_cast<unsigned long>(*p - '0');
    if (v > 0xFFFF) return 0;
  }
  return static_cast<ATOM>(v);
}

WndClass* FindRegistered(LPCSTR name) {
  if (!name) return nullptr;
  ATOM atom = AtomFromName(name);
  for (auto& c : S().classes) {
    if (atom != 0 ? c->atom == atom : strcasecmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

ATOM Register(const WNDCLASSEXA& wc) {
  State& s = S();
  if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && wc.lpszClassName[0] == '\0') ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.cbWndExtra < 0 || wc.cbWndExtra > kMaxExtraBytes ||
      wc.cbClsExtra < 0 || wc.cbClsExtra > kMaxExtraBytes) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindRegistered(wc.lpszClassName)) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_unique<WndClass>();
  c->name = wc.lpszClassName;
  ATOM atom = AtomFromName(wc.lpszClassName);
  if (atom == 0) {
    // A fresh atom that no class holds.
    do {
      atom = s.nextAtom++;
      if (s.nextAtom == 0) s.nextAtom = 0xC000;
    } while (std::any_of(s.classes.begin(), s.classes.end(), [&](const auto& k) { return k->atom == atom; }));
  }
  c->atom = atom;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->wndExtra = wc.cbWndExtra;
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c->menuName = wc.lpszMenuName;
  s.classes.push_back(std::move(c));
  return atom;
}

}  // namespace

void EnsureControlClasses() {
  State& s = S();
  if (s.controlClassesRegistered) return;
  s.controlClassesRegistered = true;
  RegisterControlClasses();
}

WndClass* FindClass(LPCSTR name) {
  EnsureControlClasses();
  return FindRegistered(name);
}

}  // namespace user

using namespace user;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return Register(ex);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
  WndClass* c = FindClass(className);
  if (!c) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->windows > 0) {
    SetError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& list = S().classes;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& k) { return k.get() == c; }), list.end());
  return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  WndClass* c = FindClass(className);
  if (!c) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (wc) {
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = static_cast<int>(c->extra.size());
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
  }
  return TRUE;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR name, int maxCount) {
  const char* text = nullptr;
  if (IsDesktop(hWnd)) {
    text = "#32769";
  } else if (Window* w = W(hWnd)) {
    text = w->cls->name.c_str();
  } else {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!name || maxCount <= 0) return 0;
  int n = static_cast<int>(std::strlen(text));
  if (n > maxCount - 1) n = maxCount - 1;
  std::memcpy(name, text, static_cast<size_t>(n));
  name[n] = '\0';
  return n;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int index) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WndClass* c = w->cls;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > c->extra.size()) {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    ULONG_PTR v;
    std::memcpy(&v, c->extra.data() + index, sizeof(v));
    return v;
  }
  switch (index) {
    case GCL_STYLE: return c->style;
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA: return c->extra.size();
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCW_ATOM: return c->atom;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hWnd, int index, LONG_PTR value) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WndClass* c = w->cls;
  ULONG_PTR old = 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > c->extra.size()) {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::memcpy(&old, c->extra.data() + index, sizeof(old));
    std::memcpy(c->extra.data() + index, &value, sizeof(value));
    return old;
  }
  switch (index) {
    case GCL_STYLE: old = c->style; c->style = static_cast<UINT>(value); return old;
    case GCLP_WNDPROC: old = reinterpret_cast<ULONG_PTR>(c->proc); c->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCLP_HICON: old = reinterpret_cast<ULONG_PTR>(c->icon); c->icon = reinterpret_cast<HICON>(value); return old;
    case GCLP_HICONSM: old = reinterpret_cast<ULONG_PTR>(c->iconSmall); c->iconSmall = reinterpret_cast<HICON>(value); return old;
    case GCLP_HCURSOR: old = reinterpret_cast<ULONG_PTR>(c->cursor); c->cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCLP_HBRBACKGROUND: old = reinterpret_cast<ULONG_PTR>(c->background); c->background = reinterpret_cast<HBRUSH>(value); return old;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}
