// Dialog creation from templates, the modal run, EndDialog and the dialog class's window
// procedure DefDlgProcA.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "Win32.h"
#include "display/Display.h"
#include "gdi/Gdi.h"
#include "user/dialog/DialogInternal.h"
#include "user/dialog/Template.h"

namespace dialog {
namespace {

constexpr const char* kDialogClass = "#32770";

std::map<HWND, std::unique_ptr<DialogInfo>>& Dialogs() {
  static std::map<HWND, std::unique_ptr<DialogInfo>> dialogs;
  return dialogs;
}

// The creation in progress: its WM_NCCREATE hands the dialog procedure to the new window,
// so that the procedure sees the dialog's WM_CREATE.
struct PendingCreation {
  DLGPROC proc = nullptr;
  HWND hwnd = nullptr;
  PendingCreation* outer = nullptr;
};
PendingCreation* g_pending = nullptr;

// The dialog's record, made on first use. Memory running out leaves no empty record behind.
DialogInfo& EnsureInfo(HWND hDlg) {
  auto& dialogs = Dialogs();
  auto it = dialogs.find(hDlg);
  if (it != dialogs.end() && it->second) return *it->second;
  auto info = std::make_unique<DialogInfo>();
  auto& slot = dialogs[hDlg];
  slot = std::move(info);
  return *slot;
}

// Copies a UTF-8 face name into a LOGFONT, cutting at a character boundary.
void CopyFace(LOGFONTA& lf, const std::string& face) {
  size_t n = face.size();
  if (n > LF_FACESIZE - 1) {
    n = LF_FACESIZE - 1;
    while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(lf.lfFaceName, face.data(), n);
  lf.lfFaceName[n] = 0;
}

HFONT CreateTemplateFont(const DialogTemplate& t) {
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(t.pointSize, gdi::ScreenDpi(), 72);  // points at the program's density
  lf.lfWeight = t.weight;
  lf.lfItalic = t.italic ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(t.charset);
  CopyFace(lf, t.face);
  return CreateFontIndirectA(&lf);
}

RECT WorkArea() {
  RECT work{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) || IsRectEmpty(&work)) {
    SetRect(&work, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  }
  return work;
}

// Where a top-level dialog of w x h goes, from the template position (pixels already).
POINT PlaceTopLevel(DWORD style, HWND owner, int x, int y, int w, int h, bool absolute) {
  RECT work = WorkArea();
  POINT pt{x, y};
  if (style & DS_CENTERMOUSE) {
    POINT cursor{};
    GetCursorPos(&cursor);
    pt.x = cursor.x - w / 2;
    pt.y = cursor.y - h / 2;
  } else if (style & DS_CENTER) {
    pt.x = work.left + (work.right - work.left - w) / 2;
    pt.y = work.top + (work.bottom - work.top - h) / 2;
  } else if (!absolute && owner && !(style & DS_ABSALIGN)) {
    ClientToScreen(owner, &pt);
  }
  // Keep the dialog on the work area, its top-left corner first.
  if (pt.x + w > work.right) pt.x = work.right - w;
  if (pt.y + h > work.bottom) pt.y = work.bottom - h;
  if (pt.x < work.left) pt.x = work.left;
  if (pt.y < work.top) pt.y = work.top;
  return pt;
}

RECT MapUnits(int x, int y, int cx, int cy, int baseX, int baseY) {
  RECT r;
  r.left = MulDiv(x, baseX, 4);
  r.top = MulDiv(y, baseY, 8);
  r.right = r.left + MulDiv(cx, baseX, 4);
  r.bottom = r.top + MulDiv(cy, baseY, 8);
  return r;
}

// The window name to create a control with: an ordinal title becomes "#id", which the
// static control reads as a resource id.
std::string ItemTitle(const NameOrOrdinal& title) {
  if (!title.present) return std::string();
  if (title.isOrdinal) return "#" + std::to_string(title.ordinal);
  return title.text;
}

bool CreateItems(HWND hDlg, HINSTANCE instance, const DialogTemplate& t, const CreateOptions& options) {
  for (const DialogItem& item : t.items) {
    DialogInfo* info = Info(hDlg);
    if (!info) return false;
    RECT r = options.pixelUnits ? RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}
                                : MapUnits(item.x, item.y, item.cx, item.cy, info->baseX, info->baseY);
    std::string title = ItemTitle(item.title);
    DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), title.c_str(), style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, hDlg,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   const_cast<void*>(item.creationData));
    if (!IsWindow(hDlg)) return false;
    info = Info(hDlg);
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (info->font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
    if (!IsWindow(hDlg)) return false;
    info = Info(hDlg);
    if (info && info->defId == 0 && lstrcmpiA(item.className.c_str(), "Button") == 0 &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      info->defId = item.id;
    }
  }
  return true;
}

// The default handling of DefDlgProcA, after the dialog procedure declined the message.
LRESULT DefaultDialogMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

bool ReturnsProcResultDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

void FocusFirstOrSaved(HWND hDlg) {
  DialogInfo* info = Info(hDlg);
  HWND target = nullptr;
  if (info && info->savedFocus && IsWindow(info->savedFocus) && IsChild(hDlg, info->savedFocus) &&
      (GetWindowLongA(info->savedFocus, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(info->savedFocus)) {
    target = info->savedFocus;
  } else {
    target = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  }
  if (target) SetDialogFocus(hDlg, target);
}

LRESULT DefaultColors(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default:
      return DefWindowProcA(hDlg, msg, wParam, lParam);
  }
}

LRESULT DefaultDialogMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = Info(hDlg);
  switch (msg) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_SETFONT:
      if (info) info->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hDlg, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case DM_GETDEFID:
      if (info && info->defId) return MAKELRESULT(info->defId, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (info) {
        info->defId = static_cast<UINT>(wParam);
        HWND focus = GetFocus();
        ControlFocused(focus && IsChild(hDlg, focus) ? focus : nullptr);
        // With the focus elsewhere, show the new default at once.
        if (!(focus && IsChild(hDlg, focus))) {
          HWND def = GetDlgItem(hDlg, static_cast<int>(wParam));
          if (def && IsPushButton(def)) SendMessageA(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
      }
      if (target && IsChild(hDlg, target)) SetDialogFocus(hDlg, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (info && focus && IsChild(hDlg, focus)) info->savedFocus = focus;
        return 0;
      }
      {
        HWND focus = GetFocus();
        if (focus && IsChild(hDlg, focus)) return 0;
      }
      FocusFirstOrSaved(hDlg);
      return 0;
    case WM_SETFOCUS:
      FocusFirstOrSaved(hDlg);
      return 0;
    case WM_ERASEBKGND: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      LRESULT brush = SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg));
      if (!brush) brush = DefaultColors(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg));
      RECT client;
      GetClientRect(hDlg, &client);
      if (brush) FillRect(hdc, &client, reinterpret_cast<HBRUSH>(brush));
      return TRUE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return DefaultColors(hDlg, msg, wParam, lParam);
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(hDlg, msg, wParam, lParam);
      WindowGone(hDlg);
      return r;
    }
    default:
      return DefWindowProcA(hDlg, msg, wParam, lParam);
  }
}

}  // namespace

