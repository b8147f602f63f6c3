// Reflection of a child's WM_CTLCOLOR, WM_DRAWITEM and WM_COMMAND notifications back to the
// child object, and DDX_Control binding, on a modeless dialog from a template.
#include <vector>

#include "TestIds.h"
#include "WindowFixture.h"

namespace {

// Its map handles WM_CTLCOLOR and STN_CLICKED as they are reflected back from the parent. `answer`
// is the brush that the reflected colour handler returns.
class CColorLabel : public CStatic {
 public:
  HBRUSH answer = NULL;
  int calls = 0;
  // This starts at a value no colour kind equals, so it changes only when the reflected handler
  // runs.
  UINT lastType = 99;
  HDC lastDC = NULL;
  int clicks = 0;
  int preSubclassCalls = 0;
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    ++calls;
    lastType = nCtlColor;
    lastDC = pDC->m_hDC;
    return answer;
  }
  afx_msg void OnClicked() { ++clicks; }
  void PreSubclassWindow() override {
    ++preSubclassCalls;
    CStatic::PreSubclassWindow();
  }
  DECLARE_MESSAGE_MAP()
};

// The _REFLECT entries catch messages that the control sent to its parent and that the framework
// then passes back to the control.
BEGIN_MESSAGE_MAP(CColorLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class COwnerButton : public CButton {
 public:
  int draws = 0;
  HWND drawnItem = NULL;
  void PreSubclassWindow() override {
    // The button is switched to owner-draw before binding completes, so Windows asks the parent to
    // draw it and the reflected DrawItem runs.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    ++draws;
    drawnItem = lpDIS->hwndItem;
  }
};

// Only OwnBrush makes the dialog answer by itself. Every other mode falls through to
// CDialog::OnCtlColor, which gives the child its reflected turn.
enum class ParentColor { Default, OwnBrush, CallsBase };

class CHostDialog : public CDialog {
 public:
  CHostDialog() : CDialog(IDD_PLAIN) {}
  CColorLabel m_label;
  CColorLabel m_notify;
  COwnerButton m_owner;
  ParentColor colorMode = ParentColor::Default;
  HBRUSH ownBrush = NULL;
  std::vector<UINT> parentTypes;
  int parentNotifyClicks = 0;
  int actionClicks = 0;
  bool drawItemOverride = false;
  int parentDraws = 0;
  int exchanges = 0;

  // The count shows how often the exchange ran. Each DDX_Control binds a member to the template
  // control with that id.
  void DoDataExchange(CDataExchange* pDX) override {
    ++exchanges;
    DDX_Control(pDX, IDC_LABEL, m_label);
    DDX_Control(pDX, IDC_NOTIFY, m_notify);
    DDX_Control(pDX, IDC_OWNERDRAW, m_owner);
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    parentTypes.push_back(nCtlColor);
    // Returning early skips the base, so the child's reflected CtlColor is never asked.
    if (colorMode == ParentColor::OwnBrush) return ownBrush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
    ++parentDraws;
    // Skipping the base keeps WM_DRAWITEM from being reflected to the button.
    if (!drawItemOverride) CDialog::OnDrawItem(nIDCtl, lpDIS);
  }
  afx_msg void OnNotifyClicked() { ++parentNotifyClicks; }
  afx_msg void OnAction() { ++actionClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostDialog, CDialog)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_STN_CLICKED(IDC_NOTIFY, OnNotifyClicked)
  ON_BN_CLICKED(IDC_ACTION, OnAction)
END_MESSAGE_MAP()

class ReflectionTest : public WindowTest {
 protected:
  // The dialog is modeless. It is shown and painted synchronously, and a DC is kept for the colour
  // requests. The label's counter is reset because that first paint already asked for a colour.
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dlg.Create(IDD_PLAIN));
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    hdc = ::GetDC(dlg.m_hWnd);
    dlg.m_label.calls = 0;  // the first paint asked already
  }
  void TearDown() override {
    ::ReleaseDC(dlg.m_hWnd, hdc);
    dlg.DestroyWindow();
    WindowTest::TearDown();
  }
  // It sends a colour request to the dialog with the DC and the child's handle, as the control
  // itself would.
  LRESULT AskColor(UINT msg, CWnd& child) { return dlg.SendMessage(msg, (WPARAM)hdc, (LPARAM)child.m_hWnd); }
  // What the dialog manager answers without the framework.
  LRESULT ManagerAnswer(UINT msg, CWnd& child) {
    // DefDlgProcA is called directly, bypassing the framework's maps and reflection.
    return ::DefDlgProcA(dlg.m_hWnd, msg, (WPARAM)hdc, (LPARAM)child.m_hWnd);
  }
  CHostDialog dlg;
  HDC hdc = NULL;
};

