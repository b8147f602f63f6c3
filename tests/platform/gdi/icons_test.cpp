// Icons and cursors: creation, GetIconInfo's copies and hot spots, DrawIcon's AND/XOR,
// DrawState's icon states, the system cursors and icons, and their ARGB pictures.
#include "GdiFixture.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kBlack;
using gdi_test::kWhite;

class Icons : public gdi_test::LeakCheck {
 protected:
  // A 2x2 icon: AND mask 0 1 / 0 1, colour red green / black black.
  // (0,0): red; (1,0): screen ^ green; (0,1): black; (1,1): screen unchanged.
  HICON MakeIcon(BOOL isIcon = TRUE, DWORD hotX = 0, DWORD hotY = 0) {
    // Each 1bpp row is padded to two bytes, so both rows are 0x40 followed by 0. 0x40 is 0100
    // 0000, which makes pixel 0 of each row 0 and pixel 1 equal to 1.
    const BYTE maskBits[] = {0x40, 0, 0x40, 0};
    // The 32bpp pixels are 0x00RRGGBB: red and green in the top row, black in the bottom row.
    const uint32_t color[] = {0x00FF0000, 0x0000FF00, 0, 0};
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, color);
    ICONINFO info{isIcon, hotX, hotY, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // Deleting the source bitmaps here is fine because the first test checks that the icon keeps
    // its own copies.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
  }
};

TEST_F(Icons, CreateIconIndirectCopiesTheBitmaps) {
  // MakeIcon creates and deletes its two source bitmaps. An unchanged count therefore shows that
  // the icon's copies are not counted as bitmap objects.
  int bitmaps = gdi::LiveObjects(OBJ_BITMAP);
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdi::LiveObjects(OBJ_BITMAP), bitmaps) << "the icon keeps copies, not the bitmaps";
  EXPECT_GE(platform_test::LiveIcons(), 1);
  // The background is 0x000F00. At (1,0) the mask is 1 and the colour is 0x00FF00, so the result
  // is 0x000F00 ^ 0x00FF00 = 0x00F000. Column 2 lies outside the 2-wide icon.
  Canvas c(3, 2, 0x00000F00);
  ASSERT_TRUE(DrawIcon(c.dc(), 0, 0, icon));
  EXPECT_EQ(c.at(0, 0), 0x00FF0000u);
  EXPECT_EQ(c.at(1, 0), 0x0000F000u) << "screen XOR green where the mask is 1";
  EXPECT_EQ(c.at(0, 1), kBlack);
  EXPECT_EQ(c.at(1, 1), 0x00000F00u) << "transparent";
  EXPECT_EQ(c.at(2, 0), 0x00000F00u) << "drawn at its own size";
  EXPECT_TRUE(DestroyIcon(icon));
  // After destruction the handle is stale: a second DestroyIcon fails, and so does drawing with
  // it.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(c.dc(), 0, 0, icon));
}

TEST_F(Icons, GetIconInfoReturnsNewCopiesAndTheHotSpot) {
  HICON icon = MakeIcon();
  ICONINFO info{};
  // The count is taken after MakeIcon, so the +2 below is only the mask and colour bitmaps that
  // GetIconInfo hands back.
  int bitmaps = gdi::LiveObjects(OBJ_BITMAP);
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(gdi::LiveObjects(OBJ_BITMAP), bitmaps + 2) << "the caller deletes them";
  EXPECT_TRUE(info.fIcon);
  // MakeIcon passed a hot spot of (0,0), yet (1,1) comes back. For an icon the given hot spot is
  // replaced by the centre, 2/2 = 1. The cursor below keeps its (1,0).
  EXPECT_EQ(info.xHotspot, 1u) << "an icon's hot spot is its centre";
  EXPECT_EQ(info.yHotspot, 1u);
  BITMAP bm{};
  GetObjectA(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmHeight, 2);
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 2);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  HICON cursor = MakeIcon(FALSE, 1, 0);
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 0u);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_FALSE(GetIconInfo(nullptr, &info));
  DestroyIcon(icon);
  DestroyCursor(cursor);
}