DialogInfo* Info(HWND hDlg) {
  if (!hDlg) return nullptr;
  auto it = Dialogs().find(hDlg);
  if (it == Dialogs().end()) return nullptr;
  if (!IsWindow(hDlg)) {
    WindowGone(hDlg);
    return nullptr;
  }
  return it->second.get();
}

void WindowGone(HWND hWnd) noexcept {
  auto it = Dialogs().find(hWnd);
  if (it == Dialogs().end()) return;
  if (it->second && it->second->ownedFont) DeleteObject(it->second->ownedFont);
  Dialogs().erase(it);
}

bool BaseUnitsOf(HFONT font, int& baseX, int& baseY) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC hdc = GetDC(nullptr);
  if (!hdc) return false;
  HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  SIZE size{};
  bool ok = GetTextMetricsA(hdc, &tm) && GetTextExtentPoint32A(hdc, kLetters, 52, &size);
  if (old) SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  if (!ok || size.cx <= 0 || tm.tmHeight <= 0) return false;
  baseX = (size.cx / 26 + 1) / 2;
  baseY = tm.tmHeight;
  return true;
}

// CreateFromTemplate's steps once the font is made; `ownedFont` is cleared once the dialog's
// record holds it, `hDlg` set once the window exists.
HWND CreateWithFont(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM initParam,
                    const CreateOptions& options, HFONT& ownedFont, HWND& hDlg);

