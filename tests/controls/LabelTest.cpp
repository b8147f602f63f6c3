// CFontStatic and CColorStatic through real messages on the headless display: the font
// rebuild, the colour table, the colour request by control type, the brush, and blinking.
#include <map>
#include <memory>

#include "ColorStatic.h"
#include "ControlsTest.h"
#include "FontStatic.h"

using namespace controls_test;

namespace {

constexpr int kPlain = 1100;
constexpr int kSecond = 1102;
constexpr int kThird = 1103;

// ---------------------------------------------------------------------------------------
// A spy under the framework's subclassing: records the WM_SETFONT a static receives.
// ---------------------------------------------------------------------------------------

struct FontSent {
  HFONT font;
  LPARAM redraw;
};
std::map<HWND, std::vector<FontSent>> g_fontsSent;
std::map<HWND, WNDPROC> g_spiedProcs;

LRESULT CALLBACK SpyProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFONT) g_fontsSent[wnd].push_back(FontSent{(HFONT)wParam, lParam});
  return ::CallWindowProcA(g_spiedProcs[wnd], wnd, message, wParam, lParam);
}

void Spy(HWND wnd) {
  g_spiedProcs[wnd] = (WNDPROC)::SetWindowLongPtrA(wnd, GWLP_WNDPROC, (LONG_PTR)&SpyProc);
}

LOGFONTA FontOf(HFONT font) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  EXPECT_EQ((int)sizeof(lf), ::GetObjectA(font, sizeof(lf), &lf));
  return lf;
}

class LabelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    g_fontsSent.clear();
    g_spiedProcs.clear();
    m_dialog.reset(new CTestDialog(kLabelDialog));
    ASSERT_TRUE(m_dialog->Open());
    m_dialog->ShowWindow(SW_SHOW);
    Pump();
    m_dialogFont = (HFONT)::SendMessageA(m_dialog->GetSafeHwnd(), WM_GETFONT, 0, 0);
    ASSERT_NE(nullptr, m_dialogFont);
  }

  HWND Item(int id) { return ::GetDlgItem(m_dialog->GetSafeHwnd(), id); }

  // Binds a label to a control of the dialog through the data exchange, spying on it first.
  void Bind(int id, CWnd& label) {
    Spy(Item(id));
    m_dialog->Bind(id, label);
    m_dialog->BindNow();
    ASSERT_EQ(Item(id), label.GetSafeHwnd());
  }

  std::unique_ptr<CTestDialog> m_dialog;
  HFONT m_dialogFont = nullptr;
};

// ---------------------------------------------------------------------------------------
// Font rebuild
// ---------------------------------------------------------------------------------------

TEST_F(LabelTest, WithoutOverridesBindingSendsNoFontAndKeepsTheDialogs) {
  CFontStatic label;
  Bind(kPlain, label);
  EXPECT_TRUE(g_fontsSent[Item(kPlain)].empty());
  EXPECT_EQ(nullptr, label.GetOwnFont());
  EXPECT_EQ(m_dialogFont, (HFONT)::SendMessageA(Item(kPlain), WM_GETFONT, 0, 0));
  // A rebuild with no overrides and no own font does nothing either.
  label.RebuildFont(TRUE);
  EXPECT_TRUE(g_fontsSent[Item(kPlain)].empty());
}

struct StyleCase {
  DWORD set, clear;
  int height;
  LONG weight;  // -1: the dialog font's
  int italic, underline, strikeOut;  // -1: the dialog font's
};

