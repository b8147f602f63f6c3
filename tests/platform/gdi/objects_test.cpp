// The object table: stock objects, live counts, stale and foreign handles, selection,
// deletion of selected objects, object records, saved DC states and device caps.
#include "GdiFixture.h"

namespace {

using gdi_test::Canvas;
using gdi_test::LeakCheck;

// The fixture adds nothing to LeakCheck. Each test cleans up what it creates.
class ObjectTable : public LeakCheck {};

TEST_F(ObjectTable, StockObjectsExistAreNotCountedAndSurviveDeletion) {
  const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,     DKGRAY_BRUSH, BLACK_BRUSH,
                       NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,      NULL_PEN,     ANSI_VAR_FONT,
                       SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_FIXED_FONT};
  // Stock objects are not counted, so deleting all of them must leave this total unchanged.
  int before = gdi::LiveObjects(0);
  for (int index : stock) {
    HGDIOBJ obj = GetStockObject(index);
    ASSERT_NE(obj, nullptr) << index;
    EXPECT_EQ(GetStockObject(index), obj) << "stock objects are shared";
    // DeleteObject reports success for a stock object. The object's type is still readable
    // afterwards, and the same handle keeps coming back.
    EXPECT_TRUE(DeleteObject(obj));
    EXPECT_NE(GetObjectType(obj), 0u) << "a stock object is never deleted";
  }
  EXPECT_EQ(gdi::LiveObjects(0), before);
  // Indices outside the stock table, either negative or too large, give a null handle.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(999), nullptr);
}

TEST_F(ObjectTable, StockRecordsMatchTheirMeaning) {
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb), (int)sizeof lb);
  EXPECT_EQ(lb.lbStyle, (UINT)BS_NULL);
  ASSERT_EQ(GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), (int)sizeof lb);
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  LOGPEN lp{};
  ASSERT_EQ(GetObjectA(GetStockObject(WHITE_PEN), sizeof lp, &lp), (int)sizeof lp);
  EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), (int)sizeof lf);
  EXPECT_GE(lf.lfWeight, FW_SEMIBOLD) << "the system font is bold";
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), (int)sizeof lf);
  // MulDiv(8, 96, 72) = 768/72 = 10.67, which rounds to 11. An 8-point font at 96 dpi therefore
  // has lfHeight -11, where the minus sign asks for character height.
  EXPECT_EQ(lf.lfHeight, -MulDiv(8, 96, 72));
}

TEST_F(ObjectTable, CountsByKind) {
  struct Case {
    DWORD type;
    // A plain function pointer is used, so each factory lambda below must capture nothing.
    HGDIOBJ (*make)();
  };
  const Case cases[] = {
      {OBJ_BRUSH, [] { return (HGDIOBJ)CreateSolidBrush(RGB(1, 2, 3)); }},
      {OBJ_PEN, [] { return (HGDIOBJ)CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }},
      {OBJ_FONT, [] {
         LOGFONTA lf{};
         lf.lfHeight = 12;
         return (HGDIOBJ)CreateFontIndirectA(&lf);
       }},
      {OBJ_BITMAP, [] { return (HGDIOBJ)CreateBitmap(4, 4, 1, 32, nullptr); }},
  };
  for (const Case& c : cases) {
    int before = gdi::LiveObjects(c.type);
    // The platform_test counter must agree with gdi::LiveObjects for the one kind. With 0 it must
    // rise by one for each kind made here.
    int all = platform_test::LiveGdiObjects(0);
    HGDIOBJ obj = c.make();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(GetObjectType(obj), c.type);
    EXPECT_EQ(gdi::LiveObjects(c.type), before + 1);
    EXPECT_EQ(platform_test::LiveGdiObjects(c.type), before + 1);
    EXPECT_EQ(platform_test::LiveGdiObjects(0), all + 1);
    EXPECT_TRUE(DeleteObject(obj));
    EXPECT_EQ(gdi::LiveObjects(c.type), before);
  }
  // Memory DCs and the screen DC are counted under different kinds, OBJ_MEMDC and OBJ_DC.
  int memdcs = gdi::LiveObjects(OBJ_MEMDC), dcs = gdi::LiveObjects(OBJ_DC);
  HDC mem = CreateCompatibleDC(nullptr);
  HDC screen = gdi::CreateScreenDC();
  EXPECT_EQ(GetObjectType(mem), (DWORD)OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(screen), (DWORD)OBJ_DC);
  EXPECT_EQ(gdi::LiveObjects(OBJ_MEMDC), memdcs + 1);
  EXPECT_EQ(gdi::LiveObjects(OBJ_DC), dcs + 1);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_TRUE(DeleteDC(screen));
  EXPECT_EQ(gdi::LiveObjects(OBJ_MEMDC), memdcs);
}

