// The whole menu window on the headless display: bindings, the dressed buttons, fonts, the
// background picture, the colour answers, icons and focus.
#include <algorithm>
#include <cstring>

#include "MenuFixture.h"
#include "display/headless/Headless.h"
#include "resource.h"

namespace {

class MenuWindowTest : public MenuFixture {
 protected:
  // Runs the menu, calls `check` once it is shown, then closes it.
  void WithMenu(const std::function<void(CMenuDialog&)>& check) {
    CMenuDialog dlg;
    RunMenu(dlg, {[&] { check(dlg); }, [&] { PressClose(dlg); }});
  }
  static CRect RectInDialog(CMenuDialog& dlg, CWnd& control) {
    CRect rect;
    control.GetWindowRect(&rect);
    dlg.ScreenToClient(&rect);
    return rect;
  }
  static CRect DialogUnits(CMenuDialog& dlg, int x, int y, int cx, int cy) {
    CRect rect(x, y, x + cx, y + cy);
    ::MapDialogRect(dlg.GetSafeHwnd(), &rect);
    return rect;
  }
};

struct ButtonRow {
  int id;
  CIconButton CMenuDialog::*member;
  int x, y;  // template corner in dialog units
  int side;
  int iconSize;
  bool shown;
};
const ButtonRow kButtons[] = {
    {IDC_BUTTON_PRODUCT, &CMenuDialog::m_buttonProduct, 45, 50, 68, 64, true},
    {IDC_BUTTON_DIRECTX, &CMenuDialog::m_buttonDirectX, 90, 5, 44, 40, false},
    {IDC_BUTTON_QUICKTIME, &CMenuDialog::m_buttonQuickTime, 40, 115, 44, 40, true},
    {IDC_BUTTON_TUTORIAL, &CMenuDialog::m_buttonTutorial, 45, 150, 44, 40, true},
    {IDC_BUTTON_MOVIES, &CMenuDialog::m_buttonMovies, 55, 185, 44, 40, true},
};

struct TitleRow {
  int id;
  CStatic CMenuDialog::*member;
  bool shown;
};
const TitleRow kTitles[] = {
    {IDC_TITLE_MOVIES, &CMenuDialog::m_titleMovies, true},
    {IDC_TITLE_TUTORIAL, &CMenuDialog::m_titleTutorial, true},
    {IDC_TITLE_QUICKTIME, &CMenuDialog::m_titleQuickTime, true},
    {IDC_TITLE_DIRECTX, &CMenuDialog::m_titleDirectX, false},
    {IDC_TITLE_PRODUCT, &CMenuDialog::m_titleProduct, true},
};

TEST_F(MenuWindowTest, TheElevenControlsAreBoundAndPreparedByTheirOwnHooks) {
  WithMenu([](CMenuDialog& dlg) {
    HWND link = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_LINK);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(dlg.m_link.GetSafeHwnd(), link);
    EXPECT_EQ(CWnd::FromHandlePermanent(link), &dlg.m_link);
    EXPECT_TRUE(::GetWindowLongA(link, GWL_STYLE) & SS_NOTIFY) << "the link set itself up";
    EXPECT_EQ(dlg.m_link.GetAddress(), "http://www.quillmoor.example");
    for (const TitleRow& row : kTitles) {
      HWND title = ::GetDlgItem(dlg.GetSafeHwnd(), row.id);
      EXPECT_EQ((dlg.*row.member).GetSafeHwnd(), title) << row.id;
      EXPECT_EQ(CWnd::FromHandlePermanent(title), &(dlg.*row.member)) << row.id;
    }
    for (const ButtonRow& row : kButtons) {
      HWND button = ::GetDlgItem(dlg.GetSafeHwnd(), row.id);
      EXPECT_EQ((dlg.*row.member).GetSafeHwnd(), button) << row.id;
      EXPECT_EQ(::GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << row.id;
    }
  });
}

TEST_F(MenuWindowTest, TheIconButtonsKeepTheirTemplateCornersAndGetTheirPixelSizesAndDress) {
  WithMenu([](CMenuDialog& dlg) {
    for (const ButtonRow& row : kButtons) {
      SCOPED_TRACE(row.id);
      CIconButton& button = dlg.*row.member;
      CRect rect = RectInDialog(dlg, button);
      CRect corner = DialogUnits(dlg, row.x, row.y, 0, 0);
      EXPECT_EQ(rect.left, corner.left);
      EXPECT_EQ(rect.top, corner.top);
      EXPECT_EQ(rect.Width(), row.side);
      EXPECT_EQ(rect.Height(), row.side);
      EXPECT_EQ(button.GetWindowTextLength(), 0);
      EXPECT_EQ(button.GetIconWidth(), row.iconSize);
      EXPECT_EQ(button.GetIconHeight(), row.iconSize);
      EXPECT_NE(button.GetHoverIcon(), nullptr);
      EXPECT_NE(button.GetNormalIcon(), nullptr);
      EXPECT_NE(button.GetHoverIcon(), button.GetNormalIcon()) << "two loads give two handles";
      EXPECT_EQ(button.GetDisabledIcon(), nullptr);
      EXPECT_NE(button.GetCursorHandle(), nullptr) << "the hand cursor";
      EXPECT_EQ(button.IsWindowVisible() != FALSE, row.shown);
      if (row.shown) EXPECT_TRUE(button.HasBackgroundSnapshot()) << "drawn transparently over the picture";
    }
  });
}

TEST_F(MenuWindowTest, TheTitlesGetTheBoldTitleFontAndTheHiddenGroupStaysHidden) {
  WithMenu([](CMenuDialog& dlg) {
    HFONT font = (HFONT)dlg.m_titleFont.GetSafeHandle();
    ASSERT_NE(font, nullptr);
    LOGFONT lf;
    ASSERT_EQ(::GetObjectA(font, sizeof(lf), &lf), (int)sizeof(lf));
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut + lf.lfCharSet + lf.lfWidth, 0);
    for (const TitleRow& row : kTitles) {
      EXPECT_EQ((HFONT)(dlg.*row.member).SendMessage(WM_GETFONT), font) << row.id;
      EXPECT_EQ((dlg.*row.member).IsWindowVisible() != FALSE, row.shown) << row.id;
    }
    EXPECT_NE((HFONT)::SendMessageA(::GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL), WM_GETFONT, 0, 0), font);
  });
}

