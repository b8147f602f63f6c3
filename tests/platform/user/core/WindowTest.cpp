// Windows: classes, creation and destruction, window words, the tree, geometry, stale handles.
#include <climits>

#include "Fixture.h"

namespace usertest {
namespace {

using WindowTest = UserTest;

HHOOK g_hook = nullptr;
std::vector<std::string> g_hookLog;

// Writes one entry per creation or destruction, in order; for a creation it also checks that the
// handle is already a live window and that the fixture's message log is still empty, so the hook
// runs before any message reaches the window. Passing on what CallNextHookEx returns keeps the
// chain going; a nonzero answer to HCBT_CREATEWND would refuse the window, as RefusingHook shows
// further down.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto* cbt = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
    HWND h = reinterpret_cast<HWND>(wParam);
    // The handle exists already, with its class; nothing has been sent to it yet.
    char cls[64] = {};
    // A class name longer than 63 characters would be cut short here, and the logged string would
    // not match.
    GetClassNameA(h, cls, sizeof cls);
    // lpszName may be null, so an empty string stands in for it; the entry reads e.g. "create
    // UserTestWindow made".
    g_hookLog.push_back(std::string("create ") + cls + " " + (cbt->lpcs->lpszName ? cbt->lpcs->lpszName : ""));
    EXPECT_TRUE(IsWindow(h));
    if (UserTest::current) {
      EXPECT_TRUE(UserTest::current->Msgs().empty());
    }
  } else if (code == HCBT_DESTROYWND) {
    g_hookLog.push_back("destroy");
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// The fixture's class is already registered, so registering its name again must fail and return 0.
TEST_F(WindowTest, ClassesRegisterOnceAndAnswerTheirInformation) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = UserTest::kClass;
  EXPECT_EQ(RegisterClassA(&wc), 0) << "a second class of the same name";
  wc.lpszClassName = "usertestclass";  // names compare without case
  // The lookup spells the name in upper case; it succeeds because class names compare without
  // regard to case. wc is overwritten with the registered class, which has CS_DBLCLKS and two
  // LONG_PTR of extra bytes; WindowWordsAndExtraBytes relies on that size.
  ASSERT_TRUE(GetClassInfoA(nullptr, "USERTESTWINDOW", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.cbWndExtra, static_cast<int>(2 * sizeof(LONG_PTR)));
  EXPECT_EQ(wc.lpfnWndProc, &UserTest::Proc);
  EXPECT_FALSE(GetClassInfoA(nullptr, "NoSuchClass", &wc));
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);

  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.lpfnWndProc = DefWindowProcA;
  ex.lpszClassName = "UserTestTemporary";
  // A class can be named by its atom, as the MAKEINTRESOURCEA call below shows.
  ATOM atom = RegisterClassExA(&ex);
  ASSERT_NE(atom, 0);
  HWND h = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "by atom", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(h, nullptr);
  char name[8];
  // An 8-byte buffer holds 7 characters and the terminator; the return value counts only the
  // characters copied.
  EXPECT_EQ(GetClassNameA(h, name, sizeof name), 7);
  EXPECT_STREQ(name, "UserTes") << "cut to the buffer";
  // A class cannot be unregistered while a window uses it. After DestroyWindow it can, and a
  // second unregister fails because the class is gone.
  EXPECT_FALSE(UnregisterClassA("UserTestTemporary", nullptr)) << "a window still uses it";
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA("UserTestTemporary", nullptr));
  EXPECT_FALSE(UnregisterClassA("UserTestTemporary", nullptr));
}