namespace {

// The client size of a dialog laid out in `font`, the template's font at the program's density.
bool SizeIn(const DialogTemplate& t, HFONT font, int& w, int& h) {
  int baseX = 0, baseY = 0;
  if (!font || !BaseUnitsOf(font, baseX, baseY)) return false;
  RECT r = MapUnits(0, 0, t.cx, t.cy, baseX, baseY);
  w = r.right;
  h = r.bottom;
  return true;
}

// A top-level dialog that would not fit the work area, with the frame the system would give
// it, at the desktop's density lowers the program's density until it fits (96 at the least):
// on a small screen set to a high density the window stays whole and usable, drawn at the
// densest size that fits rather than cut off by the screen's edges. Returns the template's
// font made at the density it settled on (the creation's own), or null when it measured none.
HFONT FitDensityToWorkArea(const DialogTemplate& t) {
  display::Display* d = display::Current();
  if (!d || !t.hasFont) return nullptr;
  for (int dpi = d->Dpi(); dpi > 96;) {
    RECT work = WorkArea();
    int frameW = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    int frameH = 2 * GetSystemMetrics(SM_CYDLGFRAME) + ((t.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0);
    int availW = work.right - work.left - frameW, availH = work.bottom - work.top - frameH;
    HFONT font = CreateTemplateFont(t);
    int w = 0, h = 0;
    if (!SizeIn(t, font, w, h) || (w <= availW && h <= availH)) return font;
    DeleteObject(font);
    // The density at which it would fit if it shrank in proportion, then one step at a time
    // for what the rounding of the font's metrics adds.
    double ratio = std::min(static_cast<double>(availW) / std::max(w, 1), static_cast<double>(availH) / std::max(h, 1));
    int next = std::max(96, std::min(dpi - 1, static_cast<int>(dpi * ratio)));
    d->SetDpi(next);
    dpi = d->Dpi();
  }
  return nullptr;
}

}  // namespace

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc,
                        LPARAM initParam, const CreateOptions& options) {
  EnsureClasses();
  if (parent && !IsWindow(parent)) parent = nullptr;
  bool child = (t.style & WS_CHILD) != 0;
  if (child && !parent) {
    if (options.font) DeleteObject(options.font);  // handed over to the creation
    return nullptr;
  }

  HFONT ownedFont = options.font;
  if (!child && !options.pixelUnits && !ownedFont) ownedFont = FitDensityToWorkArea(t);
  if (!ownedFont && t.hasFont) ownedFont = CreateTemplateFont(t);
  // Memory running out throws out of the steps below: the font and the window to be go then.
  HWND hDlg = nullptr;
  try {
    return CreateWithFont(instance, t, parent, proc, initParam, options, ownedFont, hDlg);
  } catch (...) {
    if (hDlg && IsWindow(hDlg)) DestroyWindow(hDlg);  // its record deletes the font it holds
    if (ownedFont) DeleteObject(ownedFont);
    throw;
  }
}