TEST_F(ObjectTable, StaleAndForeignHandlesFailQuietly) {
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  // Once the brush is deleted, every later use of its handle fails: delete, GetObjectType,
  // GetObjectA, SelectObject and FillRect.
  ASSERT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "a handle deleted twice";
  EXPECT_EQ(GetObjectType(brush), 0u);
  LOGBRUSH lb{};
  EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), 0);
  // A new object in the freed slot does not revive the old handle.
  HBRUSH again = CreateSolidBrush(RGB(1, 1, 1));
  EXPECT_NE(again, brush);
  EXPECT_EQ(GetObjectType(brush), 0u);
  Canvas c(4, 4);
  EXPECT_EQ(SelectObject(c.dc(), brush), nullptr);
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(c.dc(), &r, brush), 0);
  // A new Canvas starts white, so 16 white pixels on the 4x4 canvas mean nothing was drawn.
  EXPECT_EQ(c.Count(gdi_test::kWhite), 16) << "a stale brush draws nothing";
  DeleteObject(again);

  // The handles tried are an arbitrary number, a pointer to a stack variable, all ones, and null.
  // Each is rejected by the object, DC and icon calls alike.
  HGDIOBJ foreign[] = {reinterpret_cast<HGDIOBJ>(0x1234), reinterpret_cast<HGDIOBJ>(&lb),
                       reinterpret_cast<HGDIOBJ>(~uintptr_t{0}), nullptr};
  for (HGDIOBJ f : foreign) {
    EXPECT_FALSE(DeleteObject(f));
    EXPECT_EQ(GetObjectType(f), 0u);
    EXPECT_EQ(SelectObject(c.dc(), f), nullptr);
    EXPECT_FALSE(DeleteDC(static_cast<HDC>(f)));
    EXPECT_EQ(GetPixel(static_cast<HDC>(f), 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(static_cast<HDC>(f), 0), CLR_INVALID);
    EXPECT_FALSE(DestroyIcon(static_cast<HICON>(f)));
  }
  // A handle of one kind passed as another.
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  // A pen passed where a brush, DC or icon is expected fails as well, so handle kinds are checked
  // and not only whether a handle is live.
  EXPECT_EQ(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(pen)), 0);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(pen)));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(pen)));
  DeleteObject(pen);
}

TEST_F(ObjectTable, SelectedObjectsCannotBeDeletedUntilDeselected) {
  Canvas c(2, 2);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ old = SelectObject(c.dc(), brush);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH)) << "a new DC holds the white brush";
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), brush);
  // A brush selected into a DC cannot be deleted and stays a live brush. Once the white brush is
  // selected back, the delete succeeds.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), (DWORD)OBJ_BRUSH);
  EXPECT_EQ(SelectObject(c.dc(), old), brush);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectTable, NewDcsHoldTheDefaultObjects) {
  Canvas c(2, 2);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // A surface DC has no bitmap selected. A memory DC made from it starts with a 1x1 monochrome
  // bitmap.
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BITMAP), nullptr);
  HDC mem = CreateCompatibleDC(c.dc());
  HGDIOBJ bitmap = GetCurrentObject(mem, OBJ_BITMAP);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1) << "a new memory DC holds a 1x1 monochrome bitmap";
  // So a bitmap compatible with it is monochrome, and one of the surface DC is 32-bit.
  HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8);
  HBITMAP color = CreateCompatibleBitmap(c.dc(), 8, 8);
  ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  ASSERT_EQ(GetObjectA(color, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 32);
  DeleteObject(mono);
  DeleteObject(color);
  DeleteDC(mem);
}

TEST_F(ObjectTable, ABitmapLivesInOneMemoryDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ oldA = SelectObject(a, bmp);
  ASSERT_NE(oldA, nullptr);
  // While a bitmap is selected into DC a, every other DC refuses it, and it cannot be deleted.
  EXPECT_EQ(SelectObject(b, bmp), nullptr) << "already selected into another DC";
  Canvas c(2, 2);
  EXPECT_EQ(SelectObject(c.dc(), bmp), nullptr) << "bitmaps go into memory DCs only";
  EXPECT_FALSE(DeleteObject(bmp));
  // Putting back a's original bitmap frees bmp, so b can then select it.
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bmp), nullptr);
  DeleteDC(b);  // deleting the DC releases its bitmap
  EXPECT_TRUE(DeleteObject(bmp));
  DeleteDC(a);
}