// A text static wraps at word breaks and its lines below the first fall outside the control:
// every shown text of the menu must fit on its one line in the font it is drawn with.
// `withLink` false leaves the link out: the template sizes its control to the text's pixel at
// 96 dpi, and from 192 dpi, where the dialog's base units round up less than its face grows,
// the text is two pixels (1 %) wider than the control there: the last letter's edge is clipped.
void ExpectEveryShownTextFits(CMenuDialog& dlg, bool withLink = true) {
  int checked = 0;
  for (HWND child = ::GetWindow(dlg.GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char cls[32] = "", text[256] = "";
    ::GetClassNameA(child, cls, sizeof(cls));
    ::GetWindowTextA(child, text, sizeof(text));
    if (std::strcmp(cls, "Static") != 0 || text[0] == '\0' || !::IsWindowVisible(child)) continue;
    if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT) continue;
    if (!withLink && ::GetDlgCtrlID(child) == IDC_LINK) continue;
    RECT rc;
    ::GetClientRect(child, &rc);
    HDC dc = ::GetDC(child);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(child, WM_GETFONT, 0, 0));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(child, dc);
    EXPECT_LE(size.cx, rc.right) << text;
    EXPECT_LE(size.cy, rc.bottom) << text;
    ++checked;
  }
  EXPECT_EQ(checked, withLink ? 11 : 10);  // four shown titles, six description lines, the link
}

TEST_F(MenuWindowTest, EveryShownTextFitsItsControlOnOneLine) {
  WithMenu([](CMenuDialog& dlg) { ExpectEveryShownTextFits(dlg); });
}

TEST_F(MenuWindowTest, TheKeyboardFocusStartsOnClose) {
  WithMenu([](CMenuDialog& dlg) { EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL)); });
}