HWND CreateWithFont(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM initParam,
                    const CreateOptions& options, HFONT& ownedFont, HWND& hDlg) {
  bool child = (t.style & WS_CHILD) != 0;
  HFONT font = ownedFont;
  int baseX = 0, baseY = 0;
  if (!BaseUnitsOf(font, baseX, baseY)) {
    LONG units = GetDialogBaseUnits();
    baseX = LOWORD(units);
    baseY = HIWORD(units);
  }

  int w, h, x, y;
  if (options.pixelUnits) {
    w = t.cx;
    h = t.cy;
    x = t.x;
    y = t.y;
  } else {
    RECT r = MapUnits(t.x, t.y, t.cx, t.cy, baseX, baseY);
    w = r.right - r.left;
    h = r.bottom - r.top;
    x = r.left;
    y = r.top;
  }
  HWND owner = parent;
  if (!child) {
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    POINT pt = PlaceTopLevel(t.style, owner, x, y, w, h, options.pixelUnits);
    x = pt.x;
    y = pt.y;
  }

  std::string className = kDialogClass;
  LPCSTR classArg = kDialogClass;
  if (t.windowClass.present) {
    if (t.windowClass.isOrdinal) {
      classArg = MAKEINTRESOURCEA(t.windowClass.ordinal);
    } else {
      className = t.windowClass.text;
      classArg = className.c_str();
    }
  }

  {
    PendingCreation pending;
    pending.proc = proc;
    pending.outer = g_pending;
    g_pending = &pending;
    struct Restore {
      PendingCreation& pending;
      ~Restore() { g_pending = pending.outer; }
    } restore{pending};
    hDlg = CreateWindowExA(t.exStyle, classArg, t.title.c_str(), t.style & ~WS_VISIBLE, x, y, w, h,
                           child ? parent : owner, nullptr, instance, reinterpret_cast<LPVOID>(initParam));
  }
  if (!hDlg) {
    if (ownedFont) DeleteObject(ownedFont);
    ownedFont = nullptr;
    return nullptr;
  }
  DialogInfo& info = EnsureInfo(hDlg);
  info.ownedFont = ownedFont;
  ownedFont = nullptr;  // the record holds it now
  info.font = font;
  info.baseX = baseX;
  info.baseY = baseY;
  info.modal = options.modal;
  SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

  if (font) SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(hDlg)) return nullptr;
  if (!CreateItems(hDlg, instance, t, options)) {
    if (IsWindow(hDlg)) DestroyWindow(hDlg);
    return nullptr;
  }
  // The keyboard cues start as the last input says: hidden when the dialog was not opened
  // from the keyboard, shown once a key navigates it.
  SendMessageA(hDlg, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  if (!IsWindow(hDlg)) return nullptr;
  HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  LRESULT setFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(hDlg)) return nullptr;
  if (setFocus && first && IsChild(hDlg, first)) {
    SetDialogFocus(hDlg, first);
    if (DialogInfo* i = Info(hDlg)) i->savedFocus = first;
  }
  if (!options.modal && (t.style & WS_VISIBLE) && IsWindow(hDlg)) ShowWindow(hDlg, SW_SHOWNORMAL);
  return IsWindow(hDlg) ? hDlg : nullptr;
}

