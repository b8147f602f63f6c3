// Dialog creation: the order of messages, the refusal by WM_CREATE, fonts and dialog units,
// placement, item access, modal runs and the release of what a dialog made.
#include <cstring>
#include <string>

#include "Fixture.h"
#include "resources/Resources.h"

namespace {

using namespace dlgtest;

// Name under which SetUp registers the recorder control; RecorderProc logs every message a window
// of this class receives.
constexpr const char* kRecorderClass = "DlgTestRecorder";
// A function-local static, so it outlives each test and SetUp has to clear it. It also catches
// messages sent during creation, before the test holds the control's handle.
std::vector<Logged>& RecorderLog() {
  static std::vector<Logged> log;
  return log;
}
// One entry per WM_CREATE the recorder sees: the item's creation data as a string, or an empty
// string when lpCreateParams is null.
std::vector<std::string>& RecorderData() {
  static std::vector<std::string> data;
  return data;
}
LRESULT CALLBACK RecorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  RecorderLog().push_back({h, m, w, l});
  if (m == WM_CREATE) {
    // lpCreateParams is read as a 2-byte count followed by that many bytes. memcpy takes the count
    // without relying on alignment. For extra = {'a', 'b', 'c'} the count is 3 and bytes becomes
    // "abc".
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
    std::string bytes;
    if (cs->lpCreateParams) {
      const BYTE* p = static_cast<const BYTE*>(cs->lpCreateParams);
      WORD n;
      std::memcpy(&n, p, 2);
      bytes.assign(reinterpret_cast<const char*>(p + 2), n);
    }
    RecorderData().push_back(bytes);
  }
  // Every message is passed on to DefWindowProcA, so WM_CREATE returns 0 and the control's
  // creation goes on.
  return DefWindowProcA(h, m, w, l);
}

class DialogCreate : public DialogFixture {
 protected:
  // Clears the recorder's static log and data before each test. The class is registered only when
  // GetClassInfoA does not find it, because a registration stays from earlier tests in the same
  // process.
  void SetUp() override {
    DialogFixture::SetUp();
    RecorderLog().clear();
    RecorderData().clear();
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, kRecorderClass, &wc)) {
      wc.lpfnWndProc = RecorderProc;
      wc.lpszClassName = kRecorderClass;
      RegisterClassA(&wc);
    }
  }

  // Items in template order are a static (50), then buttons 10 and 11, both tab stops, so 10 is
  // the first tab stop. extraStyle defaults to WS_VISIBLE; passing 0 leaves showing the dialog to
  // a modal run.
  static TemplateBuilder Basic(DWORD extraStyle = WS_VISIBLE) {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle, 0, 0, 200, 100, "Basic");
    b.Font(8, "MS Sans Serif");
    b.Static(50, "label", WS_GROUP, 5, 5, 60, 8);
    b.Button(10, "First", WS_TABSTOP, 5, 20, 50, 14);
    b.Button(11, "Second", WS_TABSTOP, 60, 20, 50, 14);
    return b;
  }

  // Works out the expected base units from the font alone. s.cx / 26 is twice the average width of
  // the 52 letters, and (… + 1) / 2 rounds it half up: an extent of 338 gives 13, then 7. by is
  // the cell height.
  static void ExpectedUnits(const LOGFONTA& lf, int& bx, int& by) {
    HFONT f = CreateFontIndirectA(&lf);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, f);
    SIZE s{};
    GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &s);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // Puts the old font back before releasing the DC and deleting the font, so the measurement
    // leaves no GDI object behind to disturb the counts in the tests.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(f);
    bx = (s.cx / 26 + 1) / 2;
    by = tm.tmHeight;
  }
};