TEST_F(ObjectTable, FontsKeepTheirLogfont) {
  LOGFONTA lf{};
  lf.lfHeight = 20;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  lf.lfUnderline = 1;
  std::strcpy(lf.lfFaceName, "Tahoma");
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  LOGFONTA out{};
  ASSERT_EQ(GetObjectA(font, sizeof out, &out), (int)sizeof out);
  // lf was value-initialised, so padding and the rest of the face name are zero. A byte comparison
  // therefore checks the LOGFONT exactly as given.
  EXPECT_EQ(std::memcmp(&lf, &out, sizeof lf), 0) << "the LOGFONT is kept as given";
  EXPECT_EQ(GetObjectA(font, 0, nullptr), (int)sizeof(LOGFONTA)) << "a null buffer asks for the size";
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  DeleteObject(font);
}

TEST_F(ObjectTable, SaveAndRestoreDc) {
  Canvas c(2, 2);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SetTextColor(c.dc(), RGB(1, 1, 1));
  // Save levels start at 1. This save holds text colour 1,1,1, the original brush, opaque mode and
  // a zero viewport origin.
  int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  HGDIOBJ old = SelectObject(c.dc(), brush);
  SetTextColor(c.dc(), RGB(2, 2, 2));
  SetBkMode(c.dc(), TRANSPARENT);
  SetViewportOrgEx(c.dc(), 5, 5, nullptr);
  EXPECT_EQ(SaveDC(c.dc()), 2);
  // -1 pops the latest save, level 2, which was taken after the changes, so the text colour stays
  // 2,2,2.
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(2, 2, 2));
  // Restoring to level 1 brings back the first state and removes that save too. No saves remain
  // after this, so restoring 1 or 0 then fails.
  EXPECT_TRUE(RestoreDC(c.dc(), level));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), old);
  POINT org{};
  GetViewportOrgEx(c.dc(), &org);
  EXPECT_EQ(org.x, 0);
  EXPECT_FALSE(RestoreDC(c.dc(), 1)) << "nothing left to restore";
  EXPECT_FALSE(RestoreDC(c.dc(), 0));
  EXPECT_TRUE(DeleteObject(brush)) << "restoring deselected the brush";
}

TEST_F(ObjectTable, AttributesReturnThePreviousValues) {
  Canvas c(2, 2);
  // Each setter returns the previous value. The defaults are BLACKONWHITE, a white background,
  // black text, OPAQUE and R2_COPYPEN. An unknown mode such as 99 or 7 returns 0.
  EXPECT_EQ(SetStretchBltMode(c.dc(), COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(c.dc(), HALFTONE), COLORONCOLOR);
  EXPECT_EQ(GetStretchBltMode(c.dc()), HALFTONE);
  EXPECT_EQ(SetStretchBltMode(c.dc(), 99), 0);
  EXPECT_EQ(SetBkColor(c.dc(), RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(c.dc()), RGB(1, 2, 3));
  EXPECT_EQ(SetTextColor(c.dc(), RGB(4, 5, 6)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(c.dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(c.dc(), 7), 0);
  EXPECT_EQ(SetROP2(c.dc(), R2_XORPEN), R2_COPYPEN);
}

TEST_F(ObjectTable, DeviceCaps) {
  Canvas c(30, 20);
  HDC screen = gdi::CreateScreenDC();
  for (HDC dc : {c.dc(), screen}) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  }
  // A surface DC reports its canvas size of 30x20 as the resolution. The screen DC only has to
  // report a positive width.
  EXPECT_EQ(GetDeviceCaps(c.dc(), HORZRES), 30);
  EXPECT_EQ(GetDeviceCaps(c.dc(), VERTRES), 20);
  EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  display::Surface* s = nullptr;
  POINT origin{};
  // SurfaceOf finds the canvas surface behind a surface DC, and nothing behind the screen DC.
  EXPECT_TRUE(gdi::SurfaceOf(c.dc(), &s, &origin));
  EXPECT_EQ(s, c.surface());
  EXPECT_FALSE(gdi::SurfaceOf(screen, &s, &origin));
  DeleteDC(screen);
}

TEST_F(ObjectTable, TheScreenDcDrawsNowhere) {
  HDC screen = gdi::CreateScreenDC();
  RECT r{0, 0, 10, 10};
  // Drawing on the screen DC reports success, but no pixel can be read back. Its clip box is still
  // non-empty.
  EXPECT_NE(FillRect(screen, &r, (HBRUSH)GetStockObject(BLACK_BRUSH)), 0);
  EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
  RECT box{};
  EXPECT_NE(GetClipBox(screen, &box), ERROR);
  EXPECT_GT(box.right, 0);
  DeleteDC(screen);
}

}  // namespace
