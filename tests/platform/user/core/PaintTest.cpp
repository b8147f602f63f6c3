// Painting: update regions, erasing, the order of paints, propagation to children, clipping
// of paint and client DCs on the top-level surface, presenting.
#include "Fixture.h"

namespace usertest {
namespace {

using PaintTest = UserTest;

// Packs a colour as 0xRRGGBB, the form the tests compare PixelAt results against; for example,
// RGB(255,0,0) gives 0xFF0000.
uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// A WM_PAINT handler that fills the whole client area with a colour, clipped by the paint DC.
Behaviour Painter(COLORREF colour, std::vector<PAINTSTRUCT>* seen = nullptr) {
  // The fill rectangle reaches far past any client area, so only the paint DC's clipping limits
  // what gets coloured. The PAINTSTRUCT is recorded after EndPaint, with the fields BeginPaint
  // filled in.
  return [colour, seen](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    EXPECT_NE(hdc, nullptr);
    RECT all{-1000, -1000, 1000, 1000};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(hdc, &all, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    if (seen) seen->push_back(ps);
    *r = 0;
    return true;
  };
}

TEST_F(PaintTest, BeginPaintErasesWhenAskedAndReportsAnEraseNotDone) {
  HWND h = Top(0, 0, 50, 50, WS_POPUP | WS_VISIBLE);
  std::vector<PAINTSTRUCT> seen;
  behaviour[h] = Painter(kRed, &seen);
  Pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].fErase) << "the class brush erased it";

  // erase is the flag passed to InvalidateRect, and refuse makes WM_ERASEBKGND return 0. erases
  // and fErase are the erase count and the flag the painter should see.
  struct Case {
    BOOL erase;
    bool refuse;  // WM_ERASEBKGND answers 0
    int erases;
    BOOL fErase;
  };
  // With an erase that is handled, there is one erase and fErase is FALSE. With an erase that is
  // refused, the message is still sent once but fErase is TRUE, so the painter must erase itself.
  // Without an erase, no erase is sent.
  for (const Case& c : {Case{TRUE, false, 1, FALSE}, Case{TRUE, true, 1, TRUE}, Case{FALSE, false, 0, FALSE}}) {
    Behaviour paint = Painter(kRed, &seen);
    // paint is captured by copy because it is local to the iteration, while behaviour[h] outlives
    // it.
    behaviour[h] = [&, paint](HWND hw, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
      if (m == WM_ERASEBKGND && c.refuse) {
        *r = 0;
        return true;
      }
      return paint(hw, m, w, l, r);
    };
    seen.clear();
    Clear();
    RECT part{5, 6, 20, 30};
    InvalidateRect(h, &part, c.erase);
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Count(h, WM_ERASEBKGND), c.erases);
    EXPECT_EQ(seen[0].fErase, c.fErase);
    // rcPaint is exactly the invalidated part, 5,6 to 20,30.
    EXPECT_EQ(seen[0].rcPaint.left, 5);
    EXPECT_EQ(seen[0].rcPaint.top, 6);
    EXPECT_EQ(seen[0].rcPaint.right, 20);
    EXPECT_EQ(seen[0].rcPaint.bottom, 30);
    RECT left;
    EXPECT_FALSE(GetUpdateRect(h, &left, FALSE)) << "BeginPaint validated";
  }
}

TEST_F(PaintTest, TheClassBrushErasesAndThePaintIsClippedToTheUpdateRegion) {
  HWND h = Top(0, 0, 40, 40, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(h, "clip");
  int id = DisplayIdOf(h);
  // The class brush of COLOR_WINDOW erases the window, and the default handling paints nothing
  // over it.
  Pump();  // erased with COLOR_WINDOW, painted by the default handling
  EXPECT_EQ(headless::PixelAt(id, 10, 10), Pixel(GetSysColor(COLOR_WINDOW)));
  behaviour[h] = Painter(kRed);
  RECT part{0, 0, 10, 10};
  // No erase is asked for here, so the red fill stays inside 0,0 to 10,10 while 15,15 keeps the
  // background.
  InvalidateRect(h, &part, FALSE);
  Pump();
  EXPECT_EQ(headless::PixelAt(id, 5, 5), Pixel(kRed));
  EXPECT_EQ(headless::PixelAt(id, 15, 15), Pixel(GetSysColor(COLOR_WINDOW))) << "outside the update region";
}

TEST_F(PaintTest, ParentsPaintBeforeChildrenInTreeOrder) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP);
  HWND a = Child(top, 0, 0, 50, 50);
  HWND a1 = Child(a, 0, 0, 10, 10);
  HWND b = Child(top, 50, 50, 50, 50);
  ShowWindow(top, SW_SHOWNA);
  Clear();
  Pump();
  std::vector<HWND> order;
  for (const Logged& l : Log({WM_PAINT})) order.push_back(l.hwnd);
  // Tree order is depth first: a's child a1 is painted before a's sibling b.
  EXPECT_EQ(order, (std::vector<HWND>{top, a, a1, b}));
}