TEST_F(WindowTest, CreationSendsTheCbtHookThenNcCreateCreateSizeMove) {
  g_hookLog.clear();
  // The hook is set for this thread only, and its handle goes in g_hook so CbtHook can pass each
  // call on.
  g_hook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  bool visibleInCreate = true;
  LPVOID paramSeen = nullptr;
  // Records what WM_CREATE sees and returns false, answering no message, so creation goes on as
  // usual.
  beforeCreate = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_CREATE) {
      visibleInCreate = IsWindowVisible(h);
      paramSeen = reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams;
    }
    return false;
  };
  int param = 7;
  // &param travels through CreateWindowExA and arrives in WM_CREATE as lpCreateParams.
  HWND h = CreateWindowExA(0, kClass, "made", WS_POPUP | WS_VISIBLE, 10, 20, 30, 40, nullptr, nullptr, nullptr, &param);
  ASSERT_NE(h, nullptr);
  // One creation produces exactly one CBT call, and the log shows the class name and the title.
  ASSERT_EQ(g_hookLog.size(), 1u);
  EXPECT_EQ(g_hookLog[0], "create UserTestWindow made");
  std::vector<UINT> order = MsgsOf(h, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
  EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_FALSE(visibleInCreate) << "WS_VISIBLE takes effect after WM_CREATE";
  EXPECT_EQ(paramSeen, &param);
  EXPECT_TRUE(IsWindowVisible(h));
  char text[16];
  EXPECT_EQ(GetWindowTextA(h, text, sizeof text), 4);
  EXPECT_STREQ(text, "made");

  DestroyWindow(h);
  // Destruction produces the second hook entry.
  ASSERT_EQ(g_hookLog.size(), 2u);
  EXPECT_EQ(g_hookLog[1], "destroy");
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
  // Unhooking the same handle a second time fails.
  EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
}

// For each case the procedure refuses one creation message. Refusing WM_CREATE with -1 still sends
// WM_DESTROY and WM_NCDESTROY. Refusing WM_NCCREATE with FALSE skips WM_CREATE and WM_DESTROY and
// sends only WM_NCDESTROY. WM_SIZE appears in neither case.
TEST_F(WindowTest, RefusedCreationDestroysTheWindowAndReturnsNull) {
  struct Case {
    UINT msg;
    LRESULT answer;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
      {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    // Clears the log between cases, so each case is compared only against its own messages.
    Clear();
    HWND seen = nullptr;
    beforeCreate = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
      // Keeps the handle seen in any message, so the test can later check that it has become
      // stale.
      seen = h;
      if (m != c.msg) return false;
      *r = c.answer;
      return true;
    };
    // The live-window count must be the same afterwards, so no half-made window is left behind.
    int before = platform_test::LiveWindows();
    HWND h = CreateWindowExA(0, kClass, "refused", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Msgs({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_DESTROY, WM_NCDESTROY}), c.expected) << c.msg;
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(platform_test::LiveWindows(), before);
  }
}

TEST_F(WindowTest, DestructionGoesParentFirstThenChildrenFirstAndOwnedWindowsBefore) {
  HWND owner = Top(0, 0, 100, 100);
  HWND a = Child(owner, 0, 0, 50, 50);
  HWND a1 = Child(a, 0, 0, 10, 10);
  HWND b = Child(owner, 50, 0, 50, 50);
  // The owner is passed as the child a. It resolves to a's top-level window, which is both the
  // owner and, for a popup, the parent.
  HWND owned = Top(10, 10, 20, 20, WS_POPUP | WS_VISIBLE, nullptr, a);  // the owner is a's top-level window
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner) << "a popup's parent is its owner";
  // The timer, capture and focus are placed on descendants so the checks below show that
  // destroying the top window releases all of them.
  SetTimer(a1, 1, 100, nullptr);
  SetCapture(b);
  SetFocus(a1);
  Clear();
  EXPECT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Logged& l : Log({WM_DESTROY, WM_NCDESTROY})) got.push_back({l.hwnd, l.msg});
  // The owned window is destroyed completely first. Then WM_DESTROY goes parent first and depth
  // first (owner, a, a1, b), and WM_NCDESTROY goes children first (a1, a, b, owner).
  std::vector<std::pair<HWND, UINT>> want{
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY}, {a, WM_DESTROY}, {a1, WM_DESTROY},
      {b, WM_DESTROY},     {a1, WM_NCDESTROY},    {a, WM_NCDESTROY},   {b, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  // The capture holder is told exactly once that it lost the capture.
  EXPECT_EQ(Count(b, WM_CAPTURECHANGED), 1);
  for (HWND h : {owner, a, a1, b, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(platform_test::LiveTimers(), 0);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
  // Destroying a handle that is already gone fails.
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowTest, StaleAndForeignHandlesFailQuietly) {
  HWND h = Top(0, 0, 10, 10);
  DestroyWindow(h);
  HWND again = Top(0, 0, 10, 10);
  EXPECT_NE(again, h) << "a reused entry gets a new generation";
  // A value that was never handed out as a handle; each call below must treat it the same way as
  // the stale handle h.
  HWND foreign = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345678));
  for (HWND bad : {h, foreign}) {
    // r is preset so a call that fails does not read an uninitialised rectangle.
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowLongPtrA(bad, GWLP_USERDATA), 0);
    EXPECT_EQ(SetWindowLongPtrA(bad, GWLP_USERDATA, 5), 0);
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
    EXPECT_EQ(GetDC(bad), nullptr);
    EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
    // SetCapture returns the previous capture, which is none, and the capture stays unset.
    EXPECT_EQ(SetCapture(bad), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetFocus(bad), nullptr);
    EXPECT_EQ(GetParent(bad), nullptr);
    EXPECT_FALSE(DestroyWindow(bad));
    // A bad parent also makes child creation fail.
    EXPECT_EQ(CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, bad, nullptr, nullptr, nullptr), nullptr);
  }
  // None of the failed calls disturbed the live window that reused the entry.
  EXPECT_TRUE(IsWindow(again));
}