const StyleCase kStyleCases[] = {
    {4, 0, 0, -1, -1, 1, -1},       // underline alone
    {1, 0, 0, 700, -1, -1, -1},     // bold
    {1, 1, 0, 400, -1, -1, -1},     // set and clear of bold: cleared
    {0, 1, 0, 400, -1, -1, -1},     // clear of bold alone
    {2, 0, 0, -1, 1, -1, -1},       // italic
    {8, 0, 0, -1, -1, -1, 1},       // strike-out
    {15, 6, 0, 700, 0, 0, 1},       // several, two cleared again
    {0, 0, -20, -1, -1, -1, -1},    // a height alone still makes a font
    {0x10, 0, 0, -1, -1, -1, -1},   // an unknown bit changes nothing but makes a font
    {4, 0, -30, -1, -1, 1, -1},
};

TEST_F(LabelTest, TheRebuildCopiesTheWindowsFontAndAppliesTheOverrides) {
  const LOGFONTA dialog = FontOf(m_dialogFont);
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " clear " << c.clear << " height " << c.height);
    CFontStatic label;
    label.SetFontStyle(c.set, c.clear);
    label.SetFontHeight(c.height);
    Bind(kPlain, label);
    const std::vector<FontSent>& sent = g_fontsSent[Item(kPlain)];
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(label.GetOwnFont(), sent[0].font);
    EXPECT_EQ(FALSE, sent[0].redraw);  // sent without redraw at binding
    ASSERT_NE(nullptr, label.GetOwnFont());
    LOGFONTA lf = FontOf(label.GetOwnFont());
    EXPECT_STREQ(dialog.lfFaceName, lf.lfFaceName);
    EXPECT_EQ(c.height ? c.height : dialog.lfHeight, lf.lfHeight);
    EXPECT_EQ(c.weight >= 0 ? c.weight : dialog.lfWeight, lf.lfWeight);
    EXPECT_EQ(c.italic >= 0 ? c.italic : dialog.lfItalic, lf.lfItalic);
    EXPECT_EQ(c.underline >= 0 ? c.underline : dialog.lfUnderline, lf.lfUnderline);
    EXPECT_EQ(c.strikeOut >= 0 ? c.strikeOut : dialog.lfStrikeOut, lf.lfStrikeOut);
    EXPECT_EQ(dialog.lfCharSet, lf.lfCharSet);
    EXPECT_EQ(dialog.lfWidth, lf.lfWidth);
    label.UnsubclassWindow();
    label.RebuildFont(FALSE);  // no window: nothing
    g_fontsSent.clear();
    ::SetWindowLongPtrA(Item(kPlain), GWLP_WNDPROC, (LONG_PTR)g_spiedProcs[Item(kPlain)]);
    ::SendMessageA(Item(kPlain), WM_SETFONT, (WPARAM)m_dialogFont, FALSE);
  }
}

TEST_F(LabelTest, ASecondRebuildStartsFromTheLabelsOwnFont) {
  CFontStatic label;
  label.SetFontStyle(CFontStatic::kStyleUnderline, 0);
  Bind(kPlain, label);
  HFONT first = label.GetOwnFont();
  const LOGFONTA firstFont = FontOf(first);
  const int fonts = platform_test::LiveGdiObjects(OBJ_FONT);

  // Somebody else sets a bold font; the rebuild does not take it up.
  LOGFONTA bold = firstFont;
  bold.lfWeight = 700;
  bold.lfUnderline = 0;
  HFONT foreign = ::CreateFontIndirectA(&bold);
  ::SendMessageA(Item(kPlain), WM_SETFONT, (WPARAM)foreign, FALSE);
  g_fontsSent.clear();

  label.RebuildFont(TRUE);
  HFONT second = label.GetOwnFont();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(0u, ::GetObjectType(first));  // the first own font is deleted
  const LOGFONTA secondFont = FontOf(second);
  EXPECT_EQ(0, std::memcmp(&firstFont, &secondFont, sizeof(LOGFONTA)));
  ASSERT_EQ(1u, g_fontsSent[Item(kPlain)].size());
  EXPECT_EQ(second, g_fontsSent[Item(kPlain)][0].font);
  EXPECT_EQ(TRUE, g_fontsSent[Item(kPlain)][0].redraw);
  EXPECT_EQ(fonts + 1, platform_test::LiveGdiObjects(OBJ_FONT));  // plus the foreign one only
  ::DeleteObject(foreign);
}