TEST_F(PaintTest, InvalidatingAParentReachesItsChildrenOnlyWithoutClipChildren) {
  struct Case {
    DWORD style;
    bool childInvalidated;
  };
  for (const Case& c : {Case{WS_POPUP | WS_VISIBLE, true}, Case{WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, false}}) {
    HWND top = Top(0, 0, 100, 100, c.style);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND b = Child(top, 60, 60, 30, 30);
    Pump();
    // The region 40..55 overlaps a, which spans 0..50, and stops short of b, which starts at 60.
    RECT over{40, 40, 55, 55};  // touches a, not b
    InvalidateRect(top, &over, TRUE);
    RECT r;
    EXPECT_EQ(GetUpdateRect(a, &r, FALSE) != FALSE, c.childInvalidated) << c.style;
    if (c.childInvalidated) {
      // Cut to a's area, the invalidated region becomes 40,40 to 50,50 in a's client coordinates,
      // since a sits at the parent's origin.
      EXPECT_EQ(r.left, 40);
      EXPECT_EQ(r.top, 40);
      EXPECT_EQ(r.right, 50);
      EXPECT_EQ(r.bottom, 50);
    }
    EXPECT_FALSE(GetUpdateRect(b, &r, FALSE));
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_TRUE(GetUpdateRect(b, &r, FALSE)) << "RDW_ALLCHILDREN reaches every child";
    RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(GetUpdateRect(b, &r, FALSE));
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
    // The window is destroyed so the next case starts from a fresh tree.
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, UpdateNowPaintsBeforeReturningAndLeavesNothingQueued) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(top, "now");
  int id = DisplayIdOf(top);
  HWND child = Child(top, 10, 10, 20, 20);
  Pump();
  int presents = headless::PresentCount(id);
  Clear();
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // WM_ERASEBKGND is logged after WM_PAINT because the erase happens inside the paint, during
  // BeginPaint.
  EXPECT_EQ(Msgs({WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_GT(headless::PresentCount(id), presents) << "presented at once";
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

  Clear();
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  std::vector<HWND> order;
  for (const Logged& l : Log({WM_PAINT})) order.push_back(l.hwnd);
  // Without WS_CLIPCHILDREN, invalidating top reaches the child, so UpdateWindow paints both,
  // parent first.
  EXPECT_EQ(order, (std::vector<HWND>{top, child}));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ValidateRect(top, nullptr);
}

TEST_F(PaintTest, HiddenWindowsAreNotPaintedAndValidationRemovesThePaint) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP);
  InvalidateRect(top, nullptr, TRUE);
  MSG m;
  // A hidden window gets no WM_PAINT, even though it has an update region.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ShowWindow(top, SW_SHOWNA);
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // The earlier peek did not remove the paint, so it is still there to be taken.
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) << "WM_PAINT stays until validated";
  ValidateRect(top, nullptr);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // RDW_INTERNALPAINT asks for a WM_PAINT without any update region.
  RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT);
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "an internal paint";
  Pump();
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, ClientDCsClipToTheWindowItsAncestorsAndAsAskedItsChildrenAndSiblings) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(top, "dcs");
  int id = DisplayIdOf(top);
  // Created first, above lies on top of below where the two overlap, in the region 20..40.
  HWND above = Child(top, 10, 10, 30, 30);                                  // first: on top
  HWND below = Child(top, 20, 20, 30, 30, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND plain = Child(top, 60, 60, 30, 30);
  HWND inner = Child(plain, 5, 5, 10, 10);
  Pump();
  uint32_t background = Pixel(GetSysColor(COLOR_WINDOW));
  auto fill = [](HWND h, COLORREF colour) {
    HDC hdc = GetDC(h);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(WindowFromDC(hdc), h);
    RECT all{-1000, -1000, 1000, 1000};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(hdc, &all, b);
    DeleteObject(b);
    // The first release returns 1, and a second release of the same DC returns 0.
    EXPECT_EQ(ReleaseDC(h, hdc), 1);
    EXPECT_EQ(ReleaseDC(h, hdc), 0) << "released once";
  };
  fill(below, kRed);
  // 45,45 is inside below but outside above, which ends at 40.
  EXPECT_EQ(headless::PixelAt(id, 45, 45), Pixel(kRed));
  // 25,25 is inside both, so below's fill does not reach it.
  EXPECT_EQ(headless::PixelAt(id, 25, 25), background) << "WS_CLIPSIBLINGS keeps off the sibling above";
  // 55,55 is past below's right edge at 50.
  EXPECT_EQ(headless::PixelAt(id, 55, 55), background) << "nothing outside its own client area";
  fill(plain, kBlue);
  // inner covers 65..75, so 70,70 lies over the child.
  EXPECT_EQ(headless::PixelAt(id, 70, 70), Pixel(kBlue)) << "no WS_CLIPCHILDREN: over its child";
  SetWindowLongA(plain, GWL_STYLE, GetWindowLongA(plain, GWL_STYLE) | WS_CLIPCHILDREN);
  fill(plain, kRed);
  // Once WS_CLIPCHILDREN is set, the red fill skips inner and only reaches plain's own pixels,
  // such as 62,62.
  EXPECT_EQ(headless::PixelAt(id, 70, 70), Pixel(kBlue)) << "WS_CLIPCHILDREN: not over its child";
  EXPECT_EQ(headless::PixelAt(id, 62, 62), Pixel(kRed));
  (void)above;
  (void)inner;
}