INT_PTR RunModal(HWND hDlg, HWND owner) {
  DialogInfo* info = Info(hDlg);
  if (!info) return -1;
  info->modal = true;
  if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    info->disabledOwner = owner;
  }
  INT_PTR result = 0;
  try {
    if (!info->ended) {
      ShowWindow(hDlg, SW_SHOWNORMAL);
      UpdateWindow(hDlg);
    }
    for (;;) {
      info = Info(hDlg);
      if (!info) break;
      if (info->ended) {
        result = info->result;
        break;
      }
      MSG msg{};
      BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got == -1) break;
      if (!IsDialogMessageA(hDlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  } catch (...) {
    // An exception out of a window procedure (memory ran out): the dialog goes and the owner
    // comes back, as at any end, and the exception passes on.
    info = Info(hDlg);
    HWND disabled = info ? info->disabledOwner : owner;
    if (info) info->disabledOwner = nullptr;
    if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
    if (IsWindow(hDlg)) DestroyWindow(hDlg);
    throw;
  }
  info = Info(hDlg);
  if (info && info->ended) result = info->result;
  HWND disabled = info ? info->disabledOwner : owner;
  if (info) info->disabledOwner = nullptr;
  // The owner comes back before the dialog goes, so that activation returns to it.
  if (disabled && IsWindow(disabled)) EnableWindow(disabled, TRUE);
  if (IsWindow(hDlg)) DestroyWindow(hDlg);
  return result;
}

bool IsClass(HWND hWnd, const char* className) {
  char name[64];
  if (!hWnd || GetClassNameA(hWnd, name, sizeof name) <= 0) return false;
  return lstrcmpiA(name, className) == 0;
}

bool IsPushButton(HWND hWnd) {
  if (!IsClass(hWnd, "Button")) return false;
  LONG type = GetWindowLongA(hWnd, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace dialog

using namespace dialog;

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    EnsureInfo(hDlg);
    LRESULT r = DefWindowProcA(hDlg, msg, wParam, lParam);
    if (g_pending && !g_pending->hwnd) {
      g_pending->hwnd = hDlg;
      SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(g_pending->proc));
    }
    return r;
  }
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc) {
    LONG_PTR before = GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, msg, wParam, lParam);
    if (!IsWindow(hDlg)) return handled;
    if (handled) {
      if (ReturnsProcResultDirectly(msg)) return handled;
      return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    }
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, before);
    if (msg == WM_INITDIALOG) return 0;
  }
  return DefaultDialogMessage(hDlg, msg, wParam, lParam);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCVOID dialogTemplate, HWND parent, DLGPROC proc,
                                       LPARAM initParam) {
  DialogTemplate t;
  if (!ParseTemplate(dialogTemplate, kUnknownTemplateSize, t)) return nullptr;
  return CreateFromTemplate(hInstance, t, parent, proc, initParam, CreateOptions());
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCVOID dialogTemplate, HWND parent, DLGPROC proc,
                                       LPARAM initParam) {
  DialogTemplate t;
  if (!ParseTemplate(dialogTemplate, kUnknownTemplateSize, t)) return -1;
  if (t.style & WS_CHILD) return -1;
  CreateOptions options;
  options.modal = true;
  HWND owner = (parent && IsWindow(parent)) ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND hDlg = CreateFromTemplate(hInstance, t, parent, proc, initParam, options);
  if (!hDlg) return -1;
  return RunModal(hDlg, owner);
}

namespace {

// The bytes of a dialog template resource, or null.
const void* FindTemplate(HINSTANCE hInstance, LPCSTR name, size_t& size) {
  HRSRC res = FindResourceA(hInstance, name, RT_DIALOG);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(hInstance, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  size = SizeofResource(hInstance, res);
  return size ? bytes : nullptr;
}

}  // namespace

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
  size_t size = 0;
  const void* bytes = FindTemplate(hInstance, templateName, size);
  DialogTemplate t;
  if (!bytes || !ParseTemplate(bytes, size, t)) return nullptr;
  return CreateFromTemplate(hInstance, t, parent, proc, initParam, CreateOptions());
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
  size_t size = 0;
  const void* bytes = FindTemplate(hInstance, templateName, size);
  DialogTemplate t;
  if (!bytes || !ParseTemplate(bytes, size, t) || (t.style & WS_CHILD)) return -1;
  CreateOptions options;
  options.modal = true;
  HWND owner = (parent && IsWindow(parent)) ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND hDlg = CreateFromTemplate(hInstance, t, parent, proc, initParam, options);
  if (!hDlg) return -1;
  return RunModal(hDlg, owner);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR result) {
  DialogInfo* info = Info(hDlg);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  // Give the owner back first, so that hiding the dialog activates the owner.
  if (info->disabledOwner) {
    HWND owner = info->disabledOwner;
    info->disabledOwner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  if (IsWindow(hDlg) && IsWindowVisible(hDlg)) ShowWindow(hDlg, SW_HIDE);
  // Wakes a modal loop that waits for input (EndDialog from a timer procedure or from a
  // test's idle moment), so that it sees the end at once.
  if (info->modal) {
    PostMessageA(hDlg, WM_NULL, 0, 0);
    if (display::Display* d = display::Current()) d->Wake();
  }
  return TRUE;
}
