// MessageBoxA: a real top-level box built as a dialog (icon, wrapped text, buttons) and run
// in its own modal loop; and MessageBeep.
#include <new>
#include <string>
#include <vector>

#include "Testing.h"
#include "Win32.h"
#include "gdi/Gdi.h"
#include "user/dialog/DialogInternal.h"

namespace dialog {
namespace {

constexpr int kMarginAt96 = 12;        // around the content
constexpr int kIconGapAt96 = 12;       // between the icon and the text
constexpr int kButtonGapAt96 = 6;      // between two buttons
constexpr int kContentGapAt96 = 16;    // between the text and the buttons
constexpr int kButtonWidthAt96 = 75;
constexpr int kButtonHeightAt96 = 23;
constexpr int kIconId = 20;        // ids of the box's static controls
constexpr int kTextId = 0xFFFF;
constexpr int kCaptionReserveAt96 = 60;  // room beside the caption for the desktop's close box

platform_test::MessageBoxHook& Hook() {
  static platform_test::MessageBoxHook hook;
  return hook;
}

struct ButtonSpec {
  int id;
  const char* text;
};

std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

HICON IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return gdi::SystemIcon(IDI_ERROR);
    case MB_ICONQUESTION: return gdi::SystemIcon(IDI_QUESTION);
    case MB_ICONEXCLAMATION: return gdi::SystemIcon(IDI_WARNING);
    case MB_ICONASTERISK: return gdi::SystemIcon(IDI_INFORMATION);
    default: return nullptr;
  }
}

struct BoxData {
  UINT type = 0;
  HICON icon = nullptr;
  int defId = IDOK;
  std::vector<ButtonSpec> buttons;
  bool HasButton(int id) const {
    for (const ButtonSpec& b : buttons) {
      if (b.id == id) return true;
    }
    return false;
  }
};