TEST_F(DialogCreate, MessagesComeInTheDocumentedOrder) {
  HWND childAtCreate = reinterpret_cast<HWND>(1);
  bool visibleAtInit = true;
  int childrenAtInit = 0;
  DlgHandler() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
    // childAtCreate starts at a non-null value, so the later null check fails unless WM_CREATE
    // actually reached the handler.
    if (m == WM_CREATE) childAtCreate = GetWindow(h, GW_CHILD);
    if (m == WM_INITDIALOG) {
      visibleAtInit = IsWindowVisible(h) != FALSE;
      // Basic has three items, so all three children must already exist when WM_INITDIALOG
      // arrives.
      for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++childrenAtInit;
      // Returning TRUE lets the dialog manager focus the control passed in wParam; the test checks
      // this below.
      return TRUE;
    }
    return FALSE;
  };
  HWND dlg = CreateModeless(Basic(), nullptr, 1234);
  ASSERT_NE(dlg, nullptr);
  // The dialog's log, cut down to these three messages, must show them in exactly this order.
  EXPECT_EQ(Messages(DlgLog(), dlg, {WM_CREATE, WM_SETFONT, WM_INITDIALOG}),
            (std::vector<UINT>{WM_CREATE, WM_SETFONT, WM_INITDIALOG}));
  EXPECT_EQ(childAtCreate, nullptr) << "the controls must not exist at WM_CREATE";
  EXPECT_EQ(childrenAtInit, 3);
  // WS_VISIBLE in the template takes effect only after WM_INITDIALOG, once creation has returned.
  EXPECT_FALSE(visibleAtInit);
  EXPECT_TRUE(IsWindowVisible(dlg));

  // Keeps the last WM_INITDIALOG in the log so its wParam and lParam can be checked.
  const Logged* init = nullptr;
  for (const Logged& l : DlgLog()) {
    if (l.msg == WM_INITDIALOG) init = &l;
  }
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(init->wParam), GetDlgItem(dlg, 10)) << "wParam is the first tab stop";
  // The 1234 passed to CreateModeless arrives unchanged as the init parameter.
  EXPECT_EQ(init->lParam, 1234);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
  char cls[32];
  GetClassNameA(dlg, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
}

TEST_F(DialogCreate, InitDialogFalseLeavesTheFocusAlone) {
  DlgHandler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) {
      // The handler moves the focus itself, then returns FALSE so the dialog manager does not move
      // it back to the first tab stop.
      SetFocus(GetDlgItem(h, 11));
      return FALSE;
    }
    return FALSE;
  };
  HWND dlg = CreateModeless(Basic());
  ASSERT_NE(dlg, nullptr);
  // Runs the queued messages first, so anything posted after creation has had its chance to move
  // the focus.
  Pump(dlg);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11));
}

TEST_F(DialogCreate, ControlsGetTheDialogFontAfterTheirCreation) {
  TemplateBuilder b = Basic();
  ItemSpec rec;
  rec.cls = Name(kRecorderClass);
  rec.id = 77;
  rec.style = WS_CHILD | WS_VISIBLE;
  // These bytes become the item's creation data, which RecorderProc copies into RecorderData.
  rec.extra = {'a', 'b', 'c'};
  b.Item(rec);
  HWND dlg = CreateModeless(b);
  ASSERT_NE(dlg, nullptr);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  HWND r = GetDlgItem(dlg, 77);
  ASSERT_NE(r, nullptr);
  // The control is created first and is told its font only afterwards.
  std::vector<UINT> order = Messages(RecorderLog(), r, {WM_CREATE, WM_SETFONT});
  EXPECT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SETFONT}));
  // Every WM_SETFONT the recorder got must carry the dialog's own font handle.
  for (const Logged& l : RecorderLog()) {
    if (l.msg == WM_SETFONT) {
      EXPECT_EQ(reinterpret_cast<HFONT>(l.wParam), font);
    }
  }
  ASSERT_EQ(RecorderData().size(), 1u);
  EXPECT_EQ(RecorderData()[0], "abc") << "the creation data reaches WM_CREATE";
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, 10, WM_GETFONT, 0, 0)), font);

  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  // At 96 DPI, 8 points is MulDiv(8, 96, 72) = 11 (10.67 rounded). The height is negative, which
  // asks for character height rather than cell height.
  EXPECT_EQ(lf.lfHeight, -MulDiv(8, 96, 72));
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST_F(DialogCreate, MinusOneFromCreateRefusesTheDialog) {
  // The same refusal is checked both ways: a modeless creation returns null and a modal run
  // returns -1.
  for (bool modal : {false, true}) {
    DlgHandler() = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
      if (m == WM_CREATE) {
        // A dialog procedure answers a message by storing the result in DWLP_MSGRESULT and
        // returning TRUE. Here the answer -1 to WM_CREATE refuses the window.
        SetWindowLongPtrA(h, DWLP_MSGRESULT, -1);
        return TRUE;
      }
      return FALSE;
    };
    // The log is shared by both iterations, so it is cleared before each one.
    DlgLog().clear();
    if (modal) {
      EXPECT_EQ(RunModal(Basic()), -1);
    } else {
      EXPECT_EQ(CreateModeless(Basic()), nullptr);
    }
    EXPECT_EQ(Count(DlgLog(), WM_INITDIALOG), 0);
    EXPECT_EQ(platform_test::LiveWindows(), 0);
    // The GDI count must be back at the fixture's baseline, so the font made for the refused
    // dialog is gone too.
    EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore) << "the dialog font is released";
  }
}

