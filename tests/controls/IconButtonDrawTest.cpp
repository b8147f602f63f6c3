// CIconButton's drawing, checked pixel by pixel on the headless display.
#include <algorithm>
#include <functional>
#include <memory>

#include "ControlsTest.h"
#include "IconButton.h"

using namespace controls_test;

namespace {

constexpr int kRed40 = 101;
constexpr int kGreen40 = 102;
constexpr int kBlue40 = 103;
constexpr int kPlainButton = 1004;

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// Distinct system colours, so every frame pixel tells which colour drew it.
const COLORREF kFace = RGB(200, 200, 200);
const COLORREF kShadow = RGB(100, 100, 100);
const COLORREF kHighlight = RGB(250, 250, 250);
const COLORREF kLight = RGB(220, 220, 160);
const COLORREF kDarkShadow = RGB(30, 30, 60);
const COLORREF kText = RGB(10, 20, 30);

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool Empty() const { return right < left; }
};

class IconButtonDrawTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    const INT elements[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_3DDKSHADOW,
                            COLOR_BTNTEXT};
    const COLORREF colors[] = {kFace, kShadow, kHighlight, kLight, kDarkShadow, kText};
    for (int i = 0; i < 6; ++i) m_savedColors[i] = ::GetSysColor(elements[i]);
    ::SetSysColors(6, elements, colors);

    m_dialog.reset(new CTestDialog(kButtonDialog));
    for (int i = 0; i < 4; ++i) m_dialog->Bind(1000 + i, m_buttons[i]);
    ASSERT_TRUE(m_dialog->Open());
    m_dialog->ShowWindow(SW_SHOW);
    for (int i = 0; i < 4; ++i) {
      CIconButton& b = m_buttons[i];
      b.SetIcons(kRed40, 0, 0);
      b.ResetNormalBackColor(FALSE);
      b.ResetHotBackColor(FALSE);
      b.ResetNormalTextColor(FALSE);
      b.ResetHotTextColor(FALSE);
      b.SetWindowText("");
      b.MoveWindow(10 + 60 * i, 10, 44, 44, TRUE);
    }
    Pump();
  }

  void TearDown() override {
    ControlsTest::TearDown();
    const INT elements[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_3DDKSHADOW,
                            COLOR_BTNTEXT};
    ::SetSysColors(6, elements, m_savedColors);
  }

  HWND Button(int i) { return m_buttons[i].GetSafeHwnd(); }

  // Asks the dialog to have button i drawn in the given state, as the platform does.
  void Draw(int i, UINT state) {
    HWND wnd = Button(i);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)::GetDlgCtrlID(wnd);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = wnd;
    dis.hDC = ::GetDC(wnd);
    ::GetClientRect(wnd, &dis.rcItem);
    ::SendMessageA(m_dialog->GetSafeHwnd(), WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
    ::ReleaseDC(wnd, dis.hDC);
  }

  COLORREF At(int i, int x, int y) { return PixelOf(Button(i), x, y); }

  // The inclusive bounding box of the pixels of one colour inside button i.
  Box Find(int i, COLORREF color) {
    return FindIf(i, [color](COLORREF c) { return c == color; });
  }
  template <typename Pred>
  Box FindIf(int i, Pred pred) {
    Box box;
    RECT rc;
    ::GetClientRect(Button(i), &rc);
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) {
        if (pred(At(i, x, y))) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
      }
    }
    return box;
  }

  int Count(int i, COLORREF color) {
    RECT rc;
    ::GetClientRect(Button(i), &rc);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(i, x, y) == color;
    return n;
  }

  void ExpectBox(const Box& box, int left, int top, int right, int bottom, const char* what) {
    EXPECT_EQ(left, box.left) << what;
    EXPECT_EQ(top, box.top) << what;
    EXPECT_EQ(right, box.right) << what;
    EXPECT_EQ(bottom, box.bottom) << what;
  }

  // Lights button i with the pointer, as a user would.
  void Hover(int i) {
    MoveTo(Button(i), 20, 20);
    ASSERT_TRUE(m_buttons[i].IsMouseOver());
  }

  COLORREF m_savedColors[6];
  std::unique_ptr<CTestDialog> m_dialog;
  CIconButton m_buttons[4];
};

