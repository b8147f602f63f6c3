// Device contexts and GDI objects: Draw3dRect's exact pixels, the selection wrappers, the
// ownership of objects and the resource exception of a refused DC.
#include <cstring>

#include "WindowFixture.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kTopLeft = RGB(200, 0, 0), kBottomRight = RGB(0, 0, 200);

class DCTest : public WindowTest {
 protected:
  // A memory DC over a w x h bitmap compatible with the screen, filled white.
  void MakeCanvas(int w, int h) {
    CClientDC screen(NULL);
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, w, h));
    old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, w, h, kWhite);
    width = w;
    height = h;
  }
  void TearDown() override {
    if (mem.m_hDC != NULL && old != NULL) mem.SelectObject(old);
    mem.DeleteDC();
    bitmap.DeleteObject();
    WindowTest::TearDown();
  }
  CDC mem;
  CBitmap bitmap;
  CBitmap* old = NULL;
  int width = 0, height = 0;
};

// The outline Draw3dRect(x, y, cx, cy) draws: top row and left column short by one pixel in
// the first colour, then the whole right column and bottom row in the second.
COLORREF Expected(int px, int py, int x, int y, int cx, int cy) {
  COLORREF c = kWhite;
  if (py == y && px >= x && px < x + cx - 1) c = kTopLeft;
  if (px == x && py >= y && py < y + cy - 1) c = kTopLeft;
  if (px == x + cx - 1 && py >= y && py < y + cy) c = kBottomRight;
  if (py == y + cy - 1 && px >= x && px < x + cx) c = kBottomRight;
  return c;
}

TEST_F(DCTest, Draw3dRectPaintsExactlyItsOutline) {
  MakeCanvas(10, 8);
  const struct {
    int x, y, cx, cy;
  } cases[] = {{1, 1, 5, 4}, {0, 0, 10, 8}, {2, 3, 2, 2}, {4, 4, 1, 1}};
  for (const auto& c : cases) {
    mem.FillSolidRect(0, 0, width, height, kWhite);
    mem.Draw3dRect(c.x, c.y, c.cx, c.cy, kTopLeft, kBottomRight);
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px)
        ASSERT_EQ(mem.GetPixel(px, py), Expected(px, py, c.x, c.y, c.cx, c.cy))
            << "(" << px << ", " << py << ") of " << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    EXPECT_EQ(mem.GetBkColor(), kBottomRight) << "the background colour is left at the second colour";
  }
  // The rectangle form draws the same pixels.
  mem.FillSolidRect(0, 0, width, height, kWhite);
  CRect r(1, 1, 6, 5);
  mem.Draw3dRect(&r, kTopLeft, kBottomRight);
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) ASSERT_EQ(mem.GetPixel(px, py), Expected(px, py, 1, 1, 5, 4));
}

TEST_F(DCTest, FillSolidRectFillsWithTheColourAndSetsTheBackground) {
  MakeCanvas(6, 6);
  mem.FillSolidRect(CRect(1, 2, 4, 5), RGB(1, 2, 3));
  EXPECT_EQ(mem.GetPixel(1, 2), RGB(1, 2, 3));
  EXPECT_EQ(mem.GetPixel(3, 4), RGB(1, 2, 3));
  EXPECT_EQ(mem.GetPixel(4, 4), kWhite);
  EXPECT_EQ(mem.GetPixel(1, 5), kWhite);
  EXPECT_EQ(mem.GetBkColor(), RGB(1, 2, 3));
}

TEST_F(DCTest, SelectObjectReturnsThePreviousObjectAsAnObjectOfItsKind) {
  MakeCanvas(4, 4);
  CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
  HGDIOBJ stockPen = ::GetCurrentObject(mem.m_hDC, OBJ_PEN);
  CPen* previous = mem.SelectObject(&pen);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->m_hObject, stockPen);
  EXPECT_TRUE(previous->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_EQ(mem.GetCurrentPen()->m_hObject, pen.m_hObject);
  mem.MoveTo(0, 1);
  mem.LineTo(4, 1);
  EXPECT_EQ(mem.GetPixel(2, 1), RGB(0, 255, 0));
  mem.SelectObject(previous);

  CBrush brush(RGB(10, 20, 30));
  CBrush* oldBrush = mem.SelectObject(&brush);
  ASSERT_NE(oldBrush, nullptr);
  EXPECT_TRUE(oldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
  mem.SelectObject(oldBrush);
  CGdiObject* stock = mem.SelectStockObject(NULL_BRUSH);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_hObject, oldBrush->m_hObject);
}