// The framework's way: a window procedure put in place by the creation hook answers -1.
LRESULT CALLBACK RefusingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Refuses WM_CREATE in the window procedure itself. All other messages go to DefDlgProcA,
  // because this procedure replaces the dialog's own.
  if (m == WM_CREATE) return -1;
  return DefDlgProcA(h, m, w, l);
}
// The CBT hook runs before the new window gets WM_CREATE. It swaps the procedure of any window of
// class #32770, so the refusal comes from the window procedure and not from the dialog procedure.
LRESULT CALLBACK SubclassingHook(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    HWND h = reinterpret_cast<HWND>(w);
    char cls[16];
    // The 16-byte buffer truncates longer class names; those then fail strcmp and are left alone.
    if (GetClassNameA(h, cls, sizeof cls) > 0 && std::strcmp(cls, "#32770") == 0) {
      SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingProc));
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(DialogCreate, MinusOneFromASubclassedCreateRefusesTheModalRun) {
  // The hook watches only this thread, which is the thread that creates the dialog.
  HHOOK hook = SetWindowsHookExA(WH_CBT, SubclassingHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  HWND owner = Parent(10, 10, 100, 100);
  EXPECT_EQ(RunModal(Basic(), owner), -1);
  // Unhooking before the checks keeps the hook from subclassing any later window.
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "a refused dialog leaves its owner enabled";
  EXPECT_EQ(Count(DlgLog(), WM_INITDIALOG), 0);
  DestroyWindow(owner);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

TEST_F(DialogCreate, DialogUnitsComeFromTheFontMetrics) {
  // Two sizes show that the units follow the template's font instead of being fixed.
  for (int points : {8, 12}) {
    TemplateBuilder b(WS_POPUP, 0, 0, 200, 100, "units");
    b.Font(static_cast<uint16_t>(points), "MS Sans Serif");
    b.Button(10, "b", 0, 10, 20, 50, 14);
    HWND dlg = CreateModeless(b);
    ASSERT_NE(dlg, nullptr);
    LOGFONTA lf{};
    // The same LOGFONT the dialog should build from its template: 8 points gives -11, 12 points
    // gives -16.
    lf.lfHeight = -MulDiv(points, 96, 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    int bx = 0, by = 0;
    ExpectedUnits(lf, bx, by);
    ASSERT_GT(bx, 0);
    ASSERT_GT(by, 0);
    RECT client{};
    GetClientRect(dlg, &client);
    // Widths scale by bx/4 and heights by by/8. With by = 13, the height is MulDiv(100, 13, 8) =
    // 163 (162.5 rounded).
    EXPECT_EQ(client.right, MulDiv(200, bx, 4)) << points << " pt";
    EXPECT_EQ(client.bottom, MulDiv(100, by, 8)) << points << " pt";

    // The button's x, y, x + cx and y + cy in dialog units, as given to b.Button.
    RECT r{10, 20, 60, 34};
    ASSERT_TRUE(MapDialogRect(dlg, &r));
    EXPECT_EQ(r.left, MulDiv(10, bx, 4));
    EXPECT_EQ(r.bottom, MulDiv(34, by, 8));
    RECT item{};
    GetWindowRect(GetDlgItem(dlg, 10), &item);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(item.left - origin.x, r.left);
    EXPECT_EQ(item.top - origin.y, r.top);
    // The size is mapped on its own, not as the difference of two mapped edges.
    EXPECT_EQ(item.right - item.left, MulDiv(50, bx, 4));
    // With by = 13, the height is MulDiv(14, 13, 8) = 23, while the edges map to 55 and 33 and
    // differ by only 22. With bx = 7 the width is 88 against the edge difference 105 − 18 = 87.
    EXPECT_EQ(item.bottom - item.top, MulDiv(14, by, 8));
    DestroyWindow(dlg);
  }
}

TEST_F(DialogCreate, WithoutAFontTheSystemUnitsApply) {
  // The template has no font, so sizes use GetDialogBaseUnits: the low word for x and the high
  // word for y.
  TemplateBuilder b(WS_POPUP, 0, 0, 40, 16, "system");
  HWND dlg = CreateModeless(b);
  ASSERT_NE(dlg, nullptr);
  LONG units = GetDialogBaseUnits();
  RECT client{};
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, MulDiv(40, LOWORD(units), 4));
  EXPECT_EQ(client.bottom, MulDiv(16, HIWORD(units), 8));
  EXPECT_EQ(SendMessageA(dlg, WM_GETFONT, 0, 0), 0);
  // MapDialogRect fails when it has no window to take the units from.
  EXPECT_FALSE(MapDialogRect(nullptr, &client));
}

TEST_F(DialogCreate, Placement) {
  HWND owner = Parent(100, 50, 400, 300);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    const char* what;
    DWORD style;
    bool owned;
  } cases[] = {{"relative to the owner", 0, true},
               {"on the screen", 0, false},
               {"absolute despite the owner", DS_ABSALIGN, true},
               {"centred", DS_CENTER, true}};
  for (const Case& c : cases) {
    TemplateBuilder b(WS_POPUP | c.style, 10, 20, 100, 40, "placed");
    b.Font(8, "MS Sans Serif");
    HWND dlg = CreateModeless(b, c.owned ? owner : nullptr);
    ASSERT_NE(dlg, nullptr) << c.what;
    // units starts as the template's x, y, cx and cy; MapDialogRect turns them into pixels, and
    // only left and top are used below.
    RECT r{}, units{10, 20, 100, 40};
    GetWindowRect(dlg, &r);
    MapDialogRect(dlg, &units);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (c.style & DS_CENTER) {
      // Centred in the work area with integer division. For example, a work width of 1920 and w =
      // 310 give a left edge of 805.
      EXPECT_EQ(r.left, work.left + (work.right - work.left - w) / 2) << c.what;
      EXPECT_EQ(r.top, work.top + (work.bottom - work.top - h) / 2) << c.what;
    } else {
      POINT expect{units.left, units.top};
      // The template's position is taken relative to the owner's client area, unless there is no
      // owner or DS_ABSALIGN asks for screen coordinates.
      if (c.owned && !(c.style & DS_ABSALIGN)) ClientToScreen(owner, &expect);
      EXPECT_EQ(r.left, expect.x) << c.what;
      EXPECT_EQ(r.top, expect.y) << c.what;
    }
    if (c.owned) {
      EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner) << c.what;
    }
    DestroyWindow(dlg);
  }
}