TEST_F(Icons, AMonochromeCursorHasAndOverXor) {
  // 1x2 cursor, mask of 1x4: AND 0, 1 / XOR 1, 1 -> white, inverted.
  const BYTE bits[] = {0x00, 0, 0x80, 0, 0x80, 0, 0x80, 0};
  // Rows are two bytes each, and 0x80 sets the leftmost bit. The rows are 0, 1, 1, 1: the top two
  // form the AND half and the bottom two the XOR half. Pixel 1 inverts 0x123456 to 0x123456 ^
  // 0xFFFFFF = 0xEDCBA9.
  HBITMAP mask = CreateBitmap(1, 4, 1, 1, bits);
  // A null colour bitmap makes this a monochrome cursor. Its hot spot (0,1) is kept, as image.hotY
  // shows.
  ICONINFO info{FALSE, 0, 1, mask, nullptr};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  ASSERT_NE(cursor, nullptr);
  Canvas c(1, 3, 0x00123456);
  DrawIcon(c.dc(), 0, 0, cursor);
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(0, 1), 0x00EDCBA9u) << "AND 1, XOR 1 inverts";
  EXPECT_EQ(c.at(0, 2), 0x00123456u);
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(cursor, &back));
  EXPECT_EQ(back.hbmColor, nullptr);
  BITMAP bm{};
  GetObjectA(back.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmHeight, 4) << "the double-height mask";
  DeleteObject(back.hbmMask);
  // IconImage gives the picture as ARGB. The AND 0 / XOR 1 pixel comes out as opaque white.
  display::Image image;
  ASSERT_TRUE(gdi::IconImage(cursor, &image));
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotY, 1);
  EXPECT_EQ(image.argb[0], 0xFFFFFFFFu);
  DestroyCursor(cursor);
}

// Rejected inputs: no mask, a null ICONINFO, a 1x1 mask under a 4x4 colour bitmap, and a 1x1 mask
// alone whose single row cannot split into AND and XOR halves.
TEST_F(Icons, CreateIconIndirectRejectsBadInput) {
  ICONINFO info{TRUE, 0, 0, nullptr, nullptr};
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  HBITMAP small = CreateBitmap(1, 1, 1, 1, nullptr), big = CreateBitmap(4, 4, 1, 32, nullptr);
  info.hbmMask = small;
  info.hbmColor = big;
  EXPECT_EQ(CreateIconIndirect(&info), nullptr) << "a mask smaller than the picture";
  info.hbmColor = nullptr;
  EXPECT_EQ(CreateIconIndirect(&info), nullptr) << "a one-row mono mask has no XOR half";
  DeleteObject(small);
  DeleteObject(big);
}

TEST_F(Icons, CopyIconIsIndependent) {
  HICON icon = MakeIcon();
  // The copy must stay drawable after the original is destroyed, so it cannot share the original's
  // handle or bitmaps.
  HICON copy = CopyIcon(icon);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, icon);
  DestroyIcon(icon);
  Canvas c(2, 2, kWhite);
  EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, copy));
  EXPECT_EQ(c.at(0, 0), 0x00FF0000u);
  DestroyIcon(copy);
}

TEST_F(Icons, DrawIconExScalesAndDrawsMaskOrImage) {
  HICON icon = MakeIcon();
  Canvas c(4, 4, kWhite);
  // At 4x4 each icon pixel becomes a 2x2 block. (1,1) falls in the block of red (0,0). (3,3) falls
  // in the transparent block of (1,1), so the white background shows.
  ASSERT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.at(1, 1), 0x00FF0000u);
  EXPECT_EQ(c.at(3, 3), kWhite);
  Canvas m(2, 2, kWhite);
  // A size of 0,0 means the icon's own 2x2. Only the AND mask is drawn, so on white a mask bit of
  // 0 shows black and a bit of 1 leaves white.
  DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(m.at(0, 0), kBlack);
  EXPECT_EQ(m.at(1, 0), kWhite);
  DestroyIcon(icon);
}

TEST_F(Icons, DrawStateIconNormalAndDisabled) {
  HICON icon = MakeIcon();
  Canvas normal(5, 5, 0x00C0C0C0);
  // An extent larger than the icon: the icon stays at its own size.
  ASSERT_TRUE(DrawStateA(normal.dc(), nullptr, nullptr, (LPARAM)icon, 0, 1, 1, 4, 4, DST_ICON | DSS_NORMAL));
  // The icon sits at (1,1). Its pixel (0,0) lands on (1,1), and (3,3) is past its 2x2 area, which
  // covers columns and rows 1 and 2.
  EXPECT_EQ(normal.at(1, 1), 0x00FF0000u);
  EXPECT_EQ(normal.at(3, 3), 0x00C0C0C0u);
  // Disabled: the shape (the pixels that are not white on white: red at (0,0), black at
  // (0,1), green-on-white at (1,0)) in the highlight colour at (+1, +1), then in the shadow
  // colour at (0, 0).
  Canvas d(5, 5, 0x00123456);
  ASSERT_TRUE(DrawStateA(d.dc(), nullptr, nullptr, (LPARAM)icon, 0, 1, 1, 0, 0, DST_ICON | DSS_DISABLED));
  // At offset (1,1) the shape pixels (0,0), (1,0) and (0,1) land on (1,1), (2,1) and (1,2) in
  // shadow grey. The highlight pass, one further down-right, reaches (2,2), (3,2) and (2,3). Icon
  // pixel (1,1) is transparent, so no shadow covers (2,2).
  EXPECT_EQ(d.at(1, 1), 0x00808080u);
  EXPECT_EQ(d.at(2, 1), 0x00808080u);
  EXPECT_EQ(d.at(1, 2), 0x00808080u);
  EXPECT_EQ(d.at(2, 2), 0x00FFFFFFu) << "highlight of (0,0) shifted by one";
  EXPECT_EQ(d.at(3, 2), 0x00FFFFFFu);
  EXPECT_EQ(d.at(2, 3), 0x00FFFFFFu);
  EXPECT_EQ(d.at(0, 0), 0x00123456u);
  // (3,1) is right of the icon's columns 1 and 2, and (0,0) is above and left of it, so both keep
  // the background.
  EXPECT_EQ(d.at(3, 1), 0x00123456u);
  // A null icon handle with DST_ICON fails.
  EXPECT_FALSE(DrawStateA(d.dc(), nullptr, nullptr, (LPARAM) nullptr, 0, 0, 0, 0, 0, DST_ICON));
  DestroyIcon(icon);
}