TEST_F(WindowTest, WindowWordsAndExtraBytes) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  // The class gives 2 * sizeof(LONG_PTR) extra bytes. Set returns the previous value, which is 0
  // in a fresh window.
  EXPECT_EQ(SetWindowLongPtrA(h, 0, 0x1122334455667788LL), 0);
  EXPECT_EQ(GetWindowLongPtrA(h, 0), 0x1122334455667788LL);
  EXPECT_EQ(SetWindowLongPtrA(h, sizeof(LONG_PTR), -3), 0);
  EXPECT_EQ(GetWindowLongPtrA(h, sizeof(LONG_PTR)), -3);
  // Offsets count bytes, so with an 8-byte LONG_PTR, offset 4 reads the upper half of
  // 0x1122334455667788, which is 0x11223344.
  EXPECT_EQ(GetWindowLongA(h, 4), static_cast<LONG>(0x11223344)) << "bytes, little-endian";
  // Past the end: nothing read or written.
  EXPECT_EQ(GetWindowLongPtrA(h, 2 * sizeof(LONG_PTR) - 4), 0);
  // Offset 16 is entirely past the end, so the write is dropped and 0 comes back.
  EXPECT_EQ(SetWindowLongPtrA(h, 2 * sizeof(LONG_PTR), 9), 0);
  // A 4-byte read at offset 12 fits, and gives the upper half of -3, which is 0xFFFFFFFF, or -1.
  EXPECT_EQ(GetWindowLongA(h, 2 * sizeof(LONG_PTR) - 4), -1) << "the last four bytes of -3";

  EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 42);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE), static_cast<LONG>(WS_POPUP));
  SetWindowLongA(h, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
  // The last argument becomes the child's GWL_ID, and GWLP_HWNDPARENT reads back the parent
  // handle.
  HWND c = Child(h, 0, 0, 5, 5, WS_CHILD, 1005);
  EXPECT_EQ(GetWindowLongPtrA(c, GWL_ID), 1005);
  EXPECT_EQ(GetWindowLongPtrA(c, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(h));
  HWND other = Top(0, 0, 10, 10, WS_POPUP);
  // Setting a child, c, as the owner resolves to c's top-level window, h.
  SetWindowLongPtrA(other, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(c));
  EXPECT_EQ(GetWindow(other, GW_OWNER), h) << "the owner is always a top-level window";
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l);
// The procedure SetWindowLongPtrA returned, which is the fixture's Proc; Subclass forwards every
// message except WM_USER + 1 to it.
WNDPROC g_old = nullptr;
// Counts the messages Subclass forwarded.
int g_subclassed = 0;

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Answered here and never forwarded, so the fixture's log never sees it.
  if (m == WM_USER + 1) return 77;
  ++g_subclassed;
  return CallWindowProcA(g_old, h, m, w, l);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureWord) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  g_subclassed = 0;
  // SetWindowLongPtrA on GWLP_WNDPROC returns the previous procedure, which must be kept so
  // messages can be passed on.
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(g_old, &UserTest::Proc);
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
  Clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 77);
  EXPECT_TRUE(Msgs().empty()) << "answered by the subclass alone";
  SendMessageA(h, WM_USER + 2, 0, 0);
  EXPECT_EQ(g_subclassed, 1);
  EXPECT_EQ(Msgs(), std::vector<UINT>{WM_USER + 2}) << "passed on to the old procedure";
  // A posted message is dispatched by Pump through the new procedure, so the count reaches 2.
  PostMessageA(h, WM_USER + 3, 0, 0);
  Pump();
  EXPECT_EQ(g_subclassed, 2) << "dispatching goes through the new procedure";
}