TEST_F(DialogCreate, ItemAccess) {
  HWND dlg = CreateModeless(Basic());
  ASSERT_NE(dlg, nullptr);
  HWND first = GetDlgItem(dlg, 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetDlgCtrlID(first), 10);
  // The dialog is a top-level window, so it has no control id.
  EXPECT_EQ(GetDlgCtrlID(dlg), 0) << "a top-level window has no control id";
  EXPECT_EQ(GetDlgItem(dlg, 999), nullptr);
  EXPECT_EQ(GetDlgItem(nullptr, 10), nullptr);

  char text[64];
  EXPECT_EQ(GetDlgItemTextA(dlg, 10, text, sizeof text), 5u);
  EXPECT_STREQ(text, "First");
  EXPECT_TRUE(SetDlgItemTextA(dlg, 10, "Zw\xC3\xB6lf"));
  EXPECT_EQ(GetDlgItemTextA(dlg, 10, text, sizeof text), 6u);
  EXPECT_STREQ(text, "Zw\xC3\xB6lf");
  // A 3-byte buffer holds two characters and the terminator, so the copy stops at 2.
  EXPECT_EQ(GetDlgItemTextA(dlg, 10, text, 3), 2u) << "the text is cut to the buffer";
  EXPECT_FALSE(SetDlgItemTextA(dlg, 999, "x"));
  // The buffer is filled first, to show that a missing item empties it instead of leaving the old
  // contents.
  std::strcpy(text, "junk");
  EXPECT_EQ(GetDlgItemTextA(dlg, 999, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(SendDlgItemMessageA(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0);
  // Button 11's text is "Second", six characters.
  EXPECT_EQ(SendDlgItemMessageA(dlg, 11, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(DialogCreate, TemplateStringsAreUtf8) {
  // Holds bytes outside ASCII; both the title and the static's text must come back byte for byte.
  const std::string title = "Vorschau \xE2\x80\x93 \xC3\xA9t\xC3\xA9";
  TemplateBuilder b(WS_POPUP, 0, 0, 50, 50, title);
  b.Static(5, title, 0, 0, 0, 40, 10);
  HWND dlg = CreateModeless(b);
  ASSERT_NE(dlg, nullptr);
  char text[64];
  GetWindowTextA(dlg, text, sizeof text);
  EXPECT_EQ(std::string(text), title);
  GetDlgItemTextA(dlg, 5, text, sizeof text);
  EXPECT_EQ(std::string(text), title);
}

TEST_F(DialogCreate, BadTemplatesAreRefused) {
  std::vector<uint8_t> good = Basic().Build();
  std::vector<uint8_t> badVersion = good;
  // Changing the first byte gives a header the parser must reject, both modeless and modal.
  badVersion[0] = 7;
  TemplateBuilder unknownClass = Basic();
  ItemSpec it;
  it.cls = Name("NoSuchClassAnywhere");
  it.style = WS_CHILD;
  unknownClass.Item(it);
  std::vector<uint8_t> unknown = unknownClass.Build();
  HINSTANCE inst = GetModuleHandleA(nullptr);
  EXPECT_EQ(CreateDialogIndirectParamA(inst, badVersion.data(), nullptr, TestDlgProc, 0), nullptr);
  EXPECT_EQ(DialogBoxIndirectParamA(inst, badVersion.data(), nullptr, TestDlgProc, 0), -1);
  EXPECT_EQ(CreateDialogIndirectParamA(inst, nullptr, nullptr, TestDlgProc, 0), nullptr);
  // Adds an item of a class that was never registered, so the whole dialog fails.
  EXPECT_EQ(CreateDialogIndirectParamA(inst, unknown.data(), nullptr, TestDlgProc, 0), nullptr)
      << "a control that cannot be created fails the dialog";
  // The failed creations must leave no windows and no GDI objects behind.
  EXPECT_EQ(platform_test::LiveWindows(), 0);
  EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
}

TEST_F(DialogCreate, TemplateResourcesAndTheirSize) {
  // Static, because the registered entries point into these buffers for the rest of the process.
  static std::vector<uint8_t> bytes = Basic(0).Build();
  // A copy 6 bytes shorter than the full template, registered under its own id.
  static std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() - 6);
  static const resources::Entry entries[] = {
      {5, nullptr, 4100, nullptr, 0x0809, bytes.data(), static_cast<DWORD>(bytes.size())},
      {5, nullptr, 4101, nullptr, 0x0809, cut.data(), static_cast<DWORD>(cut.size())},
  };
  ASSERT_TRUE(resources::Register(entries, 2));
  HINSTANCE inst = GetModuleHandleA(nullptr);
  HWND dlg = CreateDialogParamA(inst, MAKEINTRESOURCEA(4100), nullptr, TestDlgProc, 0);
  EXPECT_NE(dlg, nullptr);
  EXPECT_EQ(CreateDialogParamA(inst, MAKEINTRESOURCEA(4101), nullptr, TestDlgProc, 0), nullptr)
      << "a resource cut short is refused";
  EXPECT_EQ(DialogBoxParamA(inst, MAKEINTRESOURCEA(4101), nullptr, TestDlgProc, 0), -1);
  // 4199 was never registered, so the modal run fails with -1.
  EXPECT_EQ(DialogBoxParamA(inst, MAKEINTRESOURCEA(4199), nullptr, TestDlgProc, 0), -1);
  if (dlg) DestroyWindow(dlg);
  resources::Unregister(entries);
}

TEST_F(DialogCreate, DestroyingReleasesWindowsAndFont) {
  HWND dlg = CreateModeless(Basic());
  ASSERT_NE(dlg, nullptr);
  // While the dialog exists, its template font raises the GDI count above the baseline.
  EXPECT_GT(platform_test::LiveGdiObjects(), m_gdiBefore);
  EXPECT_TRUE(DestroyWindow(dlg));
  EXPECT_EQ(platform_test::LiveWindows(), 0);
  EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
  // The handle is stale once the window is destroyed, so EndDialog fails.
  EXPECT_FALSE(EndDialog(dlg, 1)) << "a stale handle";
}

TEST_F(DialogCreate, ModalRunDisablesTheOwnerAndReturnsTheResult) {
  HWND owner = Parent(50, 50, 300, 200);
  bool ownerEnabledInside = true;
  HWND dlgSeen = nullptr;
  DlgHandler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) dlgSeen = h;
    return FALSE;
  };
  // Runs when the modal loop has nothing to do. Once WM_INITDIALOG has given it the handle, it
  // records whether the owner is disabled and ends the run with 4321.
  headless::SetIdleHandler([&]() {
    if (!dlgSeen) return false;
    ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
    EXPECT_TRUE(IsWindowVisible(dlgSeen));
    EndDialog(dlgSeen, 4321);
    return true;
  });
  // Basic(0) has no WS_VISIBLE, yet the idle handler expects the dialog to be visible.
  EXPECT_EQ(RunModal(Basic(0), owner), 4321) << "shown by the modal run even without WS_VISIBLE";
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(dlgSeen));
  // Only the owner window is left.
  EXPECT_EQ(platform_test::LiveWindows(), 1);
  EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
}

TEST_F(DialogCreate, EndDialogInInitDialogNeverShows) {
  DlgHandler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) EndDialog(h, 9);
    // A WM_SHOWWINDOW with a nonzero wParam would mean showing, even though Basic() asks for
    // WS_VISIBLE.
    if (m == WM_SHOWWINDOW && w) ADD_FAILURE() << "a dialog ended in WM_INITDIALOG was shown";
    return FALSE;
  };
  EXPECT_EQ(RunModal(Basic()), 9);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

}  // namespace

