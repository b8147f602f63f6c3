// Message maps through real messages: typed handlers and their arguments, the walk along
// the base maps, subclassing, DefWindowProc reaching the original procedure, the handle
// maps and their temporary objects.
#include <string>
#include <vector>

#include "WindowFixture.h"

namespace {

// Three private message ids above WM_APP: WM_BASE_ONLY is mapped only in CBaseWnd, WM_DERIVED_ONLY
// only in CProbeWnd, and WM_OVERRIDDEN in both, so the test can tell which map served each one.
#define WM_BASE_ONLY (WM_APP + 1)
#define WM_OVERRIDDEN (WM_APP + 2)
#define WM_DERIVED_ONLY (WM_APP + 3)

// Its map is the base map that the lookup reaches after CProbeWnd's own entries. `log` records
// which ON_MESSAGE handlers ran, in order.
class CBaseWnd : public CWnd {
 public:
  std::vector<std::string> log;
  // The handler returns w + l so one result shows that both arguments arrived: sending 40 and 2
  // gives 42.
  afx_msg LRESULT OnBaseOnly(WPARAM w, LPARAM l) { log.push_back("base-only"); return (LRESULT)(w + l); }
  afx_msg LRESULT OnOverriddenInBase(WPARAM, LPARAM) { log.push_back("base-overridden"); return 1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
  ON_MESSAGE(WM_OVERRIDDEN, OnOverriddenInBase)
END_MESSAGE_MAP()

class CProbeWnd : public CBaseWnd {
 public:
  CString createName;
  int created = 0;
  UINT moveFlags = 0;
  CPoint movePoint, downPoint;
  UINT_PTR timerId = 0;
  // These start at values that no test message carries, so a match after a send shows that the
  // typed handler wrote them.
  UINT sizeType = 99;
  int sizeCx = -1, sizeCy = -1;
  HDC eraseDC = NULL;
  CWnd* captureGainer = NULL;
  int captureChanges = 0;
  UINT setCursorHit = 0, setCursorMsg = 0;
  CWnd* setCursorWnd = NULL;
  // This starts as a non-null dummy pointer, so a NULL old window passed to OnSetFocus differs
  // from the handler never running.
  CWnd* focusFrom = (CWnd*)1;
  int destroyed = 0;

  // The handler counts and records the creation name, then chains to CBaseWnd so the default
  // creation handling still decides the result. CreateEx can only report created == 1 if the
  // object already receives WM_CREATE, that is, if it was attached before that message.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    ++created;
    createName = cs->lpszName;
    return CBaseWnd::OnCreate(cs);
  }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point) { moveFlags = nFlags; movePoint = point; }
  // The handler takes the mouse capture, so the test can then check GetCapture and watch the
  // capture being lost to another window.
  afx_msg void OnLButtonDown(UINT, CPoint point) { downPoint = point; SetCapture(); }
  // The timer is killed inside its own handler, so it fires once and the waiting loop in the timer
  // test sees a single id.
  afx_msg void OnTimer(UINT_PTR nIDEvent) { timerId = nIDEvent; KillTimer(nIDEvent); }
  afx_msg void OnSize(UINT nType, int cx, int cy) { sizeType = nType; sizeCx = cx; sizeCy = cy; }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { eraseDC = pDC->m_hDC; return TRUE; }
  afx_msg void OnCaptureChanged(CWnd* pWnd) { ++captureChanges; captureGainer = pWnd; }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    setCursorWnd = pWnd; setCursorHit = nHitTest; setCursorMsg = message;
    return TRUE;
  }
  afx_msg void OnSetFocus(CWnd* pOldWnd) { focusFrom = pOldWnd; }
  afx_msg void OnDestroy() { ++destroyed; CBaseWnd::OnDestroy(); }
  afx_msg LRESULT OnOverridden(WPARAM, LPARAM) { log.push_back("derived-overridden"); return 2; }
  afx_msg LRESULT OnDerivedOnly(WPARAM, LPARAM) { log.push_back("derived-only"); return 3; }
  DECLARE_MESSAGE_MAP()
};

// This map lists only CProbeWnd's own entries. WM_BASE_ONLY is found by walking on to CBaseWnd's
// map. WM_OVERRIDDEN is found here first, so the base entry never runs for this class.
BEGIN_MESSAGE_MAP(CProbeWnd, CBaseWnd)
  ON_WM_CREATE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_WM_SETFOCUS()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OVERRIDDEN, OnOverridden)
  ON_MESSAGE(WM_DERIVED_ONLY, OnDerivedOnly)