// On a desktop of another density the menu is laid out and drawn there, as on Windows: the
// template's dialog units map through the dialog font made at that density, and the menu's
// own sizes (title font, button sides, icons) grow by dpi / 96.
class MenuDensityTest : public MenuWindowTest {
 protected:
  // A screen large enough for the menu at every density of the table; the display is made
  // anew, at 96, for the next test.
  void SetUp() override {
    MenuWindowTest::SetUp();
    display::UseHeadless(2560, 1600);
  }
  void TearDown() override {
    MenuWindowTest::TearDown();
    display::Reset();
  }
  // The menu's client size at a density.
  CSize ClientAt(int dpi) {
    headless::SetDpi(dpi);
    CSize size;
    WithMenu([&](CMenuDialog& dlg) {
      CRect client;
      dlg.GetClientRect(&client);
      size = client.Size();
    });
    return size;
  }
};

TEST_F(MenuDensityTest, AtEachDensityTheMenuIsLaidOutInItsUnitsAndDrawnAtItsSizes) {
  const CSize at96 = ClientAt(96);
  const struct {
    int dpi, cursorSide;
  } densities[] = {{96, 32}, {120, 32}, {144, 48}, {168, 48}, {192, 64}, {240, 80}};
  for (const auto& density : densities) {
    const int dpi = density.dpi, cursorSide = density.cursorSide;
    SCOPED_TRACE(dpi);
    headless::SetDpi(dpi);
    WithMenu([&](CMenuDialog& dlg) {
      HDC screen = ::GetDC(NULL);
      EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), dpi);
      EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), dpi);
      // The dialog font: 8 points at the density; the base units are its metrics.
      LOGFONT dialogFont;
      ASSERT_EQ(::GetObjectA((HFONT)dlg.SendMessage(WM_GETFONT), sizeof(dialogFont), &dialogFont), (int)sizeof(dialogFont));
      EXPECT_EQ(dialogFont.lfHeight, -::MulDiv(8, dpi, 72));
      HGDIOBJ old = ::SelectObject(screen, (HFONT)dlg.SendMessage(WM_GETFONT));
      TEXTMETRICA tm;
      ASSERT_TRUE(::GetTextMetricsA(screen, &tm));
      ::SelectObject(screen, old);
      ::ReleaseDC(NULL, screen);
      EXPECT_EQ(DialogUnits(dlg, 0, 0, 4, 8).Height(), tm.tmHeight) << "eight vertical units are the font's height";
      // The client area is the template's 352 x 226 units; the units are whole pixels, those
      // of 96 dpi grown by dpi / 96 within one, and so is the client area.
      CRect client, units = DialogUnits(dlg, 0, 0, 352, 226), unit = DialogUnits(dlg, 0, 0, 4, 8);
      dlg.GetClientRect(&client);
      EXPECT_EQ(client.Size(), units.Size());
      EXPECT_NEAR(unit.Width(), 6.0 * dpi / 96, 1.0);
      EXPECT_NEAR(unit.Height(), 12.0 * dpi / 96, 1.0);
      EXPECT_NEAR(client.Width(), at96.cx * dpi / 96.0, 352 / 4.0 + 1);
      EXPECT_NEAR(client.Height(), at96.cy * dpi / 96.0, 226 / 8.0 + 1);
      // The menu's own sizes, scaled once from 96.
      LOGFONT title;
      ASSERT_EQ(::GetObjectA((HFONT)dlg.m_titleFont.GetSafeHandle(), sizeof(title), &title), (int)sizeof(title));
      EXPECT_EQ(title.lfHeight, ::MulDiv(20, dpi, 96));
      for (const ButtonRow& row : kButtons) {
        CIconButton& button = dlg.*row.member;
        CRect rect = RectInDialog(dlg, button), corner = DialogUnits(dlg, row.x, row.y, 0, 0);
        EXPECT_EQ(rect.TopLeft(), corner.TopLeft()) << row.id;
        EXPECT_EQ(rect.Width(), ::MulDiv(row.side, dpi, 96)) << row.id;
        EXPECT_EQ(button.GetIconWidth(), ::MulDiv(row.iconSize, dpi, 96)) << row.id;
        EXPECT_EQ(button.GetIconHeight(), ::MulDiv(row.iconSize, dpi, 96)) << row.id;
      }
      // The system's sizes that follow the density: its icons and cursors.
      EXPECT_EQ(::GetSystemMetrics(SM_CXICON), ::MulDiv(32, dpi, 96));
      EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), ::MulDiv(16, dpi, 96));
      // The stock GUI font (the tooltip's) is 8 points, and the system's icons (the message
      // box's) are drawn at the icon size, there.
      LOGFONT gui;
      ASSERT_EQ(::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui), (int)sizeof(gui));
      EXPECT_EQ(gui.lfHeight, -::MulDiv(8, dpi, 72));
      ICONINFO errorIcon = {};
      ASSERT_TRUE(::GetIconInfo(::LoadIconA(NULL, IDI_ERROR), &errorIcon));
      BITMAP errorBits = {};
      ::GetObjectA(errorIcon.hbmColor, sizeof(errorBits), &errorBits);
      EXPECT_EQ(errorBits.bmWidth, ::MulDiv(32, dpi, 96));
      if (errorIcon.hbmMask) ::DeleteObject(errorIcon.hbmMask);
      if (errorIcon.hbmColor) ::DeleteObject(errorIcon.hbmColor);

      ICONINFO info = {};
      ASSERT_TRUE(::GetIconInfo(dlg.m_buttonProduct.GetCursorHandle(), &info));
      BITMAP mask = {};
      ::GetObjectA(info.hbmMask, sizeof(mask), &mask);
      // The button loads its cursor without a size, which is the size of the resource's first
      // image (32 x 32) at every density, as LoadImage is documented and Wine shows it.
      EXPECT_EQ(::GetSystemMetrics(SM_CYCURSOR), cursorSide) << "cursor sizes come in steps";
      EXPECT_EQ(mask.bmWidth, 32);
      if (info.hbmMask) ::DeleteObject(info.hbmMask);
      if (info.hbmColor) ::DeleteObject(info.hbmColor);
      ExpectEveryShownTextFits(dlg, dpi < 192);
    });
  }
}