TEST_F(LabelTest, SetFontStyleOnABoundLabelRebuildsWithRedraw) {
  CFontStatic label;
  Bind(kPlain, label);
  label.SetFontStyle(CFontStatic::kStyleBold, 0);
  ASSERT_EQ(1u, g_fontsSent[Item(kPlain)].size());
  EXPECT_EQ(TRUE, g_fontsSent[Item(kPlain)][0].redraw);
  EXPECT_EQ(700, FontOf(label.GetOwnFont()).lfWeight);
  // Back to no overrides: the own font is sent again and kept.
  label.SetFontStyle(0, 0);
  ASSERT_EQ(2u, g_fontsSent[Item(kPlain)].size());
  EXPECT_EQ(label.GetOwnFont(), g_fontsSent[Item(kPlain)][1].font);
}

TEST_F(LabelTest, WithoutAWindowFontTheRebuildMakesNothing) {
  ::SendMessageA(Item(kPlain), WM_SETFONT, 0, FALSE);
  const int fonts = platform_test::LiveGdiObjects(OBJ_FONT);
  CFontStatic label;
  label.SetFontStyle(CFontStatic::kStyleUnderline, 0);
  label.SetFontHeight(-20);
  Bind(kPlain, label);
  EXPECT_TRUE(g_fontsSent[Item(kPlain)].empty());
  EXPECT_EQ(nullptr, label.GetOwnFont());
  EXPECT_EQ(fonts, platform_test::LiveGdiObjects(OBJ_FONT));
}

TEST_F(LabelTest, TheOwnFontIsDeletedWithTheLabel) {
  const int fonts = platform_test::LiveGdiObjects(OBJ_FONT);
  {
    CFontStatic label;
    label.SetFontStyle(CFontStatic::kStyleItalic, 0);
    Bind(kPlain, label);
    EXPECT_EQ(fonts + 1, platform_test::LiveGdiObjects(OBJ_FONT));
  }
  EXPECT_EQ(fonts, platform_test::LiveGdiObjects(OBJ_FONT));
  EXPECT_EQ(nullptr, Item(kPlain));  // the window went with the object
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

const COLORREF kFace = RGB(200, 200, 200);
const COLORREF kWindow = RGB(250, 250, 240);
const COLORREF kButtonText = RGB(10, 20, 30);
const COLORREF kWindowText = RGB(40, 50, 60);
const INT kColorIndices[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_BTNTEXT, COLOR_WINDOWTEXT};

// What a colour request left in a device context.
struct Answer {
  HBRUSH brush;
  COLORREF text, back;
  int mode;
};

class ColorTest : public LabelTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) m_saved[i] = ::GetSysColor(kColorIndices[i]);
    const COLORREF colors[] = {kFace, kWindow, kButtonText, kWindowText};
    ::SetSysColors(4, kColorIndices, colors);
    LabelTest::SetUp();
    m_dc = ::CreateCompatibleDC(NULL);
  }
  void TearDown() override {
    ::DeleteDC(m_dc);
    LabelTest::TearDown();
    ::SetSysColors(4, kColorIndices, m_saved);
  }

  // Asks the dialog for a control's colours with the message of a control type, as a
  // control of that type would; the dialog leaves it to the framework, which reflects it.
  Answer Ask(HWND control, UINT type) {
    static const UINT kMessages[] = {WM_CTLCOLORMSGBOX,    WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,
                                     WM_CTLCOLORDLG,       WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
    ::SetTextColor(m_dc, RGB(1, 1, 1));
    ::SetBkColor(m_dc, RGB(2, 2, 2));
    ::SetBkMode(m_dc, OPAQUE);
    Answer a;
    a.brush = (HBRUSH)::SendMessageA(m_dialog->GetSafeHwnd(), kMessages[type], (WPARAM)m_dc, (LPARAM)control);
    a.text = ::GetTextColor(m_dc);
    a.back = ::GetBkColor(m_dc);
    a.mode = ::GetBkMode(m_dc);
    return a;
  }

  COLORREF BrushColor(HBRUSH brush) {
    LOGBRUSH lb = {};
    EXPECT_EQ((int)sizeof(lb), ::GetObjectA(brush, sizeof(lb), &lb));
    return lb.lbColor;
  }

  COLORREF m_saved[4];
  HDC m_dc = nullptr;
};