TEST_F(DCTest, ObjectsDeleteWhatTheyHoldAndDetachHandsItBack) {
  int before = platform_test::LiveGdiObjects(OBJ_BRUSH);
  {
    CBrush brush(RGB(1, 1, 1));
    EXPECT_EQ(platform_test::LiveGdiObjects(OBJ_BRUSH), before + 1);
  }
  EXPECT_EQ(platform_test::LiveGdiObjects(OBJ_BRUSH), before);
  HGDIOBJ kept;
  {
    CBrush brush;
    EXPECT_TRUE(brush.CreateSolidBrush(RGB(2, 2, 2)));
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(3, 3, 3))) << "one object per wrapper";
    kept = brush.Detach();
  }
  EXPECT_EQ(platform_test::LiveGdiObjects(OBJ_BRUSH), before + 1);
  EXPECT_TRUE(::DeleteObject(kept));
  // Temporary objects never delete the handle.
  CBrush* temp = CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CBrush)));
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(framework_test::TempGdiObjects(), 0);
  EXPECT_NE(::GetObjectType(::GetStockObject(BLACK_BRUSH)), 0u);

  LOGFONT lf{};
  lf.lfHeight = -13;
  std::strcpy(lf.lfFaceName, "Tahoma");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  LOGFONT back{};
  EXPECT_EQ(font.GetLogFont(&back), (int)sizeof(LOGFONT));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_STREQ(back.lfFaceName, "Tahoma");
}

// The framework's own count of the platform handles its GDI objects hold: what a long session
// of the program can be checked against.
TEST_F(DCTest, HeldHandlesAreCountedFromCreateToTheObjectsEnd) {
  const int before = framework_test::LiveGdiObjectWrappers();
  {
    CBrush brush(RGB(1, 2, 3));
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(4, 5, 6))) << "a refused second object is not counted";
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    CPen pen;
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1) << "an empty wrapper holds nothing";
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 2);
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    EXPECT_FALSE(pen.DeleteObject());
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1) << "deleting an empty wrapper changes nothing";
  }
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before) << "the destructor releases the handle";
}

TEST_F(DCTest, AttachCountsTheHandleAndDetachReleasesIt) {
  const int before = framework_test::LiveGdiObjectWrappers();
  HBRUSH made = ::CreateSolidBrush(RGB(7, 8, 9));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before) << "a handle no object holds is not counted";
  HGDIOBJ back;
  {
    CBrush brush;
    ASSERT_TRUE(brush.Attach(made));
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    EXPECT_FALSE(brush.Attach(::GetStockObject(BLACK_BRUSH))) << "one handle per object";
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    back = brush.Detach();
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before);
    EXPECT_EQ(brush.Detach(), nullptr);
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before) << "detaching an empty object changes nothing";
  }
  EXPECT_EQ(back, (HGDIOBJ)made);
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before);
  EXPECT_TRUE(::DeleteObject(back)) << "the detached handle was left alive";
  {
    CGdiObject stock;
    ASSERT_TRUE(stock.CreateStockObject(WHITE_PEN));
    EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
    stock.Detach();  // a stock object is never deleted
  }
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before);
}

TEST_F(DCTest, TemporaryObjectsCountWhileTheyLive) {
  CGdiObject::DeleteTempMap();
  const int before = framework_test::LiveGdiObjectWrappers();
  HBRUSH brush = ::CreateSolidBrush(RGB(10, 11, 12));
  ASSERT_NE(brush, nullptr);
  CBrush* temp = CBrush::FromHandle(brush);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 1);
  EXPECT_EQ(CBrush::FromHandle(brush), temp) << "the same handle, the same temporary object";
  CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before + 2);
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(framework_test::TempGdiObjects(), 0);
  EXPECT_EQ(framework_test::LiveGdiObjectWrappers(), before) << "temporary objects release, never delete";
  EXPECT_NE(::GetObjectType(brush), 0u);
  EXPECT_TRUE(::DeleteObject(brush));
}

TEST_F(DCTest, ARefusedClientDCRaisesTheResourceException) {
  HWND gone = MakeTopLevel();
  ::DestroyWindow(gone);
  CWnd stale;
  stale.m_hWnd = gone;  // a handle the platform no longer knows
  bool thrown = false;
  try {
    CClientDC dc(&stale);
  } catch (CResourceException* e) {
    thrown = true;
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
  }
  stale.m_hWnd = NULL;
  EXPECT_TRUE(thrown);
}

TEST_F(DCTest, AClientDCIsReleasedWithItsObject) {
  HWND top = MakeTopLevel();
  int before = platform_test::LiveGdiObjects(OBJ_DC);
  {
    CClientDC dc(CWnd::FromHandle(top));
    EXPECT_NE(dc.m_hDC, (HDC)NULL);
    EXPECT_EQ(dc.m_hAttribDC, dc.m_hDC);
  }
  EXPECT_EQ(platform_test::LiveGdiObjects(OBJ_DC), before);
}

class CPainter : public CWnd {
 public:
  int paints = 0;
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    dc.FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainter, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(DCTest, ThePaintDCBeginsAndEndsThePaint) {
  CPainter w;
  ASSERT_TRUE(w.CreateEx(0, NULL, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, NULL, NULL));
  w.UpdateWindow();
  EXPECT_EQ(w.paints, 1);
  CRect update;
  EXPECT_FALSE(w.GetUpdateRect(&update)) << "EndPaint validated the window";
  CClientDC dc(&w);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 128, 0));
}

}  // namespace