TEST_F(WindowTest, TreeOrderAndNavigation) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 0, 0, 10, 10);
  HWND b = Child(top, 0, 0, 10, 10);
  HWND c = Child(top, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "the first created child comes first";
  EXPECT_EQ(GetTopWindow(top), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetAncestor(a, GA_PARENT), top);
  // GetParent gives null for a top-level window, but GA_PARENT gives the desktop.
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  HWND deep = Child(c, 0, 0, 5, 5);
  EXPECT_EQ(GetAncestor(deep, GA_ROOT), top);
  EXPECT_TRUE(IsChild(top, deep));
  // deep lies under c, not under a, so IsChild(a, deep) is false.
  EXPECT_FALSE(IsChild(a, deep));
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));

  // HWND_TOP puts c first among its siblings; HWND_BOTTOM then restores the order a, b, c.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);

  // SetParent returns the old parent, c.
  EXPECT_EQ(SetParent(deep, a), c);
  EXPECT_EQ(GetParent(deep), a);
  // Putting a under its own descendant would make a cycle, so SetParent refuses and returns null.
  EXPECT_EQ(SetParent(a, deep), nullptr) << "a window cannot go under its own child";
}

TEST_F(WindowTest, GeometryAndCoordinates) {
  // A popup has no frame, so the client origins add up directly: inner is at 100+10+5 = 115 and
  // 50+20+5 = 75, and its right edge is 115+10 = 125.
  HWND top = Top(100, 50, 200, 150, WS_POPUP | WS_VISIBLE);
  HWND child = Child(top, 10, 20, 50, 40);
  HWND inner = Child(child, 5, 5, 10, 10);
  RECT r;
  ASSERT_TRUE(GetWindowRect(inner, &r));
  EXPECT_EQ(r.left, 115);
  EXPECT_EQ(r.top, 75);
  EXPECT_EQ(r.right, 125);
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 40);
  POINT p{1, 2};
  // The child's client origin is (110, 70), so (1, 2) maps to (111, 72); relative to inner at
  // (115, 75) that is (-4, -3).
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 72);
  ScreenToClient(inner, &p);
  EXPECT_EQ(p.x, -4);
  EXPECT_EQ(p.y, -3);
  POINT pts[2] = {{0, 0}, {3, 4}};
  // inner's origin lies (15, 25) inside top's client area, so (3, 4) becomes (18, 29). The return
  // value packs that offset, x in the low word and y in the high word.
  int delta = MapWindowPoints(inner, top, pts, 2);
  EXPECT_EQ(pts[1].x, 18);
  EXPECT_EQ(pts[1].y, 29);
  EXPECT_EQ(static_cast<short>(LOWORD(delta)), 15);
  EXPECT_EQ(static_cast<short>(HIWORD(delta)), 25);
  // A null source means screen coordinates: pts[0], now (15, 25), becomes 15 - 100 = -85 in top's
  // client area.
  MapWindowPoints(nullptr, top, pts, 1);
  EXPECT_EQ(pts[0].x, 15 - 100);

  // Moving sends WM_WINDOWPOSCHANGED and, from its default handling, WM_MOVE and WM_SIZE.
  Clear();
  MoveWindow(child, 30, 40, 60, 70, TRUE);
  EXPECT_EQ(MsgsOf(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  for (const Logged& l : Log({WM_SIZE, WM_MOVE})) {
    if (l.msg == WM_SIZE) {
      // WM_SIZE carries the new client size, and WM_MOVE carries the client position within the
      // parent.
      EXPECT_EQ(l.lParam, MAKELPARAM(60, 70));
    } else {
      EXPECT_EQ(l.lParam, MAKELPARAM(30, 40));
    }
  }
  Clear();
  // The size equals the current 60 x 70 and the position is kept, so no WM_SIZE or WM_MOVE is
  // sent.
  SetWindowPos(child, nullptr, 0, 0, 60, 70, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_TRUE(MsgsOf(child, {WM_SIZE, WM_MOVE}).empty()) << "nothing changed";

  // A top-level window's display window follows it.
  SetWindowTextA(top, "moved top");
  int id = DisplayIdOf(top);
  ASSERT_NE(id, 0);
  // Without a frame, the display window takes exactly the rectangle given here.
  SetWindowPos(top, nullptr, 7, 8, 90, 60, SWP_NOZORDER);
  int x, y, w, h;
  headless::Geometry(id, x, y, w, h);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 60);
}

TEST_F(WindowTest, ShowEnableAndMinimize) {
  HWND top = Top(0, 0, 100, 100, WS_OVERLAPPED | WS_CAPTION);
  HWND child = Child(top, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(child)) << "visible only with its ancestors";
  Clear();
  // ShowWindow returns whether the window was visible before: false the first time, true the
  // second. Only the first call sends WM_SHOWWINDOW.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(MsgsOf(top, {WM_SHOWWINDOW}).size(), 1u);
  EXPECT_TRUE(ShowWindow(top, SW_SHOW)) << "it was visible";
  EXPECT_EQ(MsgsOf(top, {WM_SHOWWINDOW}).size(), 1u) << "no second WM_SHOWWINDOW";

  Clear();
  // EnableWindow returns whether the window was disabled before. The repeated disable changes
  // nothing, so only two WM_ENABLE messages are logged: FALSE, then TRUE.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE)) << "it was disabled";
  EXPECT_TRUE(EnableWindow(child, TRUE));
  std::vector<Logged> enables = Log({WM_ENABLE});
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));

  SetWindowTextA(top, "minimized top");
  int id = DisplayIdOf(top);
  Clear();
  // Minimising sets WS_MINIMIZE, minimises the display window and sends exactly one WM_SIZE with
  // SIZE_MINIMIZED.
  ShowWindow(top, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(top));
  EXPECT_TRUE(GetWindowLongA(top, GWL_STYLE) & WS_MINIMIZE);
  EXPECT_TRUE(headless::IsMinimized(id));
  std::vector<Logged> sizes = Log({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  Clear();
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsIconic(top));
  sizes = Log({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  // The restoring WM_SIZE carries the client size, 100 x 100.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(100, 100));
}

TEST_F(WindowTest, TextIsTheDisplayTitleAndIconsGoToTheDisplay) {
  HWND top = Top(0, 0, 40, 40, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  // The title is stored as UTF-8 bytes: "Welcome " is 8 bytes and each two-byte sequence adds 2,
  // so the length is 8+2+1+2 = 13.
  SetWindowTextA(top, "Welcome \xC3\xA9t\xC3\xA9");
  int id = DisplayIdOf(top);
  ASSERT_NE(id, 0);
  EXPECT_EQ(headless::Title(id), "Welcome \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(GetWindowTextLengthA(top), 13);
  char cut[10];
  // Ten bytes leave room for 9 characters. Copying the next two-byte sequence after "Welcome "
  // would need 10, so the copy stops at 8.
  EXPECT_EQ(GetWindowTextA(top, cut, sizeof cut), 8) << "a UTF-8 sequence is not cut in two";
  EXPECT_STREQ(cut, "Welcome ");

  HICON icon = gdi::SystemIcon(IDI_APPLICATION);
  ASSERT_NE(icon, nullptr);
  // WM_SETICON returns the previous icon: 0 the first time, then this icon when it is replaced by
  // 0. A kind that was never set, ICON_BIG, reads back 0.
  EXPECT_EQ(SendMessageA(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(top, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageA(top, WM_GETICON, ICON_BIG, 0), 0);
  display::Image shown;
  ASSERT_TRUE(headless::WindowIcon(id, &shown));
  EXPECT_GT(shown.width, 0);
  EXPECT_EQ(SendMessageA(top, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon)) << "the previous icon";
}

TEST_F(WindowTest, CloseBoxClosesThroughSysCommandAndClose) {
  HWND top = Top(0, 0, 40, 40, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  SetWindowTextA(top, "closing");
  int id = DisplayIdOf(top);
  ASSERT_NE(id, 0);
  Clear();
  // Works the display's close button. Pump dispatches the result, which runs SC_CLOSE, then
  // WM_CLOSE, then destruction.
  headless::CloseBox(id);
  Pump();
  EXPECT_EQ(Msgs({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(Log({WM_SYSCOMMAND})[0].wParam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(top));
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

TEST_F(WindowTest, ExtremeGeometryAndOrdinalTextsAreTakenSafely) {
  // The ordinal title and the out-of-range geometry must be stored without error. Coordinates are
  // clamped to ±32767, and the negative height becomes 0.
  HWND h = CreateWindowExA(0, UserTest::kClass, MAKEINTRESOURCEA(5), WS_POPUP | WS_VISIBLE, 0x7FFFFFF0, -0x7FFFFFF0,
                           0x7FFFFFFF, -5, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  RECT r;
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.top, -32767);
  EXPECT_EQ(r.bottom - r.top, 0) << "a negative size is no size";
  EXPECT_LE(r.right - r.left, 32767);
  EXPECT_EQ(GetWindowTextLengthA(h), 0) << "an ordinal is no text";
  // INT_MIN and INT_MAX are clamped the same way, to -32767 and 32767.
  EXPECT_TRUE(SetWindowPos(h, nullptr, INT_MIN, INT_MAX, INT_MAX, INT_MAX, SWP_NOZORDER));
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(r.left, -32767);
  EXPECT_EQ(r.top, 32767);
  POINT p{INT_MAX - 5, 0};
  // A point far to the right is over no window of the program, so the desktop is returned.
  EXPECT_EQ(WindowFromPoint(p), GetDesktopWindow());
  // WM_SETTEXT with an ordinal succeeds but stores no text.
  EXPECT_TRUE(SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(7))));
  EXPECT_EQ(GetWindowTextLengthA(h), 0);
  // Paints the clamped window once through the message loop.
  InvalidateRect(h, nullptr, TRUE);
  Pump();
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

// Gets one character per hook call on creation, so the order of the chain can be read as a string.
std::vector<char> g_chain;
HHOOK g_first = nullptr, g_second = nullptr;

LRESULT CALLBACK FirstHook(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) g_chain.push_back('1');
  return CallNextHookEx(g_first, code, w, l);
}

// Unhooks itself inside its first call, as a framework does once it has met its window; the
// chain must still go on to the hook before it.
LRESULT CALLBACK SecondHook(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    g_chain.push_back('2');
    UnhookWindowsHookEx(g_second);
  }
  // g_second has already been unhooked here, yet the call must still reach FirstHook.
  return CallNextHookEx(g_second, code, w, l);
}

// A nonzero answer to HCBT_CREATEWND refuses the creation.
LRESULT CALLBACK RefusingHook(int code, WPARAM, LPARAM) { return code == HCBT_CREATEWND ? 1 : 0; }

TEST_F(WindowTest, HooksChainNewestFirstAndMayUnhookThemselvesOnTheWay) {
  g_chain.clear();
  // Both hooks are set with thread 0. The newer one, g_second, is called first.
  g_first = SetWindowsHookExA(WH_CBT, FirstHook, nullptr, 0);
  g_second = SetWindowsHookExA(WH_CBT, SecondHook, nullptr, 0);
  EXPECT_EQ(SetWindowsHookExA(99, FirstHook, nullptr, 0), nullptr) << "only the CBT hook";
  Top(0, 0, 5, 5, WS_POPUP);
  Top(0, 0, 5, 5, WS_POPUP);
  // First creation: "2" then "1"; SecondHook has removed itself. Second creation: only "1".
  // Together that gives "211".
  EXPECT_EQ(std::string(g_chain.begin(), g_chain.end()), "211");
  EXPECT_FALSE(UnhookWindowsHookEx(g_second)) << "already gone";
  EXPECT_TRUE(UnhookWindowsHookEx(g_first));

  // The refusal comes before any message, so the log stays empty and no window remains.
  HHOOK refuse = SetWindowsHookExA(WH_CBT, RefusingHook, nullptr, 0);
  int before = platform_test::LiveWindows();
  Clear();
  EXPECT_EQ(CreateWindowExA(0, UserTest::kClass, "no", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_TRUE(Msgs().empty()) << "refused before any message";
  EXPECT_EQ(platform_test::LiveWindows(), before);
  UnhookWindowsHookEx(refuse);
}

// A top-level window's rectangle takes in the frame the desktop draws around it: positions
// asked for are the frame's, the client area sits inside it, and a window without a caption
// has no frame.
TEST_F(WindowTest, TheDesktopsFrameBelongsToTheWindowRectangle) {
  // The extents are left, top, right and bottom. A 200 x 100 request becomes a window of 200+3+5 =
  // 208 by 100+24+7 = 131, with the client origin at (103, 74).
  headless::SetFrameExtents(3, 24, 5, 7);
  HWND h = Top(100, 50, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND bare = Top(10, 10, 40, 20, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(h, "framed");
  Pump();
  RECT r;
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 208);
  EXPECT_EQ(r.bottom - r.top, 131);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  EXPECT_EQ(origin.x, 103);
  EXPECT_EQ(origin.y, 74);
  int x = 0, y = 0, w = 0, hh = 0;
  headless::Geometry(DisplayIdOf(h), x, y, w, hh);
  EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({103, 74, 200, 100})) << "the display places the client area";

  // Moved and sized by its frame.
  ASSERT_TRUE(SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({0, 0, 300, 200}));
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 292);
  EXPECT_EQ(c.bottom, 169);
  headless::Geometry(DisplayIdOf(h), x, y, w, hh);
  EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({3, 24, 292, 169}));

  // A popup has no caption, so its rectangle is exactly the one it asked for.
  ASSERT_TRUE(GetWindowRect(bare, &r));
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({10, 10, 50, 30}));
}

// A creation hook sees the frame's position; what it leaves (or changes) is the frame's too,
// and the display window follows it.
LRESULT CALLBACK PassingHook(int code, WPARAM w, LPARAM l) { return CallNextHookEx(nullptr, code, w, l); }
// Rewrites the requested position and size. The new position is the frame's, while 180 x 90
// becomes the client size: the rectangle ends at 120+180+8 = 308 and 60+90+31 = 181.
LRESULT CALLBACK MovingHook(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(l)->lpcs;
    cs->x = 120;
    cs->y = 60;
    cs->cx = 180;
    cs->cy = 90;
  }
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(WindowTest, TheFrameIsKeptThroughTheCreationHook) {
  headless::SetFrameExtents(3, 24, 5, 7);
  struct Case {
    HOOKPROC hook;
    std::vector<LONG> rect;   // GetWindowRect
    std::vector<int> client;  // the display window: client origin and size
  };
  // PassingHook leaves the request as it is: 100+208 = 308 and 50+131 = 181. MovingHook's values
  // give the same right and bottom edges by chance of the numbers.
  for (Case c : {Case{PassingHook, {100, 50, 308, 181}, {103, 74, 200, 100}},
                 Case{MovingHook, {120, 60, 308, 181}, {123, 84, 180, 90}}}) {
    HHOOK hook = SetWindowsHookExA(WH_CBT, c.hook, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    HWND h = Top(100, 50, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Unhooked straight after creation, so each hook affects only its own window.
    UnhookWindowsHookEx(hook);
    ASSERT_NE(h, nullptr);
    Pump();
    RECT r;
    ASSERT_TRUE(GetWindowRect(h, &r));
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), c.rect);
    int x = 0, y = 0, w = 0, hh = 0;
    headless::Geometry(DisplayIdOf(h), x, y, w, hh);
    EXPECT_EQ(std::vector<int>({x, y, w, hh}), c.client);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    EXPECT_EQ(origin.x, c.client[0]);
    EXPECT_EQ(origin.y, c.client[1]);
    DestroyWindow(h);
  }
}

}  // namespace
}  // namespace usertest