TEST_F(ColorTest, ColourValuesAreResolvedByTheirTopByte) {
  struct {
    DWORD value;
    bool isDefault;
    COLORREF color;
  } cases[] = {
      {0x00123456, false, 0x123456}, {0x01123456, false, 0x123456}, {0x7F000001, false, 0x000001},
      {0x80000008, false, kWindowText}, {0x8000000F, false, kFace}, {0xFF000000, true, 0},
      {0xFF123456, true, 0}, {0xFE00FF00, false, 0x00FF00},
  };
  for (const auto& c : cases) {
    COLORREF color = 0xDEADBEEF;
    EXPECT_EQ(!c.isDefault, CColorStatic::ResolveColor(c.value, &color)) << std::hex << c.value;
    if (!c.isDefault) {
      EXPECT_EQ(c.color, color) << std::hex << c.value;
    }
  }
}

// The reflected colour request, called as the framework calls it.
class CProbeColorStatic : public CColorStatic {
 public:
  using CColorStatic::CtlColor;
};

TEST_F(ColorTest, BothDefaultsGiveNoBrushAndTheLabelLeavesTheDCAlone) {
  CProbeColorStatic label;
  label.SetTextColor(0xFF123456);  // top byte 0xFF: still the default
  Bind(kPlain, label);
  const int brushes = platform_test::LiveGdiObjects(OBJ_BRUSH);
  for (UINT type = 0; type <= 6; ++type) {
    Ask(label.GetSafeHwnd(), type);  // the parent answers
    EXPECT_EQ(nullptr, label.GetBrush()) << type;

    ::SetTextColor(m_dc, RGB(1, 1, 1));
    ::SetBkColor(m_dc, RGB(2, 2, 2));
    ::SetBkMode(m_dc, OPAQUE);
    EXPECT_EQ(nullptr, label.CtlColor(CDC::FromHandle(m_dc), type)) << type;
    EXPECT_EQ(RGB(1, 1, 1), ::GetTextColor(m_dc)) << type;
    EXPECT_EQ(RGB(2, 2, 2), ::GetBkColor(m_dc)) << type;
    EXPECT_EQ(OPAQUE, ::GetBkMode(m_dc)) << type;
  }
  EXPECT_EQ(brushes, platform_test::LiveGdiObjects(OBJ_BRUSH));
}

TEST_F(ColorTest, AScrollBarRequestWithADefaultBackgroundLeavesTheDCAlone) {
  CProbeColorStatic label;
  label.SetTextColor(0x000000FF);
  Bind(kPlain, label);
  ::SetTextColor(m_dc, RGB(1, 1, 1));
  ::SetBkMode(m_dc, OPAQUE);
  EXPECT_EQ(nullptr, label.CtlColor(CDC::FromHandle(m_dc), CTLCOLOR_SCROLLBAR));
  EXPECT_EQ(RGB(1, 1, 1), ::GetTextColor(m_dc));
  EXPECT_EQ(OPAQUE, ::GetBkMode(m_dc));
  EXPECT_EQ(nullptr, label.GetBrush());
  // Types beyond the known ones paint on the button face.
  EXPECT_NE(nullptr, label.CtlColor(CDC::FromHandle(m_dc), 9));
  EXPECT_EQ(kFace, ::GetBkColor(m_dc));
}