namespace {

// A template may name any class for the dialog; the dialog manager's record of it, and the
// font made from the template, go with the window even when that class's procedure never
// calls DefDlgProcA, through every way of creating a dialog, old and extended templates.
TEST_F(DialogCreate, TheTemplateFontGoesWithTheDialogWhateverItsClass) {
  // Three classes whose procedures do not call DefDlgProcA, plus the dialog class itself.
  const char* const classes[] = {"Static", "Button", kRecorderClass, "#32770"};
  enum Path { Indirect, Resource, ModalIndirect, ModalResource };
  // Static, since the resource entry points into bytes. Both are overwritten and registered again
  // for each class and template form.
  static std::vector<uint8_t> bytes;
  static resources::Entry entry[1];
  for (const char* cls : classes) {
    for (bool old : {false, true}) {
      TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, "any class");
      b.Font(9, "MS Sans Serif").Class(Name(cls));
      b.Static(50, "label", 0, 5, 5, 60, 8);
      b.Button(IDOK, "OK", WS_TABSTOP, 5, 20, 50, 14);
      // The old and the extended template forms go through the same four paths.
      bytes = old ? b.BuildOld() : b.Build();
      entry[0] = {5, nullptr, 4200, nullptr, 0x0809, bytes.data(), static_cast<DWORD>(bytes.size())};
      ASSERT_TRUE(resources::Register(entry, 1));
      HINSTANCE inst = GetModuleHandleA(nullptr);
      for (Path path : {Indirect, Resource, ModalIndirect, ModalResource}) {
        SCOPED_TRACE(std::string(cls) + (old ? " old" : " extended") + " path " + std::to_string(path));
        // A modal run whose procedure never runs ends when the loop finds nothing more to do.
        int idle = 0;
        // Counts the idle calls: the handler returns true for the first two and false from the
        // third on.
        headless::SetIdleHandler([&idle] { return ++idle < 3; });
        if (path == Indirect || path == Resource) {
          HWND dlg = path == Indirect
                         ? CreateDialogIndirectParamA(inst, bytes.data(), nullptr, TestDlgProc, 0)
                         : CreateDialogParamA(inst, MAKEINTRESOURCEA(4200), nullptr, TestDlgProc, 0);
          ASSERT_NE(dlg, nullptr);
          // While the dialog lives, at least one font object exists.
          EXPECT_GT(platform_test::LiveGdiObjects(OBJ_FONT), 0);
          EXPECT_TRUE(DestroyWindow(dlg));
        } else {
          // The dialog procedure ends the run where it is called; elsewhere the loop ends.
          DlgHandler() = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
            if (m == WM_INITDIALOG) EndDialog(h, 7);
            return FALSE;
          };
          if (path == ModalIndirect)
            DialogBoxIndirectParamA(inst, bytes.data(), nullptr, TestDlgProc, 0);
          else
            DialogBoxParamA(inst, MAKEINTRESOURCEA(4200), nullptr, TestDlgProc, 0);
          // Resets the handler so it does not affect the modeless paths of later iterations.
          DlgHandler() = nullptr;
        }
        headless::SetIdleHandler(nullptr);
        // Handles anything still queued before the windows and GDI objects are counted.
        Pump();
        EXPECT_EQ(platform_test::LiveWindows(), 0);
        EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
      }
      resources::Unregister(entry);
    }
  }
}

}  // namespace