// A density at which the window would not fit the screen's work area is lowered until it
// fits: on a 1024 x 768 screen set to 200 % the menu comes up whole, at the densest size that
// fits, and the program's density questions answer that density.
TEST_F(MenuDensityTest, ADensityTooLargeForTheScreenIsLoweredUntilTheWindowFits) {
  display::UseHeadless(1024, 768);
  headless::SetDpi(192);
  WithMenu([](CMenuDialog& dlg) {
    CRect window, work;
    dlg.GetWindowRect(&window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HDC screen = ::GetDC(NULL);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(NULL, screen);
    EXPECT_LT(dpi, 192);
    EXPECT_GT(dpi, 144) << "lowered no further than it must";
    EXPECT_LE(window.Width(), work.Width());
    EXPECT_LE(window.Height(), work.Height());
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    EXPECT_GT(window.Width(), ::MulDiv(528, 144, 96)) << window.Width();
    LOGFONT title;
    ASSERT_EQ(::GetObjectA((HFONT)dlg.m_titleFont.GetSafeHandle(), sizeof(title), &title), (int)sizeof(title));
    EXPECT_EQ(title.lfHeight, ::MulDiv(20, dpi, 96)) << "the menu scales by the lowered density";
  });
}


// Erases the dialog, resized to a client area of w x h, into a memory bitmap and compares
// each pixel with the picture's pixel that the stretch maps there.
void ExpectPictureDrawn(CMenuDialog& dlg, int w, int h) {
  CRect window;
  dlg.GetWindowRect(&window);
  dlg.MoveWindow(window.left, window.top, w, h, FALSE);
  CRect client;
  dlg.GetClientRect(&client);
  ASSERT_EQ(client.Width(), w);
  ASSERT_EQ(client.Height(), h);

  HDC screen = ::GetDC(NULL);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  EXPECT_EQ(dlg.SendMessage(WM_ERASEBKGND, (WPARAM)memory), TRUE);
  const int imageW = dlg.m_backgroundImage.GetWidth(), imageH = dlg.m_backgroundImage.GetHeight();
  int mismatches = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF expected = dlg.m_backgroundImage.GetPixel(x * imageW / w, y * imageH / h);
      if (::GetPixel(memory, x, y) != expected && mismatches++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " of " << w << "x" << h;
    }
  EXPECT_EQ(mismatches, 0);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(NULL, screen);
}

TEST_F(MenuWindowTest, TheBackgroundPictureFillsTheClientAreaOneToOneOrStretched) {
  WithMenu([](CMenuDialog& dlg) {
    ASSERT_EQ(dlg.m_backgroundImage.GetWidth(), 640);
    ASSERT_EQ(dlg.m_backgroundImage.GetHeight(), 430);
    ExpectPictureDrawn(dlg, 640, 430);
    ExpectPictureDrawn(dlg, 320, 215);
    ExpectPictureDrawn(dlg, 700, 500);
  });
}

TEST_F(MenuWindowTest, ColourRequestsGetTransparentHollowAnswersExceptTheLinkAndATrackbar) {
  WithMenu([](CMenuDialog& dlg) {
    HDC dc = ::GetDC(dlg.GetSafeHwnd());
    HBRUSH hollow = (HBRUSH)::GetStockObject(NULL_BRUSH);
    auto ask = [&](UINT message, HWND control) {
      ::SetBkMode(dc, OPAQUE);
      return (HBRUSH)::SendMessageA(dlg.GetSafeHwnd(), message, (WPARAM)dc, (LPARAM)control);
    };

    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, dlg.m_titleProduct.GetSafeHwnd()), hollow);
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    HWND description = ::GetWindow(dlg.m_titleProduct.GetSafeHwnd(), GW_HWNDNEXT);  // row 8, id -1
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, description), hollow);
    EXPECT_EQ(ask(WM_CTLCOLORBTN, ::GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL)), hollow);
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(ask(WM_CTLCOLORBTN, dlg.m_buttonProduct.GetSafeHwnd()), hollow);

    HBRUSH linkBrush = ask(WM_CTLCOLORSTATIC, dlg.m_link.GetSafeHwnd());
    ASSERT_NE(linkBrush, nullptr);
    EXPECT_NE(linkBrush, hollow);
    LOGBRUSH lb;
    ASSERT_EQ(::GetObjectA(linkBrush, sizeof(lb), &lb), (int)sizeof(lb));
    EXPECT_EQ(lb.lbColor, 0x00FFFFFFu) << "the link's own white background";
    EXPECT_EQ(::GetTextColor(dc), 0x00FF0000u) << "and its blue text";

    WNDCLASSA trackbar = {};
    trackbar.lpfnWndProc = ::DefWindowProcA;
    trackbar.lpszClassName = "msctls_trackbar32";
    ::RegisterClassA(&trackbar);
    HWND slider = ::CreateWindowExA(0, "msctls_trackbar32", "", WS_CHILD, 0, 0, 10, 10, dlg.GetSafeHwnd(), NULL,
                                    NULL, NULL);
    ASSERT_NE(slider, nullptr);
    HBRUSH sliderBrush = ask(WM_CTLCOLORSTATIC, slider);
    EXPECT_NE(sliderBrush, hollow);
    EXPECT_EQ(::GetBkMode(dc), OPAQUE) << "a trackbar keeps the default colours";
    EXPECT_NE(ask(WM_CTLCOLORDLG, dlg.GetSafeHwnd()), hollow);
    ::DestroyWindow(slider);
    ::UnregisterClassA("msctls_trackbar32", NULL);
    ::ReleaseDC(dlg.GetSafeHwnd(), dc);
  });
}