TEST_F(ColorTest, ATextColourWithTheDefaultBackgroundPaintsOnTheTypesDefault) {
  struct {
    UINT type;
    bool brush;
    COLORREF back;
  } cases[] = {{0, true, kFace},  {1, true, kWindow}, {2, true, kWindow}, {3, true, kFace},
               {4, true, kFace},  {5, false, 0},      {6, true, kFace}};
  CColorStatic label;
  label.SetTextColor(0x000000FF);
  Bind(kPlain, label);
  for (const auto& c : cases) {
    HBRUSH before = label.GetBrush();
    Answer a = Ask(label.GetSafeHwnd(), c.type);
    if (c.brush) {
      ASSERT_NE(nullptr, label.GetBrush()) << c.type;
      EXPECT_EQ(label.GetBrush(), a.brush) << c.type;
      EXPECT_EQ(c.back, BrushColor(a.brush)) << c.type;
      EXPECT_EQ(RGB(255, 0, 0), a.text) << c.type;
      EXPECT_EQ(c.back, a.back) << c.type;
      EXPECT_EQ(TRANSPARENT, a.mode) << c.type;
    } else {
      // No brush: the label keeps the one it had and the parent answers.
      EXPECT_EQ(before, label.GetBrush()) << c.type;
      EXPECT_NE(before, a.brush) << c.type;
    }
  }
}

TEST_F(ColorTest, ADefaultTextOnASetBackgroundTakesTheTypesTextColour) {
  CColorStatic label;
  label.SetBackgroundColor(0x00336699);
  Bind(kPlain, label);
  for (UINT type = 0; type <= 6; ++type) {
    Answer a = Ask(label.GetSafeHwnd(), type);
    ASSERT_NE(nullptr, a.brush) << type;
    EXPECT_EQ(type == 3 ? kButtonText : kWindowText, a.text) << type;
    EXPECT_EQ((COLORREF)0x336699, a.back) << type;
    EXPECT_EQ((COLORREF)0x336699, BrushColor(a.brush)) << type;
  }
}

TEST_F(ColorTest, ASystemColourIsReadAtEachRequest) {
  CColorStatic label;
  label.SetTextColor(CColorStatic::kSystemColorFlag | COLOR_WINDOWTEXT);
  label.SetBackgroundColor(0x01FFFFFF);  // top byte dropped: white
  Bind(kPlain, label);
  EXPECT_EQ(kWindowText, Ask(label.GetSafeHwnd(), 6).text);
  const INT index[] = {COLOR_WINDOWTEXT};
  const COLORREF changed[] = {RGB(7, 8, 9)};
  ::SetSysColors(1, index, changed);
  Answer a = Ask(label.GetSafeHwnd(), 6);
  EXPECT_EQ(RGB(7, 8, 9), a.text);
  EXPECT_EQ(RGB(255, 255, 255), a.back);
}

TEST_F(ColorTest, EachBrushHandedOutIsDeletedBeforeTheNextAndCountsStaySteady) {
  CColorStatic label;
  label.SetBackgroundColor(0x00FFFFFF);
  Bind(kPlain, label);
  HBRUSH first = Ask(label.GetSafeHwnd(), 6).brush;
  ASSERT_NE(nullptr, first);
  const int brushes = platform_test::LiveGdiObjects(OBJ_BRUSH);
  const int objects = platform_test::LiveGdiObjects();
  HBRUSH second = Ask(label.GetSafeHwnd(), 6).brush;
  EXPECT_EQ(0u, ::GetObjectType(first));
  EXPECT_EQ((DWORD)OBJ_BRUSH, ::GetObjectType(second));
  for (int i = 0; i < 50; ++i) {
    ::InvalidateRect(label.GetSafeHwnd(), NULL, TRUE);
    ::UpdateWindow(label.GetSafeHwnd());
  }
  EXPECT_EQ(brushes, platform_test::LiveGdiObjects(OBJ_BRUSH));
  EXPECT_EQ(objects, platform_test::LiveGdiObjects());
}