END_MESSAGE_MAP()

class MessageMapTest : public WindowTest {
 protected:
  // A framework window created as a top-level popup at (200, 150), 120 x 80.
  bool CreateProbe(CProbeWnd& w) {
    // With no frame style, the window rect runs from (200, 150) to (320, 230) and the client area
    // is the full 120 x 80. The geometry and centring tests rely on these numbers.
    return w.CreateEx(0, NULL, "probe", WS_POPUP | WS_VISIBLE, 200, 150, 120, 80, NULL, NULL) != FALSE;
  }
};

TEST_F(MessageMapTest, CreateExAttachesBeforeWmCreateAndDestroyDetaches) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  EXPECT_EQ(w.created, 1);
  EXPECT_STREQ(w.createName, "probe");
  // FromHandlePermanent returns only an object bound to the handle, not a temporary wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
  HWND h = w.m_hWnd;
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_EQ(w.destroyed, 1);
  // After DestroyWindow, the object is detached both ways: m_hWnd is cleared and the old handle no
  // longer maps to it.
  EXPECT_EQ(w.m_hWnd, (HWND)NULL);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

TEST_F(MessageMapTest, MessagesWalkTheBaseMapsAndTheMostDerivedEntryWins) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  // SendMessage returns the handler's LRESULT, so the base-only handler's 40 + 2 comes back as 42.
  EXPECT_EQ(w.SendMessage(WM_BASE_ONLY, 40, 2), 42);
  EXPECT_EQ(w.SendMessage(WM_OVERRIDDEN), 2);
  EXPECT_EQ(w.SendMessage(WM_DERIVED_ONLY), 3);
  EXPECT_EQ(w.log, (std::vector<std::string>{"base-only", "derived-overridden", "derived-only"}));
  // A base object of the same window class does not know the derived entries.
  CBaseWnd b;
  ASSERT_TRUE(b.CreateEx(0, NULL, "base", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  // The plain base object finds WM_OVERRIDDEN only in its own map, so the base handler answers 1.
  EXPECT_EQ(b.SendMessage(WM_OVERRIDDEN), 1);
  EXPECT_EQ(b.SendMessage(WM_DERIVED_ONLY), 0) << "unmapped: the default window procedure";
  EXPECT_EQ(b.log, (std::vector<std::string>{"base-overridden"}));
}

TEST_F(MessageMapTest, UnmappedMessagesReachTheDefaultProcedure) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  w.SetWindowText("changed");
  // The buffer is zeroed, and its size is passed as the capacity that WM_GETTEXT may fill.
  char text[32] = {0};
  // No map has WM_GETTEXT, so the default procedure answers with the length of "changed", which is
  // 7.
  EXPECT_EQ(w.SendMessage(WM_GETTEXT, sizeof text, (LPARAM)text), 7);
  EXPECT_STREQ(text, "changed");
  CString s;
  w.GetWindowText(s);
  EXPECT_STREQ(s, "changed");
  EXPECT_EQ(w.GetWindowTextLength(), 7);
}