// ---------------------------------------------------------------------------------------
// Icon and flat frames
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonDrawTest, AtRestTheIconIsCentredOnTheBackgroundWithoutAFrame) {
  ExpectBox(Find(0, kRed), 2, 2, 41, 41, "icon");
  for (int x : {0, 1, 42, 43}) {
    EXPECT_EQ(kFace, At(0, x, 0));
    EXPECT_EQ(kFace, At(0, x, 43));
    EXPECT_EQ(kFace, At(0, 0, x));
  }
}

TEST_F(IconButtonDrawTest, ALargeIconInALargeButtonSitsAtTwoTwoAndAtThreeThreePressed) {
  const COLORREF kYellow = RGB(255, 255, 0);
  m_buttons[0].SetIcons(104, 104, 0);
  m_buttons[0].MoveWindow(10, 60, 68, 68, TRUE);  // clear of the neighbours
  Pump();
  ExpectBox(Find(0, kYellow), 2, 2, 65, 65, "64 x 64 icon");
  Draw(0, ODS_SELECTED);
  ExpectBox(Find(0, kYellow), 3, 3, 66, 66, "pressed");
}

TEST_F(IconButtonDrawTest, HoveredDrawsTheRaisedOnePixelFrame) {
  Hover(0);
  ExpectBox(Find(0, kRed), 2, 2, 41, 41, "icon");
  EXPECT_EQ(kHighlight, At(0, 0, 0));
  EXPECT_EQ(kHighlight, At(0, 42, 0));   // top row, short of the right column
  EXPECT_EQ(kHighlight, At(0, 0, 42));   // left column, short of the bottom row
  EXPECT_EQ(kShadow, At(0, 43, 0));      // the whole right column
  EXPECT_EQ(kShadow, At(0, 43, 43));
  EXPECT_EQ(kShadow, At(0, 0, 43));      // the whole bottom row
  EXPECT_EQ(kFace, At(0, 1, 1));
  EXPECT_EQ(kFace, At(0, 42, 42));
}

TEST_F(IconButtonDrawTest, PressedDrawsTheSunkenFrameAndMovesTheIconByOne) {
  Hover(0);
  headless::MouseDown(1);
  Pump();
  ExpectBox(Find(0, kRed), 3, 3, 42, 42, "pressed icon");
  EXPECT_EQ(kShadow, At(0, 0, 0));
  EXPECT_EQ(kShadow, At(0, 42, 0));
  EXPECT_EQ(kShadow, At(0, 0, 42));
  EXPECT_EQ(kHighlight, At(0, 43, 0));
  EXPECT_EQ(kHighlight, At(0, 43, 43));
  EXPECT_EQ(kHighlight, At(0, 0, 43));
  EXPECT_EQ(kFace, At(0, 2, 2));
  headless::MouseUp(1);
  Pump();
  ExpectBox(Find(0, kRed), 2, 2, 41, 41, "released icon");
}