TEST_F(ColorTest, TheLabelPaintsWithItsColours) {
  CColorStatic label;
  label.SetTextColor(0x000000FF);
  label.SetBackgroundColor(0x0000FF00);
  Bind(kPlain, label);
  ::InvalidateRect(label.GetSafeHwnd(), NULL, TRUE);
  Pump();
  RECT rc;
  ::GetClientRect(label.GetSafeHwnd(), &rc);
  EXPECT_EQ(RGB(0, 255, 0), PixelOf(label.GetSafeHwnd(), rc.right - 1, rc.bottom - 1));
  // The text is smoothed over the green background: count the pixels that are mostly ink.
  int red = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) {
      COLORREF c = PixelOf(label.GetSafeHwnd(), x, y);
      red += GetRValue(c) >= 160 && GetGValue(c) <= 96 && GetBValue(c) == 0;
    }
  EXPECT_GT(red, 5);
}

TEST_F(ColorTest, ControlColourMessagesSentToTheLabelAreReflectedToIt) {
  CColorStatic label;
  label.SetBackgroundColor(0x00123456);
  Bind(kPlain, label);
  // Naming another window (or none) as the control still asks the label itself.
  for (HWND named : {label.GetSafeHwnd(), Item(kSecond), (HWND)NULL}) {
    HBRUSH brush = (HBRUSH)::SendMessageA(label.GetSafeHwnd(), WM_CTLCOLORSTATIC, (WPARAM)m_dc, (LPARAM)named);
    EXPECT_EQ(label.GetBrush(), brush);
    EXPECT_NE(nullptr, brush);
  }
}

// ---------------------------------------------------------------------------------------
// Blinking
// ---------------------------------------------------------------------------------------

TEST_F(ColorTest, ABlinkingTextStartsAtBindingAndFlipsOncePerTick) {
  const int timers = platform_test::LiveTimers();
  CColorStatic label;
  label.SetTextColor(0x00777777);
  label.SetTextBlinkColors(0x000000AA, 0x0000BB00);
  label.SetBlinkText(TRUE);
  EXPECT_EQ(0u, label.GetBlinkTimer());  // no window yet
  Bind(kPlain, label);
  EXPECT_EQ(1u, label.GetBlinkTimer());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());

  const COLORREF expected[] = {0xAA, 0xBB00, 0xAA, 0xBB00};
  for (int tick = 0; tick < 4; ++tick) {
    EXPECT_EQ((UINT)(tick % 2), label.GetBlinkPhase()) << tick;
    EXPECT_EQ(expected[tick], Ask(label.GetSafeHwnd(), 6).text) << tick;
    AdvanceAndPump(999);
    EXPECT_EQ((UINT)(tick % 2), label.GetBlinkPhase()) << "not yet, " << tick;
    AdvanceAndPump(1);
  }
}

TEST_F(ColorTest, ABlinkingBackgroundAlternatesOnTheDisplay) {
  CColorStatic label;
  label.SetTextColor(0x00000000);
  label.SetBackgroundBlinkColors(0x000000FF, 0x00FF0000);
  label.SetBlinkBackground(TRUE);
  label.SetBlinkInterval(500);
  Bind(kPlain, label);
  ::InvalidateRect(label.GetSafeHwnd(), NULL, TRUE);  // binding itself does not repaint
  Pump();
  RECT rc;
  ::GetClientRect(label.GetSafeHwnd(), &rc);
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(label.GetSafeHwnd(), rc.right - 1, rc.bottom - 1));
  AdvanceAndPump(500);
  EXPECT_EQ(RGB(0, 0, 255), PixelOf(label.GetSafeHwnd(), rc.right - 1, rc.bottom - 1));
  AdvanceAndPump(500);
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(label.GetSafeHwnd(), rc.right - 1, rc.bottom - 1));
}