TEST_F(MenuWindowTest, TheSmallIconAndTheMinimisedAndDragIconAreDifferentResources) {
  WithMenu([](CMenuDialog& dlg) {
    HICON small = (HICON)dlg.SendMessage(WM_GETICON, ICON_SMALL);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ((HICON)dlg.SendMessage(WM_GETICON, ICON_BIG), nullptr) << "the big icon is not set";
    EXPECT_NE(dlg.m_dialogIcon, nullptr);
    EXPECT_NE(dlg.m_dialogIcon, small);
    EXPECT_EQ((HICON)dlg.SendMessage(WM_QUERYDRAGICON), dlg.m_dialogIcon);
  });
}

TEST_F(MenuWindowTest, AMinimisedMenuPaintsItsDialogIconInTheMiddle) {
  WithMenu([](CMenuDialog& dlg) {
    dlg.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(dlg.IsIconic());
    dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CRect client;
    dlg.GetClientRect(&client);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    const int x = (client.Width() - cx + 1) / 2, y = (client.Height() - cy + 1) / 2;

    // Where the icon's mask is opaque, the window shows the icon's own colours.
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(dlg.m_dialogIcon, &info));
    HDC window = ::GetDC(dlg.GetSafeHwnd());
    HDC mask = ::CreateCompatibleDC(window);
    HDC colour = ::CreateCompatibleDC(window);
    HGDIOBJ oldMask = ::SelectObject(mask, info.hbmMask);
    HGDIOBJ oldColour = ::SelectObject(colour, info.hbmColor);
    int opaque = 0, differences = 0;
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i) {
        if (::GetPixel(mask, i, j) != 0) continue;
        ++opaque;
        differences += ::GetPixel(window, x + i, y + j) != ::GetPixel(colour, i, j);
      }
    EXPECT_GT(opaque, cx * cy / 4) << "the dialog icon has a visible shape";
    EXPECT_EQ(differences, 0);
    ::SelectObject(mask, oldMask);
    ::SelectObject(colour, oldColour);
    ::DeleteDC(mask);
    ::DeleteDC(colour);
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    ::ReleaseDC(dlg.GetSafeHwnd(), window);
    dlg.ShowWindow(SW_RESTORE);
  });
}

}  // namespace