// The lit button repaints itself without the frame when the pointer leaves over the dialog
// and when it loses the focus; nothing else redraws it.
TEST_F(IconButtonDrawTest, LeavingOrLosingTheFocusRemovesTheRaisedFrame) {
  const struct {
    const char* name;
    std::function<void()> darken;
  } cases[] = {
      {"leaving over the dialog", [this] { MoveTo(m_dialog->GetSafeHwnd(), 60, 4); }},
      {"losing the focus", [this] { ::SetFocus(::GetDlgItem(m_dialog->GetSafeHwnd(), kPlainButton)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::SetFocus(Button(0));
    Hover(0);
    Pump();
    ASSERT_EQ(kHighlight, At(0, 0, 0));
    ASSERT_EQ(kShadow, At(0, 43, 43));
    c.darken();
    Pump();
    EXPECT_FALSE(m_buttons[0].IsMouseOver());
    for (const POINT& p : {POINT{0, 0}, POINT{42, 0}, POINT{0, 42}, POINT{43, 0}, POINT{43, 43}, POINT{0, 43}}) {
      EXPECT_EQ(kFace, At(0, p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
    }
    ExpectBox(Find(0, kRed), 2, 2, 41, 41, "icon");
    ::ReleaseCapture();
    MoveTo(m_dialog->GetSafeHwnd(), 60, 4);
  }
}

TEST_F(IconButtonDrawTest, AFlatBorderOfTwoDrawsNoFrame) {
  m_buttons[0].SetFlatBorder(2);
  Hover(0);
  EXPECT_EQ(kFace, At(0, 0, 0));
  EXPECT_EQ(kFace, At(0, 43, 43));
  Draw(0, ODS_SELECTED);
  EXPECT_EQ(kFace, At(0, 0, 0));
  EXPECT_EQ(kFace, At(0, 43, 43));
  ExpectBox(Find(0, kRed), 3, 3, 42, 42, "pressed icon");
}

TEST_F(IconButtonDrawTest, HotAndNormalIconsAreChosenByState) {
  HICON hover = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCE(kRed40), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  HICON normal = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCE(kGreen40), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  m_buttons[0].SetIconHandles(hover, normal, NULL);
  Pump();
  ExpectBox(Find(0, kGreen), 2, 2, 41, 41, "normal icon at rest");
  EXPECT_TRUE(Find(0, kRed).Empty());
  Draw(0, ODS_SELECTED);
  ExpectBox(Find(0, kRed), 3, 3, 42, 42, "hover icon when pressed");
  Hover(0);
  ExpectBox(Find(0, kRed), 2, 2, 41, 41, "hover icon when lit");
}

TEST_F(IconButtonDrawTest, WithoutAHoverIconNoIconIsDrawn) {
  HICON normal = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCE(kGreen40), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  HICON disabled = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCE(kBlue40), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  m_buttons[0].SetIconHandles(NULL, normal, disabled);
  Pump();
  Draw(0, 0);
  EXPECT_TRUE(Find(0, kGreen).Empty());
  Draw(0, ODS_DISABLED);
  EXPECT_TRUE(Find(0, kBlue).Empty());
  ExpectBox(Find(0, kFace), 0, 0, 43, 43, "background only");
}

// ---------------------------------------------------------------------------------------
// Disabled
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonDrawTest, DisabledWithADisabledIconDrawsItNormally) {
  m_buttons[0].SetIcons(kRed40, 0, kBlue40);
  ::EnableWindow(Button(0), FALSE);
  Pump();
  ExpectBox(Find(0, kBlue), 2, 2, 41, 41, "disabled icon");
  EXPECT_TRUE(Find(0, kRed).Empty());
}

// The disabled effect: the icon's shape in the highlight colour one pixel right and down,
// then in the shadow colour in its place. The opaque square leaves the shadow square with the
// highlight showing along its right and bottom.
TEST_F(IconButtonDrawTest, DisabledWithoutADisabledIconDrawsTheIconWithTheDisabledEffect) {
  ::EnableWindow(Button(0), FALSE);
  Pump();
  EXPECT_TRUE(Find(0, kRed).Empty());
  ExpectBox(Find(0, kShadow), 2, 2, 41, 41, "shadow");
  ExpectBox(Find(0, kHighlight), 3, 3, 42, 42, "highlight");
  EXPECT_EQ(40 * 40, Count(0, kShadow));
  EXPECT_EQ(40 + 40 - 1, Count(0, kHighlight));
  const struct {
    int x, y;
    COLORREF color;
  } pixels[] = {
      {2, 2, kShadow},     {41, 2, kShadow},     {2, 41, kShadow},     {41, 41, kShadow},
      {42, 3, kHighlight}, {42, 42, kHighlight}, {3, 42, kHighlight},
      {42, 2, kFace},      {2, 42, kFace},       {1, 1, kFace},        {43, 43, kFace},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(p.color, At(0, p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
  }
}

// ---------------------------------------------------------------------------------------
// Non-flat look
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonDrawTest, NonFlatAtRestDrawsTheFourPensOfTheRaisedEdges) {
  m_buttons[0].SetFlat(FALSE, FALSE);
  Draw(0, 0);
  struct {
    int x, y;
    COLORREF color;
  } pixels[] = {
      // Pen 1: left column from the bottom up, then the top row.
      {0, 0, kHighlight}, {0, 1, kHighlight}, {0, 42, kHighlight}, {1, 0, kHighlight}, {42, 0, kHighlight},
      // Pen 2: one pixel inside.
      {1, 1, kLight}, {1, 2, kLight}, {1, 41, kLight}, {2, 1, kLight}, {41, 1, kLight},
      // Pen 3: the bottom row, then the right column up to the top.
      {0, 43, kDarkShadow}, {1, 43, kDarkShadow}, {42, 43, kDarkShadow}, {43, 43, kDarkShadow},
      {43, 1, kDarkShadow}, {43, 0, kDarkShadow},
      // Pen 4: one pixel inside, stopping short of the top row.
      {1, 42, kShadow}, {41, 42, kShadow}, {42, 42, kShadow}, {42, 1, kShadow}, {42, 41, kShadow},
      // Inside: background and icon.
      {2, 2, kRed}, {41, 41, kRed},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(p.color, At(0, p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
  }
}

TEST_F(IconButtonDrawTest, NonFlatPressedFramesWithTheShadowColour) {
  m_buttons[0].SetFlat(FALSE, FALSE);
  Draw(0, ODS_SELECTED);
  for (int v : {0, 20, 43}) {
    EXPECT_EQ(kShadow, At(0, v, 0));
    EXPECT_EQ(kShadow, At(0, v, 43));
    EXPECT_EQ(kShadow, At(0, 0, v));
    EXPECT_EQ(kShadow, At(0, 43, v));
  }
  EXPECT_EQ(kFace, At(0, 1, 1));
  ExpectBox(Find(0, kRed), 3, 3, 42, 42, "pressed icon");
}

TEST_F(IconButtonDrawTest, NonFlatFocusedOrDefaultGetsTheBlackOuterFrame) {
  struct {
    int button;
    UINT state;
    bool frame;
  } cases[] = {
      {0, 0, false}, {0, ODS_FOCUS, true}, {1, 0, true}, {1, ODS_SELECTED, true}, {2, ODS_SELECTED, false}};
  for (const auto& c : cases) {
    m_buttons[c.button].SetIconHandles(NULL, NULL, NULL);
    m_buttons[c.button].SetFlat(FALSE, FALSE);
    Draw(c.button, c.state);
    for (int v : {0, 21, 43}) {
      EXPECT_EQ(c.frame, At(c.button, v, 0) == kBlack) << c.button << "/" << c.state << " at " << v;
      EXPECT_EQ(c.frame, At(c.button, 43, v) == kBlack) << c.button << "/" << c.state << " at " << v;
    }
    if (c.frame && !(c.state & ODS_SELECTED)) {
      // The edges move one pixel in.
      EXPECT_EQ(kHighlight, At(c.button, 1, 1));
      EXPECT_EQ(kLight, At(c.button, 2, 2));
      EXPECT_EQ(kDarkShadow, At(c.button, 42, 42));
    }
  }
}

TEST_F(IconButtonDrawTest, FlatButtonsDrawNoOuterFrameEvenWhenDefault) {
  Draw(1, ODS_FOCUS);
  EXPECT_NE(kBlack, At(1, 0, 0));
  EXPECT_NE(kBlack, At(1, 43, 43));
}

// ---------------------------------------------------------------------------------------
// Focus rectangle
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonDrawTest, TheFocusRectangleIsThreeInsideWhenFlatAndFourWhenNot) {
  struct {
    BOOL flat;
    BOOL flatFocus;
    int inset;  // 0: none drawn
  } cases[] = {{TRUE, FALSE, 0}, {TRUE, TRUE, 3}, {FALSE, FALSE, 4}, {FALSE, TRUE, 4}};
  for (const auto& c : cases) {
    CIconButton& b = m_buttons[2];
    b.SetIconHandles(NULL, NULL, NULL);
    b.SetFlat(c.flat, FALSE);
    b.SetFlatFocusRect(c.flatFocus, FALSE);
    Draw(2, ODS_FOCUS);
    // Rows 3 to 6 of the top side, away from the frame: only the inset row is dotted.
    for (int row = 3; row <= 6; ++row) {
      int changed = 0;
      for (int x = 8; x < 36; ++x) changed += At(2, x, row) != kFace;
      if (row == c.inset) {
        EXPECT_GT(changed, 8) << "flat " << c.flat << " row " << row;
      } else {
        EXPECT_EQ(0, changed) << "flat " << c.flat << " focus " << c.flatFocus << " row " << row;
      }
    }
    Draw(2, 0);
    int unfocused = 0;
    for (int x = 8; x < 36; ++x) unfocused += At(2, x, c.inset ? c.inset : 3) != kFace;
    EXPECT_EQ(0, unfocused);
  }
}

// A flat button shows the keyboard's focus: a solid frame of the selection colour, two pixels
// wide and one pixel inside the edge, unless the owner is told the focus cues are hidden.
TEST_F(IconButtonDrawTest, AFlatFocusedButtonShowsTheFocusMarkUnlessTheCuesAreHidden) {
  const COLORREF mark = ::GetSysColor(COLOR_HIGHLIGHT);
  struct {
    UINT state;
    bool shown;
  } cases[] = {{0, false},
               {ODS_FOCUS, true},
               {ODS_FOCUS | ODS_NOFOCUSRECT, false},
               {ODS_FOCUS | ODS_SELECTED, true},
               {ODS_NOFOCUSRECT, false}};
  m_buttons[2].SetIconHandles(NULL, NULL, NULL);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Draw(2, c.state);
    for (int v : {1, 2, 21, 41, 42}) {
      EXPECT_EQ(c.shown, At(2, v, 1) == mark) << v;
      EXPECT_EQ(c.shown, At(2, 42, v) == mark) << v;
      EXPECT_EQ(c.shown, At(2, v, 2) == mark) << v;
    }
    EXPECT_NE(mark, At(2, 0, 0)) << "the edge is the state frame's";
    EXPECT_NE(mark, At(2, 3, 3)) << "two pixels wide";
  }
}

TEST_F(IconButtonDrawTest, HiddenFocusCuesHideTheFocusRectangleOfANonFlatButton) {
  CIconButton& b = m_buttons[2];
  b.SetIconHandles(NULL, NULL, NULL);
  b.SetFlat(FALSE, FALSE);
  for (UINT state : {ODS_FOCUS | ODS_NOFOCUSRECT, ODS_FOCUS}) {
    Draw(2, state);
    int dotted = 0;
    for (int x = 8; x < 36; ++x) dotted += At(2, x, 4) != kFace;
    EXPECT_EQ(state == ODS_FOCUS, dotted > 8) << state;
  }
}

// In the dialog: the focus moving by the keyboard's cues shows the mark and takes it away
// again when the focus leaves; with the cues hidden (the dialog was opened without the
// keyboard) the focused button looks as it did.
TEST_F(IconButtonDrawTest, TheMarkFollowsTheFocusOnlyWhileTheDialogShowsTheCues) {
  const COLORREF mark = ::GetSysColor(COLOR_HIGHLIGHT);
  HWND plain = ::GetDlgItem(m_dialog->GetSafeHwnd(), kPlainButton);
  ::SetFocus(Button(0));
  Pump();
  EXPECT_EQ(kFace, At(0, 1, 1)) << "the cues are hidden";
  m_dialog->SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  Pump();
  EXPECT_EQ(mark, At(0, 1, 1)) << "the cues show: drawn again with the mark";
  ::SetFocus(plain);
  Pump();
  EXPECT_EQ(kFace, At(0, 1, 1)) << "the focus left";
  ExpectBox(Find(0, kRed), 2, 2, 41, 41, "icon");
}

// ---------------------------------------------------------------------------------------
// Captions and placement
// ---------------------------------------------------------------------------------------

class CaptionTest : public IconButtonDrawTest {
 protected:
  // Button 3 resized and captioned; returns the box of the caption's text pixels.
  Box DrawCaption(int placement, const char* caption, int width, int height, UINT state = 0) {
    CIconButton& b = m_buttons[3];
    b.SetIconPlacement(placement, FALSE);
    b.SetWindowText(caption);
    b.MoveWindow(10, 60, width, height, FALSE);
    Draw(3, state);
    // Text pixels: neither background, icon nor frame (the glyphs' edges are blended).
    return FindIf(3, [](COLORREF c) { return c != kFace && c != kRed && c != kShadow && c != kHighlight; });
  }
};

TEST_F(CaptionTest, IconLeftOfTheCaption) {
  Box text = DrawCaption(0, "Go", 120, 44);
  ExpectBox(Find(3, kRed), 3, 2, 42, 41, "icon");
  ASSERT_FALSE(text.Empty());
  EXPECT_GT(text.left, 43);
  // Centred in the caption rectangle (43..120) and in the height.
  EXPECT_NEAR((43 + 120) / 2.0, (text.left + text.right + 1) / 2.0, 3.0);
  EXPECT_NEAR(22.0, (text.top + text.bottom + 1) / 2.0, 4.0);
}

TEST_F(CaptionTest, IconAboveTheCaption) {
  Box text = DrawCaption(1, "Go", 60, 90);
  ExpectBox(Find(3, kRed), 10, 0, 49, 39, "icon");
  ASSERT_FALSE(text.Empty());
  EXPECT_GE(text.top, 40);
  EXPECT_NEAR(30.0, (text.left + text.right + 1) / 2.0, 3.0);
  EXPECT_NEAR((40 + 90) / 2.0, (text.top + text.bottom + 1) / 2.0, 4.0);
}

TEST_F(CaptionTest, IconRightOfTheCaption) {
  Box text = DrawCaption(2, "Go", 120, 44);
  ExpectBox(Find(3, kRed), 77, 2, 116, 41, "icon");
  ASSERT_FALSE(text.Empty());
  EXPECT_LT(text.right, 77);
  // The caption rectangle becomes 3..77.
  EXPECT_NEAR(40.0, (text.left + text.right + 1) / 2.0, 3.0);
}

TEST_F(CaptionTest, PlacementWithoutACaption) {
  struct {
    int placement;
    int left, top;
  } cases[] = {{0, 40, 2}, {1, 40, 2}, {2, 40, 0}, {7, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    Box text = DrawCaption(c.placement, "", 120, 44);
    EXPECT_TRUE(text.Empty());
    Box icon = Find(3, kRed);
    EXPECT_EQ(c.left, icon.left) << "placement " << c.placement;
    EXPECT_EQ(c.top, icon.top) << "placement " << c.placement;
  }
}

TEST_F(CaptionTest, AnUnknownPlacementLeavesIconAndCaptionAtTheirCorners) {
  Box text = DrawCaption(5, "Go", 120, 44);
  ExpectBox(Find(3, kRed), 0, 0, 39, 39, "icon");
  ASSERT_FALSE(text.Empty());
  EXPECT_NEAR(60.0, (text.left + text.right + 1) / 2.0, 3.0);  // centred in the whole button
}

TEST_F(CaptionTest, AHiddenCaptionIsNotDrawnAndPlacesTheIconAsWithout) {
  m_buttons[3].SetShowCaption(FALSE, FALSE);
  Box text = DrawCaption(0, "Go", 120, 44);
  EXPECT_TRUE(text.Empty());
  ExpectBox(Find(3, kRed), 40, 2, 79, 41, "icon");
}

TEST_F(CaptionTest, PressedMovesTheCaptionByOne) {
  Box rest = DrawCaption(0, "Go", 120, 44);
  Box pressed = DrawCaption(0, "Go", 120, 44, ODS_SELECTED);
  ASSERT_FALSE(rest.Empty());
  EXPECT_EQ(rest.left + 1, pressed.left);
  EXPECT_EQ(rest.top + 1, pressed.top);
}

TEST_F(CaptionTest, AnAmpersandUnderlinesTheNextCharacter) {
  Box plain = DrawCaption(0, "W", 120, 44);
  Box prefixed = DrawCaption(0, "&W", 120, 44);
  ASSERT_FALSE(plain.Empty());
  ASSERT_FALSE(prefixed.Empty());
  EXPECT_GT(prefixed.bottom, plain.bottom);  // the underline lies below the letter
  EXPECT_EQ(plain.top, prefixed.top);
}

TEST_F(CaptionTest, AWideCaptionStartsLeftOfItsRectangle) {
  Box text = DrawCaption(7, "MMMMMMMMMMMMMMMMMMMM", 40, 44);
  ASSERT_FALSE(text.Empty());
  // Centred by a negative half: the text runs over both edges of the button.
  EXPECT_LE(text.left, 3);
  EXPECT_GE(text.right, 36);
  EXPECT_NEAR(20.0, (text.left + text.right + 1) / 2.0, 3.0);
}

TEST_F(CaptionTest, ADisabledCaptionIsNotDrawnInTheTextColour) {
  m_buttons[3].SetIconHandles(NULL, NULL, NULL);
  Box normal = DrawCaption(7, "Go", 120, 44);
  EXPECT_FALSE(Find(3, kText).Empty());
  Box disabled = DrawCaption(7, "Go", 120, 44, ODS_DISABLED);
  EXPECT_FALSE(disabled.Empty());
  EXPECT_TRUE(Find(3, kText).Empty());
  EXPECT_NEAR(normal.left, disabled.left, 1);
}

// ---------------------------------------------------------------------------------------
// The background snapshot
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonDrawTest, TheSnapshotIsTakenOnceFromTheParentAndReused) {
  CIconButton& b = m_buttons[0];
  b.SetIconHandles(NULL, NULL, NULL);
  RECT place;
  ::GetWindowRect(Button(0), &place);
  ::ScreenToClient(m_dialog->GetSafeHwnd(), (POINT*)&place.left);
  ::ScreenToClient(m_dialog->GetSafeHwnd(), (POINT*)&place.right);

  // Paint the parent green under the button (the dialog does not clip its children).
  auto paintParent = [&](COLORREF color) {
    HDC dc = ::GetDC(m_dialog->GetSafeHwnd());
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &place, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(m_dialog->GetSafeHwnd(), dc);
  };
  b.SetTransparent(FALSE);
  paintParent(kGreen);
  Draw(0, 0);
  ExpectBox(Find(0, kGreen), 0, 0, 43, 43, "snapshot");

  // The parent changes; the snapshot does not.
  paintParent(kBlue);
  Draw(0, 0);
  ExpectBox(Find(0, kGreen), 0, 0, 43, 43, "reused snapshot");

  // A frame drawn over it disappears at the next drawing.
  Draw(0, ODS_SELECTED);
  EXPECT_EQ(kShadow, At(0, 0, 0));
  Draw(0, 0);
  ExpectBox(Find(0, kGreen), 0, 0, 43, 43, "frame gone");

  // Dropped by SetTransparent: the next drawing takes the parent's new pixels.
  paintParent(kBlue);
  b.SetTransparent(FALSE);
  Draw(0, 0);
  ExpectBox(Find(0, kBlue), 0, 0, 43, 43, "new snapshot");

  // And by a system colour change.
  paintParent(kRed);
  ::SendMessageA(Button(0), WM_SYSCOLORCHANGE, 0, 0);
  Draw(0, 0);
  ExpectBox(Find(0, kRed), 0, 0, 43, 43, "snapshot after colour change");
}

// The first snapshot is taken before the black frame is drawn over the parent's pixels.
TEST_F(IconButtonDrawTest, TransparentNonFlatCoversTheBlackFrameButKeepsEdgesAndFocusInside) {
  CIconButton& b = m_buttons[1];  // the default button
  b.SetIconHandles(NULL, NULL, NULL);
  b.SetFlat(FALSE, FALSE);
  b.SetTransparent(FALSE);
  RECT place;
  ::GetWindowRect(Button(1), &place);
  ::MapWindowPoints(NULL, m_dialog->GetSafeHwnd(), (POINT*)&place, 2);
  HDC dc = ::GetDC(m_dialog->GetSafeHwnd());
  HBRUSH brush = ::CreateSolidBrush(kGreen);
  ::FillRect(dc, &place, brush);
  ::DeleteObject(brush);
  ::ReleaseDC(m_dialog->GetSafeHwnd(), dc);

  Draw(1, ODS_FOCUS);
  EXPECT_EQ(kGreen, At(1, 0, 0));
  EXPECT_EQ(kGreen, At(1, 43, 43));
  EXPECT_EQ(kHighlight, At(1, 1, 1));
  EXPECT_EQ(kDarkShadow, At(1, 42, 42));
  int dotted = 0;
  for (int x = 8; x < 36; ++x) dotted += At(1, x, 4) != kGreen;
  EXPECT_GT(dotted, 8);
}

TEST_F(IconButtonDrawTest, WithoutTransparencyTheBackgroundIsTheHotOrNormalColour) {
  // Hot and normal background are both COLOR_BTNFACE of the moment of the reset.
  const INT face[] = {COLOR_BTNFACE};
  const COLORREF other[] = {RGB(1, 2, 3)};
  ::SetSysColors(1, face, other);
  m_buttons[0].ResetHotBackColor(FALSE);
  Draw(0, ODS_SELECTED);
  EXPECT_EQ(RGB(1, 2, 3), At(0, 1, 1));
  Draw(0, 0);
  EXPECT_EQ(kFace, At(0, 1, 1));
}

}  // namespace