TEST_F(ColorTest, AForeignTimerIdChangesNothing) {
  CColorStatic label;
  label.SetBlinkText(TRUE);
  Bind(kPlain, label);
  ::SendMessageA(label.GetSafeHwnd(), WM_TIMER, 77, 0);
  EXPECT_EQ(0u, label.GetBlinkPhase());
  ::SetTimer(label.GetSafeHwnd(), 77, 10, NULL);
  AdvanceAndPump(10);
  AdvanceAndPump(10);
  EXPECT_EQ(0u, label.GetBlinkPhase());
  ::SendMessageA(label.GetSafeHwnd(), WM_TIMER, label.GetBlinkTimer(), 0);
  EXPECT_EQ(1u, label.GetBlinkPhase());
}

TEST_F(ColorTest, WithoutABlinkSwitchThereIsNoTimer) {
  const int timers = platform_test::LiveTimers();
  CColorStatic label;
  Bind(kPlain, label);
  EXPECT_EQ(0u, label.GetBlinkTimer());
  EXPECT_EQ(timers, platform_test::LiveTimers());
  // A tick of id 0 is nobody's blink.
  ::SendMessageA(label.GetSafeHwnd(), WM_TIMER, 0, 0);
  EXPECT_EQ(0u, label.GetBlinkPhase());
}

TEST_F(ColorTest, DestroyingTheWindowClearsTheTimerAndThePhase) {
  const int timers = platform_test::LiveTimers();
  CColorStatic label;
  label.SetBlinkBackground(TRUE);
  Bind(kPlain, label);
  AdvanceAndPump(1000);
  ASSERT_EQ(1u, label.GetBlinkPhase());
  label.DestroyWindow();
  EXPECT_EQ(0u, label.GetBlinkTimer());
  EXPECT_EQ(0u, label.GetBlinkPhase());
  EXPECT_EQ(timers, platform_test::LiveTimers());

  // A label without a blink timer goes through WM_DESTROY the same way.
  CColorStatic quiet;
  Bind(kSecond, quiet);
  quiet.DestroyWindow();
  EXPECT_EQ(0u, quiet.GetBlinkTimer());
  EXPECT_EQ(0u, quiet.GetBlinkPhase());
}

TEST_F(ColorTest, BlinkSwitchesOnABoundLabelStartAndStopTheTimer) {
  const int timers = platform_test::LiveTimers();
  CColorStatic label;
  Bind(kThird, label);
  label.SetBlinkText(TRUE);
  EXPECT_NE(0u, label.GetBlinkTimer());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());
  label.SetBlinkBackground(TRUE);
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());
  AdvanceAndPump(1000);
  EXPECT_EQ(1u, label.GetBlinkPhase());
  label.SetBlinkText(FALSE);
  EXPECT_NE(0u, label.GetBlinkTimer());
  label.SetBlinkBackground(FALSE);
  EXPECT_EQ(0u, label.GetBlinkTimer());
  EXPECT_EQ(0u, label.GetBlinkPhase());
  EXPECT_EQ(timers, platform_test::LiveTimers());
}

TEST_F(ColorTest, ALabelCreatedByTheFrameworkSetsItselfUpInItsCreation) {
  const int timers = platform_test::LiveTimers();
  CColorStatic label;
  label.SetBlinkText(TRUE);
  label.SetFontStyle(CFontStatic::kStyleBold, 0);
  RECT rc = {10, 120, 110, 134};
  ASSERT_TRUE(label.Create("Made", WS_CHILD | WS_VISIBLE, rc, m_dialog.get(), 1199));
  EXPECT_NE(0u, label.GetBlinkTimer());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());
  // No font on a fresh window: nothing to copy.
  EXPECT_EQ(nullptr, label.GetOwnFont());
}

}  // namespace