TEST_F(MessageMapTest, TypedHandlersReceiveTheMessagesArguments) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  // Mouse: client coordinates, signed halves, flags.
  w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 17));
  EXPECT_EQ(w.moveFlags, (UINT)(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(w.movePoint, CPoint(-3, 17));
  // Size.
  w.SendMessage(WM_SIZE, 2, MAKELPARAM(640, 430));
  EXPECT_EQ(w.sizeType, 2u);
  EXPECT_EQ(w.sizeCx, 640);
  EXPECT_EQ(w.sizeCy, 430);
  // Set cursor: the window, a signed hit test and the mouse message.
  w.SendMessage(WM_SETCURSOR, (WPARAM)w.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(w.setCursorWnd, &w);
  EXPECT_EQ(w.setCursorHit, (UINT)HTCLIENT);
  EXPECT_EQ(w.setCursorMsg, (UINT)WM_MOUSEMOVE);
  // HTERROR is negative and is cast to WORD to fit the low word. Comparing as int shows that the
  // handler got it sign-extended, not as a large unsigned value.
  w.SendMessage(WM_SETCURSOR, (WPARAM)w.m_hWnd, MAKELPARAM((WORD)HTERROR, WM_LBUTTONDOWN));
  EXPECT_EQ((int)w.setCursorHit, HTERROR);
  // Erase: the device context of the message.
  HDC hdc = ::GetDC(w.m_hWnd);
  EXPECT_EQ(w.SendMessage(WM_ERASEBKGND, (WPARAM)hdc), TRUE);
  EXPECT_EQ(w.eraseDC, hdc);
  ::ReleaseDC(w.m_hWnd, hdc);
}

TEST_F(MessageMapTest, RealInputTimersAndCaptureReachTheirHandlers) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  CProbeWnd other;
  // The second window sits at (500, 500), away from the point the pointer is moved to, so the
  // input lands on w.
  ASSERT_TRUE(other.CreateEx(0, NULL, "other", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50, NULL, NULL));
  // Screen (210, 160) minus w's origin (200, 150) gives client (10, 10), which both mouse handlers
  // must report.
  headless::MouseMove(210, 160);
  headless::MouseDown(1);
  // Pump dispatches the queued input, so the move and the press reach the handlers before the
  // asserts.
  Pump();
  EXPECT_EQ(w.movePoint, CPoint(10, 10));
  EXPECT_EQ(w.downPoint, CPoint(10, 10));
  EXPECT_EQ(CWnd::GetCapture(), &w);
  // Another window takes the capture: the loser hears who gained it.
  other.SetCapture();
  EXPECT_EQ(w.captureChanges, 1);
  EXPECT_EQ(w.captureGainer, &other);
  ::ReleaseCapture();
  headless::MouseUp(1);

  // With a window given, SetTimer returns the requested id, 7.
  EXPECT_EQ(w.SetTimer(7, 40, NULL), 7u);
  headless::SetIdleHandler(nullptr);  // the clock jumps to the timer's deadline
  MSG msg;
  // The guard caps the loop at 100 messages so the test cannot hang. The loop stops as soon as the
  // timer handler has run or GetMessage returns zero.
  for (int guard = 0; guard < 100 && w.timerId == 0 && ::GetMessageA(&msg, NULL, 0, 0); ++guard)
    ::DispatchMessageA(&msg);
  EXPECT_EQ(w.timerId, 7u);
}

// ---------------------------------------------------------------------------------------
// Subclassing
// ---------------------------------------------------------------------------------------
class CSubclassProbe : public CStatic {
 public:
  int preSubclassCalls = 0;
  bool attachedInPreSubclass = false;
  // This starts true, so a false value proves that the check ran and found a procedure other than
  // the framework's.
  bool oursInPreSubclass = true;
  std::vector<UINT> defaults;  // messages that reached DefWindowProc
  void PreSubclassWindow() override {
    ++preSubclassCalls;
    // The object counts as attached only if m_hWnd is set and the permanent map already returns
    // this object.
    attachedInPreSubclass = m_hWnd != NULL && CWnd::FromHandlePermanent(m_hWnd) == this;
    // This compares the window's current procedure with the framework's. The value tells whether
    // the procedure swap has happened yet.
    oursInPreSubclass = (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == AfxGetAfxWndProc();
    CStatic::PreSubclassWindow();
  }
  // The override logs the message and forwards it. For the subclassed static, the forwarded
  // WM_GETTEXT reaches the control's own procedure, which fills the text.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    defaults.push_back(message);
    return CStatic::DefWindowProc(message, wParam, lParam);
  }
};

TEST_F(MessageMapTest, SubclassRunsPreSubclassBeforeOurProcedureAndKeepsTheOriginal) {
  HWND parent = MakeTopLevel();
  HWND label = ::CreateWindowExA(0, "Static", "plain text", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, parent,
                                 (HMENU)(UINT_PTR)55, NULL, NULL);
  ASSERT_NE(label, (HWND)NULL);
  // The static control's own procedure is saved, so the test can check that it is kept as
  // m_pfnSuper and restored by UnsubclassWindow.
  WNDPROC original = (WNDPROC)::GetWindowLongPtrA(label, GWLP_WNDPROC);

  CSubclassProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(label));
  EXPECT_EQ(probe.preSubclassCalls, 1);
  EXPECT_TRUE(probe.attachedInPreSubclass);
  EXPECT_FALSE(probe.oursInPreSubclass) << "PreSubclassWindow runs before our procedure takes over";
  EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(label, GWLP_WNDPROC), AfxGetAfxWndProc());
  EXPECT_EQ(probe.m_pfnSuper, original);

  // An unmapped message goes through DefWindowProc to the static control's own procedure.
  char text[32] = {0};
  // The answer is 10, the length of "plain text", and it comes from the original static procedure.
  EXPECT_EQ(::SendMessageA(label, WM_GETTEXT, sizeof text, (LPARAM)text), 10);
  EXPECT_STREQ(text, "plain text");
  ASSERT_FALSE(probe.defaults.empty());
  EXPECT_EQ(probe.defaults.back(), (UINT)WM_GETTEXT);

  // Subclassing a window already bound to another object is refused.
  CSubclassProbe second;
  // The label is already bound to probe, so a second subclass is refused before any hook runs.
  EXPECT_FALSE(second.SubclassWindow(label));
  EXPECT_EQ(second.preSubclassCalls, 0);

  // Unsubclassing returns the handle, puts the original procedure back and removes the permanent
  // binding, but does not destroy the window.
  EXPECT_EQ(probe.UnsubclassWindow(), label);
  EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(label, GWLP_WNDPROC), original);
  EXPECT_EQ(CWnd::FromHandlePermanent(label), nullptr);
  EXPECT_TRUE(::IsWindow(label)) << "unsubclassing leaves the window";
}