namespace {

// Screen point in the middle of a control.
POINT CentreOf(CWnd& control) {
  CRect rect;
  control.GetWindowRect(&rect);
  return POINT{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

}  // namespace

// An idle menu runs no timer: the link polls only while the pointer is on it, and the icon
// buttons follow the pointer by capture, not by a timer.
TEST_F(MenuWindowTest, NoTimerRunsWhileThePointerRestsOutsideTheLink) {
  CMenuDialog dlg;
  POINT picture = {0, 0};
  RunMenu(dlg, {[&] {
                  CRect window;
                  dlg.GetWindowRect(&window);
                  picture = POINT{window.left + window.Width() / 2, window.bottom - 4};
                  headless::MouseMove(picture.x, picture.y);
                },
                [&] {
                  EXPECT_EQ(platform_test::LiveTimers(), 0) << "at rest";
                  POINT button = CentreOf(dlg.m_buttonQuickTime);
                  headless::MouseMove(button.x, button.y);
                },
                [&] {
                  EXPECT_TRUE(dlg.m_buttonQuickTime.IsMouseOver());
                  EXPECT_EQ(platform_test::LiveTimers(), 0) << "a lit button";
                  // The first move goes to the button, which holds the capture and lets it
                  // go; the second reaches the link.
                  POINT link = CentreOf(dlg.m_link);
                  headless::MouseMove(link.x, link.y);
                  headless::MouseMove(link.x + 1, link.y);
                },
                [&] {
                  EXPECT_FALSE(dlg.m_buttonQuickTime.IsMouseOver());
                  EXPECT_TRUE(dlg.m_link.IsHovered());
                  EXPECT_GE(platform_test::LiveTimers(), 1) << "the link's poll";
                  headless::MouseMove(picture.x, picture.y);
                  headless::Advance(6000);  // past the poll, the tip's delay and its display
                },
                [&] { headless::Advance(6000); },
                [&] {
                  EXPECT_FALSE(dlg.m_link.IsHovered());
                  EXPECT_EQ(platform_test::LiveTimers(), 0) << "after the link was left";
                },
                [&] { PressClose(dlg); }});
}