TEST_F(ReflectionTest, TheInitialExchangeBindsTheControlsThroughTheirHooks) {
  // The exchange ran exactly once, during creation.
  EXPECT_EQ(dlg.exchanges, 1);
  EXPECT_EQ(dlg.m_label.GetDlgCtrlID(), IDC_LABEL);
  EXPECT_EQ(dlg.m_label.preSubclassCalls, 1);
  EXPECT_EQ(dlg.m_owner.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_OWNERDRAW);
  EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_NOTIFY)), &dlg.m_notify);
}

TEST_F(ReflectionTest, DdxControlLeavesABoundMemberAlone) {
  HWND before = dlg.m_label.m_hWnd;
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_TRUE(dlg.UpdateData(FALSE));
  // The exchange count is one at creation plus one per UpdateData call: 1 + 2 = 3.
  EXPECT_EQ(dlg.exchanges, 3);
  EXPECT_EQ(dlg.m_label.m_hWnd, before);
  EXPECT_EQ(dlg.m_label.preSubclassCalls, 1) << "no second subclassing";
}

TEST_F(ReflectionTest, TheChildsBrushWinsWhenTheParentLeavesTheRequestToTheDefault) {
  CBrush brush(RGB(1, 2, 3));
  dlg.m_label.answer = brush;
  // The parent leaves the request to the base, which reflects it to the label, so the child's
  // brush comes back.
  EXPECT_EQ(AskColor(WM_CTLCOLORSTATIC, dlg.m_label), (LRESULT)(HBRUSH)brush);
  EXPECT_EQ(dlg.m_label.calls, 1);
  EXPECT_EQ(dlg.m_label.lastType, (UINT)CTLCOLOR_STATIC);
  EXPECT_EQ(dlg.m_label.lastDC, hdc);
}

TEST_F(ReflectionTest, NoBrushFromTheChildLeavesTheAnswerToTheDialogManager) {
  dlg.m_label.answer = NULL;
  LRESULT expected = ManagerAnswer(WM_CTLCOLORSTATIC, dlg.m_label);
  // The dialog manager gives a non-zero brush here, so the match below shows its answer being
  // used.
  EXPECT_NE(expected, 0);
  EXPECT_EQ(AskColor(WM_CTLCOLORSTATIC, dlg.m_label), expected);
  EXPECT_EQ(dlg.m_label.calls, 1);
}

TEST_F(ReflectionTest, AParentThatAnswersItselfOverridesTheChild) {
  CBrush mine(RGB(9, 9, 9)), childs(RGB(1, 1, 1));
  dlg.colorMode = ParentColor::OwnBrush;
  dlg.ownBrush = mine;
  dlg.m_label.answer = childs;
  EXPECT_EQ(AskColor(WM_CTLCOLORSTATIC, dlg.m_label), (LRESULT)(HBRUSH)mine);
  // The parent answered itself, so the label was never asked.
  EXPECT_EQ(dlg.m_label.calls, 0);
}

TEST_F(ReflectionTest, EachColourMessageReachesOnCtlColorWithItsKind) {
  const struct {
    UINT message;
    UINT kind;
  } cases[] = {{WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX}, {WM_CTLCOLOREDIT, CTLCOLOR_EDIT},
               {WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX}, {WM_CTLCOLORBTN, CTLCOLOR_BTN},
               {WM_CTLCOLORDLG, CTLCOLOR_DLG}, {WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR},
               {WM_CTLCOLORSTATIC, CTLCOLOR_STATIC}};
  // Each WM_CTLCOLOR* message must reach the parent and the reflected handler with its matching
  // CTLCOLOR kind.
  for (const auto& c : cases) {
    dlg.parentTypes.clear();
    AskColor(c.message, dlg.m_label);
    ASSERT_EQ(dlg.parentTypes.size(), 1u) << c.message;
    EXPECT_EQ(dlg.parentTypes[0], c.kind) << c.message;
    EXPECT_EQ(dlg.m_label.lastType, c.kind) << "the reflected kind, " << c.message;
  }
}