TEST_F(MessageMapTest, SubclassDlgItemFindsTheChildAndRefusesMissingOnes) {
  HWND parent = MakeTopLevel();
  ::CreateWindowExA(0, "Static", "x", WS_CHILD, 0, 0, 10, 10, parent, (HMENU)(UINT_PTR)77, NULL, NULL);
  // The raw parent has no object of its own, so FromHandle supplies a temporary wrapper for it.
  CWnd* pParent = CWnd::FromHandle(parent);
  CSubclassProbe probe, missing;
  EXPECT_TRUE(probe.SubclassDlgItem(77, pParent));
  EXPECT_EQ(probe.GetDlgCtrlID(), 77);
  // No child has id 78, so the call fails without calling PreSubclassWindow.
  EXPECT_FALSE(missing.SubclassDlgItem(78, pParent));
  EXPECT_EQ(missing.preSubclassCalls, 0);
}

TEST_F(MessageMapTest, DestroyingTheWindowDetachesTheObjectAndTheDestructorDestroysAWindowLeft) {
  HWND parent = MakeTopLevel();
  HWND label = ::CreateWindowExA(0, "Static", "x", WS_CHILD, 0, 0, 10, 10, parent, NULL, NULL, NULL);
  {
    CSubclassProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(label));
    ::DestroyWindow(label);
    EXPECT_EQ(probe.m_hWnd, (HWND)NULL);
  }
  HWND kept = ::CreateWindowExA(0, "Static", "y", WS_CHILD, 0, 0, 10, 10, parent, NULL, NULL, NULL);
  {
    CSubclassProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(kept));
  }
  EXPECT_FALSE(::IsWindow(kept)) << "the object's destructor destroys the window it still holds";
}

// ---------------------------------------------------------------------------------------
// Handle maps
// ---------------------------------------------------------------------------------------
TEST_F(MessageMapTest, FromHandleMakesOneTemporaryObjectPerWindowFreedWithTheTempMap) {
  // Temporary objects are cleared first, so the count below reflects only this test.
  framework_test::DeleteTempMaps();
  HWND a = MakeTopLevel("a");
  HWND b = MakeTopLevel("b");
  CWnd* pa = CWnd::FromHandle(a);
  ASSERT_NE(pa, nullptr);
  // A repeated lookup returns the same temporary object rather than a second one.
  EXPECT_EQ(CWnd::FromHandle(a), pa);
  EXPECT_EQ(CWnd::FromHandlePermanent(a), nullptr);
  EXPECT_NE(CWnd::FromHandle(b), pa);
  // A NULL handle yields nullptr and creates nothing, so the count stays at 2, one each for a and
  // b.
  EXPECT_EQ(CWnd::FromHandle(NULL), nullptr);
  EXPECT_EQ(framework_test::TempWindowObjects(), 2);
  CWnd::DeleteTempMap();
  EXPECT_EQ(framework_test::TempWindowObjects(), 0);
  EXPECT_TRUE(::IsWindow(a)) << "temporary objects never destroy their window";

  // A permanent object wins over a temporary one.
  CWnd::FromHandle(a);
  CWnd owner;
  ASSERT_TRUE(owner.Attach(a));
  EXPECT_EQ(CWnd::FromHandle(a), &owner);
  // Detach returns the handle and unbinds it, leaving the window alive.
  EXPECT_EQ(owner.Detach(), a);
}