INT_PTR CALLBACK BoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      BoxData* data = reinterpret_cast<BoxData*>(lParam);
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      if (data->icon) SendDlgItemMessageA(hDlg, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(data->icon), 0);
      SendMessageA(hDlg, DM_SETDEFID, static_cast<WPARAM>(data->defId), 0);
      SetDialogFocus(hDlg, GetDlgItem(hDlg, data->defId));
      if (DialogInfo* info = Info(hDlg)) info->savedFocus = GetDlgItem(hDlg, data->defId);
      return FALSE;
    }
    case WM_COMMAND: {
      const BoxData* data = reinterpret_cast<const BoxData*>(GetWindowLongPtrA(hDlg, DWLP_USER));
      if (!data) return FALSE;
      int id = LOWORD(wParam);
      if (id == IDCANCEL && !data->HasButton(IDCANCEL)) {
        // Escape and the close box: a box with only OK answers OK; others have no way out.
        if ((data->type & MB_TYPEMASK) == MB_OK) EndDialog(hDlg, IDOK);
        return TRUE;
      }
      if (data->HasButton(id)) EndDialog(hDlg, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

HFONT CreateBoxFont() {
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(8, gdi::ScreenDpi(), 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "MS Sans Serif");
  return CreateFontIndirectA(&lf);
}

// Measures text in the box font; `width` limits the wrapped lines (0: one line per line).
SIZE Measure(HFONT font, const char* text, int width) {
  SIZE size{0, 0};
  HDC hdc = GetDC(nullptr);
  if (!hdc) return size;
  HGDIOBJ old = SelectObject(hdc, font);
  RECT r{0, 0, width, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : 0);
  DrawTextA(hdc, text, -1, &r, format);
  if (old) SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  size.cx = r.right - r.left;
  size.cy = r.bottom - r.top;
  return size;
}

DialogItem Item(DWORD style, int x, int y, int cx, int cy, int id, const char* cls, const char* text) {
  DialogItem item;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = static_cast<DWORD>(id);
  item.className = cls;
  item.title.present = text != nullptr;
  item.title.text = text ? text : "";
  return item;
}

void Layout(DialogTemplate& t, const BoxData& data, HFONT font, const char* text, const char* caption, HWND owner) {
  // The box's margins and buttons are sizes at 96 dpi that grow with the density, as its font does.
  const int dpi = gdi::ScreenDpi();
  auto scaled = [dpi](int at96) { return MulDiv(at96, dpi, 96); };
  const int kMargin = scaled(kMarginAt96), kIconGap = scaled(kIconGapAt96), kButtonGap = scaled(kButtonGapAt96);
  const int kContentGap = scaled(kContentGapAt96), kButtonWidth = scaled(kButtonWidthAt96);
  const int kButtonHeight = scaled(kButtonHeightAt96), kCaptionReserve = scaled(kCaptionReserveAt96);
  int screenW = GetSystemMetrics(SM_CXSCREEN);
  int iconW = 0, iconH = 0;
  if (data.icon) {
    display::Image image;
    if (gdi::IconImage(data.icon, &image)) {
      iconW = image.width;
      iconH = image.height;
    } else {
      iconW = GetSystemMetrics(SM_CXICON);
      iconH = GetSystemMetrics(SM_CYICON);
    }
  }
  int textX = kMargin + (iconW ? iconW + kIconGap : 0);
  int maxText = screenW * 5 / 8 - textX - kMargin;
  if (maxText < scaled(100)) maxText = scaled(100);
  SIZE ts = Measure(font, text, maxText);
  int contentH = ts.cy > iconH ? ts.cy : iconH;
  int n = static_cast<int>(data.buttons.size());
  int buttonsW = n * kButtonWidth + (n - 1) * kButtonGap;
  int width = textX + ts.cx + kMargin;
  if (width < buttonsW + 2 * kMargin) width = buttonsW + 2 * kMargin;
  SIZE cs = Measure(font, caption, 0);
  if (width < cs.cx + kCaptionReserve) width = cs.cx + kCaptionReserve;
  int height = kMargin + contentH + kContentGap + kButtonHeight + kMargin;

  if (data.icon) t.items.push_back(Item(SS_ICON, kMargin, kMargin, iconW, iconH, kIconId, "Static", nullptr));
  int textY = kMargin + (contentH - ts.cy) / 2;
  t.items.push_back(Item(SS_LEFT | SS_NOPREFIX | WS_GROUP, textX, textY, ts.cx + 1, ts.cy, kTextId, "Static", text));
  int bx = (width - buttonsW) / 2, by = height - kMargin - kButtonHeight;
  for (int i = 0; i < n; ++i) {
    const ButtonSpec& b = data.buttons[i];
    DWORD style = WS_TABSTOP | (b.id == data.defId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
    t.items.push_back(Item(style, bx + i * (kButtonWidth + kButtonGap), by, kButtonWidth, kButtonHeight, b.id,
                           "Button", b.text));
  }

  // Centred on the owner, or on the screen's work area.
  RECT area{};
  if (!(owner && GetWindowRect(owner, &area))) {
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) || IsRectEmpty(&area)) {
      SetRect(&area, 0, 0, screenW, GetSystemMetrics(SM_CYSCREEN));
    }
  }
  t.x = area.left + (area.right - area.left - width) / 2;
  t.y = area.top + (area.bottom - area.top - height) / 2;
  t.cx = width;
  t.cy = height;
}

}  // namespace
}  // namespace dialog

void platform_test::SetMessageBoxHook(MessageBoxHook hook) { dialog::Hook() = std::move(hook); }

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace dialog;
  if (Hook()) return Hook()(owner, text, caption, type);
  if (!text) text = "";
  if (!caption) caption = "Error";
  if (owner && !IsWindow(owner)) owner = nullptr;
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;

  BoxData data;
  HWND hDlg = nullptr;
  HFONT font = nullptr;
  try {
    data.type = type;
    data.icon = IconFor(type);
    data.buttons = ButtonsFor(type);
    size_t defIndex = (type & MB_DEFMASK) >> 8;
    if (defIndex >= data.buttons.size()) defIndex = 0;
    data.defId = data.buttons[defIndex].id;

    font = CreateBoxFont();
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.title = caption;
    Layout(t, data, font, text, caption, root);

    CreateOptions options;
    options.pixelUnits = true;
    options.font = font;  // the dialog owns it from here, or deletes it when creation fails
    options.modal = true;
    font = nullptr;
    hDlg = CreateFromTemplate(nullptr, t, root, BoxProc, reinterpret_cast<LPARAM>(&data), options);
  } catch (const std::bad_alloc&) {
    // Memory ran out before the box was up: the documented failure, 0.
    if (font) DeleteObject(font);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  if (!hDlg) return 0;
  MessageBeep(type & MB_ICONMASK);
  return static_cast<int>(RunModal(hDlg, root));
}

BOOL WINAPI MessageBeep(UINT type) { return TRUE; }