TEST_F(PaintTest, DeviceContextsAreCountedAndFreedWithTheirWindow) {
  int start = gdi::LiveObjects(OBJ_DC);
  HWND top = Top(0, 0, 100, 100);
  Pump();
  HDC a = GetDC(top);
  HDC b = GetDC(top);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(ReleaseDC(top, a), 1);
  // Destroying the window also frees b, so the DC count returns to start and b no longer maps to a
  // window.
  DestroyWindow(top);  // b was never released
  EXPECT_EQ(gdi::LiveObjects(OBJ_DC), start);
  EXPECT_EQ(WindowFromDC(b), nullptr);
}

TEST_F(PaintTest, MovingAChildRepaintsItsOldAndNewPlaces) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND child = Child(top, 10, 10, 20, 20);
  Pump();
  MoveWindow(child, 50, 50, 20, 20, TRUE);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(top, &r, FALSE));
  // Top's update region must cover the old place, 10..30, and the new place, 50..70. Only bounds
  // are checked, so a region larger than that also passes.
  EXPECT_LE(r.left, 10);
  EXPECT_LE(r.top, 10);
  EXPECT_GE(r.right, 70);
  EXPECT_GE(r.bottom, 70);
  EXPECT_TRUE(GetUpdateRect(child, &r, FALSE));
  Pump();
  // With repaint set to FALSE, the move leaves no update region behind.
  MoveWindow(child, 10, 10, 20, 20, FALSE);
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE)) << "no repaint asked";
}

TEST_F(PaintTest, AMinimisedWindowPaintsWithoutItsChildren) {
  HWND top = Top(0, 0, 100, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  HWND child = Child(top, 10, 10, 20, 20);
  Pump();
  ShowWindow(top, SW_MINIMIZE);
  Clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<HWND> order;
  for (const Logged& l : Log({WM_PAINT})) order.push_back(l.hwnd);
  // While the window is minimised, only top is painted, even with RDW_ALLCHILDREN.
  EXPECT_EQ(order, std::vector<HWND>{top});
  EXPECT_TRUE(IsWindowVisible(child)) << "its style still says visible";
  Clear();
  ShowWindow(top, SW_RESTORE);
  Pump();
  order.clear();
  for (const Logged& l : Log({WM_PAINT})) order.push_back(l.hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{top, child}));
}

TEST_F(PaintTest, ExposedAndRestoredRepaintEverything) {
  HWND top = Top(0, 0, 100, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  SetWindowTextA(top, "exposed");
  int id = DisplayIdOf(top);
  HWND child = Child(top, 10, 10, 20, 20);
  Pump();
  ShowWindow(top, SW_MINIMIZE);
  Pump();
  Clear();
  // The restore comes from the display side, not from a ShowWindow call; it is expected to repaint
  // top and its child, in that order.
  headless::RestoreWindow(id);
  Pump();
  EXPECT_FALSE(IsIconic(top));
  std::vector<HWND> order;
  for (const Logged& l : Log({WM_PAINT})) order.push_back(l.hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{top, child}));
}

}  // namespace
}  // namespace usertest