TEST_F(ReflectionTest, ARealPaintOfTheStaticAsksItsParentAndTheReflectedHandler) {
  dlg.m_label.calls = 0;
  // Invalidate followed by UpdateWindow paints the static at once, and that paint sends its colour
  // request to the parent.
  dlg.m_label.Invalidate();
  dlg.m_label.UpdateWindow();
  EXPECT_GE(dlg.m_label.calls, 1);
  EXPECT_EQ(dlg.m_label.lastType, (UINT)CTLCOLOR_STATIC);
}

TEST_F(ReflectionTest, DrawItemIsReflectedToTheOwnerDrawnButton) {
  dlg.m_owner.draws = 0;
  dlg.m_owner.Invalidate();
  dlg.m_owner.UpdateWindow();
  EXPECT_GE(dlg.m_owner.draws, 1);
  EXPECT_EQ(dlg.m_owner.drawnItem, dlg.m_owner.m_hWnd);
  // The parent's handler runs first and reflects the request through the base to the button.
  EXPECT_GE(dlg.parentDraws, 1);

  // A parent that handles WM_DRAWITEM itself keeps it from the button.
  dlg.drawItemOverride = true;
  dlg.m_owner.draws = 0;
  dlg.m_owner.Invalidate();
  dlg.m_owner.UpdateWindow();
  EXPECT_EQ(dlg.m_owner.draws, 0);
}

TEST_F(ReflectionTest, AControlsNotificationGoesToTheControlFirst) {
  CRect rc;
  dlg.m_notify.GetWindowRect(&rc);
  // The click lands two pixels inside the static, which makes it notify its parent.
  headless::Click(rc.left + 2, rc.top + 2);
  Pump();
  EXPECT_EQ(dlg.m_notify.clicks, 1) << "the reflected STN_CLICKED";
  EXPECT_EQ(dlg.parentNotifyClicks, 0) << "the control handled it: the parent does not see it";
}

TEST_F(ReflectionTest, ANotificationTheControlDoesNotHandleReachesTheParentsMap) {
  CRect rc;
  ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_ACTION), &rc);
  headless::Click(rc.left + 3, rc.top + 3);
  Pump();
  // No bound object handles this button's click, so the parent's ON_BN_CLICKED entry runs.
  EXPECT_EQ(dlg.actionClicks, 1);
}

TEST_F(ReflectionTest, NotificationsAreHeldBackWhileTheExchangeRuns) {
  class CExchanging : public CHostDialog {
   public:
    // A BN_CLICKED is sent in the middle of the exchange. The actionClicks count staying at 0
    // after Create shows it was held back, while the later send is delivered.
    void DoDataExchange(CDataExchange* pDX) override {
      CHostDialog::DoDataExchange(pDX);
      ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ACTION, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDC_ACTION));
    }
  } other;
  ASSERT_TRUE(other.Create(IDD_PLAIN));
  EXPECT_EQ(other.actionClicks, 0);
  ::SendMessageA(other.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ACTION, BN_CLICKED), (LPARAM)::GetDlgItem(other.m_hWnd, IDC_ACTION));
  EXPECT_EQ(other.actionClicks, 1);
  other.DestroyWindow();
}

TEST_F(ReflectionTest, AMissingControlFailsTheExchange) {
  class CMissing : public CDialog {
   public:
    CMissing() : CDialog(IDD_PLACED) {}
    CStatic m_label;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LABEL, m_label); }
  } missing;
  // OnInitDialog's exchange fails: the dialog ends itself with -1.
  OnIdle({});
  // The exchange cannot find IDC_LABEL in this template, so DoModal returns -1 and m_label stays
  // unbound.
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(missing.m_label.m_hWnd, (HWND)NULL);
}

}  // namespace