TEST_F(Icons, SystemCursorsAndIconsAreSharedAndUncounted) {
  // Every system cursor and icon handle below is used and even "destroyed". The live icon count
  // must still match this value at the end.
  int icons = platform_test::LiveIcons();
  struct Cursor {
    LPCSTR id;
    display::SystemCursor kind;
  };
  for (Cursor k : {Cursor{IDC_ARROW, display::SystemCursor::Arrow}, Cursor{IDC_WAIT, display::SystemCursor::Wait},
                   Cursor{IDC_HAND, display::SystemCursor::Hand}, Cursor{IDC_IBEAM, display::SystemCursor::IBeam}}) {
    HCURSOR c = gdi::SystemCursor(k.id);
    ASSERT_NE(c, nullptr);
    // A second request returns the same handle, so the cursors are shared rather than made per
    // call.
    EXPECT_EQ(gdi::SystemCursor(k.id), c);
    display::SystemCursor which{};
    EXPECT_TRUE(gdi::IsSystemCursor(c, &which));
    EXPECT_EQ(which, k.kind);
    // DestroyCursor reports success, yet IconImage still reads the cursor afterwards, so a system
    // cursor survives it.
    EXPECT_TRUE(DestroyCursor(c));
    display::Image image;
    ASSERT_TRUE(gdi::IconImage(c, &image));
    EXPECT_EQ(image.width, 32);
    int opaque = 0;
    // A pixel counts as opaque when its alpha, the top byte, is nonzero.
    for (uint32_t p : image.argb) opaque += (p >> 24) ? 1 : 0;
    EXPECT_GT(opaque, 20) << "a recognisable shape";
  }
  // Resource id 1 is not among the known cursors, so no cursor comes back.
  EXPECT_EQ(gdi::SystemCursor(MAKEINTRESOURCEA(1)), nullptr);
  for (LPCSTR id : {IDI_APPLICATION, IDI_ERROR, IDI_WARNING, IDI_INFORMATION, IDI_QUESTION}) {
    HICON i = gdi::SystemIcon(id);
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(gdi::IsSystemCursor(i, nullptr));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(i, &info));
    // The system icons are 32 wide, so a hot spot of 16 is the centre.
    EXPECT_EQ(info.xHotspot, 16u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(i));
    // As with the cursors, DestroyIcon succeeds, but the icon still answers GetIconInfo. Its fresh
    // bitmap copies are deleted again below.
    EXPECT_NE(GetIconInfo(i, &info), FALSE) << "still there";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
  }
  EXPECT_EQ(platform_test::LiveIcons(), icons);
}

TEST_F(Icons, TheErrorIconIsARedDiscWithAWhiteCross) {
  display::Image image;
  ASSERT_TRUE(gdi::IconImage(gdi::SystemIcon(IDI_ERROR), &image));
  // The pixels are stored row by row, so (x, y) is at index y * width + x. For example, (16, 5) is
  // at index 5*32 + 16 = 176.
  auto at = [&](int x, int y) { return image.argb[static_cast<size_t>(y) * image.width + x]; };
  EXPECT_EQ(at(16, 16), 0xFFFFFFFFu) << "the crossing of the X";
  uint32_t disc = at(16, 5);
  EXPECT_EQ(disc >> 24, 0xFFu);
  // The pixel counts as red when the red byte exceeds 0xC0 and the green byte stays below 0x40.
  EXPECT_GT((disc >> 16) & 0xFF, 0xC0u);
  EXPECT_LT((disc >> 8) & 0xFF, 0x40u);
  EXPECT_EQ(at(0, 0) >> 24, 0u) << "transparent corners";
  // Drawn onto a surface with its alpha.
  Canvas c(32, 32, 0x000000FF);
  DrawIcon(c.dc(), 0, 0, gdi::SystemIcon(IDI_ERROR));
  EXPECT_EQ(c.at(0, 0), 0x000000FFu);
  EXPECT_EQ(c.at(16, 16), kWhite);
}

}  // namespace