TEST_F(MessageMapTest, TemporaryObjectsOfDestroyedWindowsGoWhenAFrameworkWindowIsDestroyed) {
  // Temporary objects are cleared first. The test then leaves one temporary object pointing at a
  // destroyed window.
  framework_test::DeleteTempMaps();
  HWND a = MakeTopLevel("a");
  CWnd::FromHandle(a);
  ::DestroyWindow(a);
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  w.DestroyWindow();
  // Destroying a framework window removes the temporary objects of windows already gone, so the
  // count drops to zero.
  EXPECT_EQ(framework_test::TempWindowObjects(), 0);
}

TEST_F(MessageMapTest, AttachRefusesNullAndASecondOwner) {
  HWND a = MakeTopLevel("a");
  CWnd one, two;
  // A NULL handle is refused. a can have only one owner, so two's Attach fails while one holds it.
  EXPECT_FALSE(one.Attach(NULL));
  EXPECT_TRUE(one.Attach(a));
  EXPECT_FALSE(two.Attach(a));
  EXPECT_EQ(one.Detach(), a);
  // A second Detach finds nothing bound and returns NULL.
  EXPECT_EQ(one.Detach(), (HWND)NULL);
  EXPECT_TRUE(::IsWindow(a));
}

TEST_F(MessageMapTest, WrappersOfGeometryAndStyle) {
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  CRect rc;
  w.GetWindowRect(&rc);
  // The window rect is 200 + 120 = 320 wide and 150 + 80 = 230 high at its far edges. The client
  // rect equals the full size because the popup has no frame.
  EXPECT_EQ(rc, CRect(200, 150, 320, 230));
  w.GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 120, 80));
  CPoint pt(5, 6);
  w.ClientToScreen(&pt);
  // ClientToScreen adds the origin (200, 150): (5, 6) becomes (205, 156). The rect form shifts
  // both corners the same way.
  EXPECT_EQ(pt, CPoint(205, 156));
  CRect r2(1, 2, 3, 4);
  w.ClientToScreen(&r2);
  EXPECT_EQ(r2, CRect(201, 152, 203, 154));
  w.ScreenToClient(&r2);
  EXPECT_EQ(r2, CRect(1, 2, 3, 4));
  w.MoveWindow(CRect(10, 20, 60, 50));
  w.GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(10, 20, 60, 50));

  // ModifyStyle reports whether the style actually changed, so setting WS_DISABLED a second time
  // returns FALSE.
  EXPECT_TRUE(w.ModifyStyle(0, WS_DISABLED));
  EXPECT_TRUE(w.GetStyle() & WS_DISABLED);
  EXPECT_FALSE(w.ModifyStyle(0, WS_DISABLED)) << "nothing changed";
  EXPECT_TRUE(w.ModifyStyle(WS_DISABLED, 0));

  // The owner: the one set explicitly, else the parent.
  HWND parent = MakeTopLevel();
  CStatic child;
  ASSERT_TRUE(child.Create("c", WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 9));
  // With no owner set, GetOwner falls back to the parent. SetOwner then overrides it while
  // GetParent keeps the parent.
  EXPECT_EQ(child.GetOwner()->m_hWnd, parent);
  child.SetOwner(&w);
  EXPECT_EQ(child.GetOwner(), &w);
  EXPECT_EQ(child.GetParent()->m_hWnd, parent);
  EXPECT_EQ(child.GetDlgCtrlID(), 9);
  // GetDlgItem returns &child, not a temporary object, because child is bound permanently.
  EXPECT_EQ(CWnd::FromHandle(parent)->GetDlgItem(9), &child);
}

TEST_F(MessageMapTest, CenterWindowUsesTheWorkAreaWithoutAnOwnerAndTheOwnerOtherwise) {
  CRect area;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  CProbeWnd w;
  ASSERT_TRUE(CreateProbe(w));
  w.CenterWindow();
  CRect rc;
  w.GetWindowRect(&rc);
  // With no owner, the window is centred on the work area: centre minus half of 120 x 80, that is
  // 60 and 40.
  EXPECT_EQ(rc.left, (area.left + area.right) / 2 - 60);
  EXPECT_EQ(rc.top, (area.top + area.bottom) / 2 - 40);

  HWND owner = MakeTopLevel();  // (100, 100) 300 x 200
  CProbeWnd owned;
  ASSERT_TRUE(owned.CreateEx(0, NULL, "owned", WS_POPUP, 0, 0, 100, 50, owner, NULL));
  owned.CenterWindow();
  owned.GetWindowRect(&rc);
  // The owner's centre is (100 + 150, 100 + 100) = (250, 200). Minus half of 100 x 50, the owned
  // window lands at (200, 175, 300, 225).
  EXPECT_EQ(rc, CRect(200, 175, 300, 225));
}

}  // namespace
