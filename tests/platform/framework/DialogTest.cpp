// CDialog through real messages: creation order, refusal, centring, OK and Cancel, keys,
// help and command routing to the application.
#include <algorithm>
#include <string>
#include <vector>

#include "TestApp.h"
#include "TestIds.h"
#include "WindowFixture.h"

CTestApp theApp;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
  ON_COMMAND(ID_TEST_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

namespace {

// A dialog that records what it sees at each stage of its life.
class CProbeDialog : public CDialog {
 public:
  explicit CProbeDialog(UINT id = IDD_PLAIN) : CDialog(id) {}

  int createResult = 0;
  bool attachedAtCreate = false;
  bool controlsAtCreate = true;
  bool controlsAtInit = false;
  int createCalls = 0;
  int initCalls = 0;
  std::vector<BOOL> exchanges;  // m_bSaveAndValidate of each DoDataExchange
  bool failSaving = false;
  CRect rectAtCreate, rectAfterInit;
  bool moveInInit = false;

  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    ++createCalls;
    attachedAtCreate = m_hWnd != NULL && CWnd::FromHandlePermanent(m_hWnd) == this;
    controlsAtCreate = ::GetDlgItem(m_hWnd, IDOK) != NULL || ::GetDlgItem(m_hWnd, IDCANCEL) != NULL;
    GetWindowRect(&rectAtCreate);
    if (CDialog::OnCreate(cs) == -1) return -1;
    return createResult;
  }
  BOOL OnInitDialog() override {
    ++initCalls;
    controlsAtInit = ::GetDlgItem(m_hWnd, IDCANCEL) != NULL;
    BOOL r = CDialog::OnInitDialog();
    if (moveInInit) SetWindowPos(NULL, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return r;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    exchanges.push_back(pDX->m_bSaveAndValidate);
    if (pDX->m_bSaveAndValidate && failSaving) pDX->Fail();
  }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {
    if (bShow && rectAfterInit.IsRectNull()) GetWindowRect(&rectAfterInit);
    CDialog::OnShowWindow(bShow, nStatus);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
  ON_WM_CREATE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    theApp.Reset();
  }
  void TearDown() override {
    theApp.Reset();
    WindowTest::TearDown();
  }
  static void Post(CWnd& wnd, UINT id) { ::PostMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static CRect WorkArea() {
    CRect r;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
  }
};

TEST_F(DialogTest, CreateSeesTheAttachedObjectBeforeTheControlsAndInitAfterThem) {
  CProbeDialog dlg;
  OnIdle({[&] { Post(dlg, IDCANCEL); }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.createCalls, 1);
  EXPECT_TRUE(dlg.attachedAtCreate) << "the object is attached before WM_CREATE";
  EXPECT_FALSE(dlg.controlsAtCreate) << "WM_CREATE comes before the controls exist";
  EXPECT_EQ(dlg.initCalls, 1);
  EXPECT_TRUE(dlg.controlsAtInit);
  EXPECT_EQ(dlg.m_hWnd, (HWND)NULL) << "the window is destroyed when DoModal returns";
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

TEST_F(DialogTest, MinusOneFromOnCreateRefusesTheWindowAndShowsNothing) {
  CProbeDialog dlg;
  dlg.createResult = -1;
  int shownWhileRunning = 0;
  OnIdle({[&] { shownWhileRunning = (int)headless::Windows().size(); }});
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(dlg.createCalls, 1);
  EXPECT_EQ(dlg.initCalls, 0);
  EXPECT_EQ(shownWhileRunning, 0);
  EXPECT_TRUE(headless::Windows().empty());
  EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

TEST_F(DialogTest, AMissingTemplateGivesMinusOne) {
  CProbeDialog dlg(IDD_MISSING);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(dlg.createCalls, 0);
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}


// ---------------------------------------------------------------------------------------
// Centring
// ---------------------------------------------------------------------------------------
TEST_F(DialogTest, ADialogAtTheOriginWithoutAPlacementStyleIsCentredInTheWorkArea) {
  CProbeDialog dlg(IDD_PLAIN);
  CRect shown;
  OnIdle({[&] {
            dlg.GetWindowRect(&shown);
            Post(dlg, IDCANCEL);
          }});
  dlg.DoModal();
  CRect area = WorkArea();
  EXPECT_EQ(shown.left, (area.left + area.right) / 2 - shown.Width() / 2);
  EXPECT_EQ(shown.top, (area.top + area.bottom) / 2 - shown.Height() / 2);
  EXPECT_EQ(dlg.rectAfterInit, shown) << "centred before it was first shown";
}

TEST_F(DialogTest, TemplatesThatPlaceTheDialogThemselvesAreNotMovedByTheFramework) {
  for (UINT id : {IDD_PLACED, IDD_DSCENTER, IDD_ABSALIGN, IDD_CENTERMOUSE}) {
    CProbeDialog dlg(id);
    CRect shown;
    OnIdle({[&] {
              dlg.GetWindowRect(&shown);
              Post(dlg, IDCANCEL);
            }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << id;
    EXPECT_EQ(shown, dlg.rectAtCreate) << "the dialog manager's placement stays, template " << id;
    MSG quit;  // the display's "nothing more" of this round
    while (::PeekMessageA(&quit, NULL, 0, 0, PM_REMOVE)) {
    }
  }
}

TEST_F(DialogTest, ADialogMovedByOnInitDialogIsNotCentred) {
  CProbeDialog dlg(IDD_PLAIN);
  dlg.moveInInit = true;
  CRect shown;
  OnIdle({[&] {
            dlg.GetWindowRect(&shown);
            Post(dlg, IDCANCEL);
          }});
  dlg.DoModal();
  EXPECT_EQ(shown.TopLeft(), CPoint(5, 5));
}

// ---------------------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------------------
TEST_F(DialogTest, OkSavesTheDataThenEndsWithIdok) {
  CProbeDialog dlg;
  OnIdle({[&] { Post(dlg, IDOK); }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE, TRUE})) << "loading at init, saving at OK";
}

TEST_F(DialogTest, AFailedSaveKeepsTheDialogOpen) {
  CProbeDialog dlg;
  dlg.failSaving = true;
  bool openAfterOk = false;
  OnIdle({[&] { Post(dlg, IDOK); }, [&] {
            openAfterOk = ::IsWindow(dlg.m_hWnd) != FALSE;
            Post(dlg, IDCANCEL);
          }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(openAfterOk);
}

TEST_F(DialogTest, CancelEndsWithIdcancelWithoutSaving) {
  CProbeDialog dlg;
  OnIdle({[&] { Post(dlg, IDCANCEL); }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE}));
}

TEST_F(DialogTest, TheEscapeKeyAndTheCloseBoxCancel) {
  {
    CProbeDialog dlg;
    OnIdle({[&] { headless::Key(VK_ESCAPE); }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  {
    CProbeDialog dlg;
    OnIdle({[&] {
      std::vector<int> shown = headless::Windows();
      ASSERT_FALSE(shown.empty());
      headless::CloseBox(shown.back());
    }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

TEST_F(DialogTest, EnterWithTheDefaultButtonEndsWithIdok) {
  CProbeDialog dlg;
  OnIdle({[&] { headless::Key(VK_RETURN); }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, EndDialogDuringInitEndsBeforeTheLoopAndShowsNothing) {
  class CQuick : public CProbeDialog {
   public:
    BOOL OnInitDialog() override {
      CProbeDialog::OnInitDialog();
      EndDialog(1234);
      return TRUE;
    }
  } dlg;
  int shown = -1;
  OnIdle({[&] { shown = (int)headless::Windows().size(); }});
  EXPECT_EQ(dlg.DoModal(), 1234);
  EXPECT_TRUE(shown == -1 || shown == 0);
}

TEST_F(DialogTest, AQuitRequestEndsTheLoopAndIsPostedAgain) {
  CProbeDialog dlg;
  OnIdle({[&] { ::PostQuitMessage(3); }});
  EXPECT_EQ(dlg.DoModal(), -1);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogTest, TheParentIsDisabledWhileTheDialogRunsAndEnabledAfter) {
  HWND parent = MakeTopLevel();
  CProbeDialog dlg(IDD_PLAIN);
  dlg.m_pParentWnd = CWnd::FromHandle(parent);
  BOOL enabledWhileRunning = TRUE;
  HWND owner = NULL;
  OnIdle({[&] {
            enabledWhileRunning = ::IsWindowEnabled(parent);
            owner = ::GetWindow(dlg.m_hWnd, GW_OWNER);
            Post(dlg, IDCANCEL);
          }});
  dlg.DoModal();
  EXPECT_FALSE(enabledWhileRunning);
  EXPECT_EQ(owner, parent);
  EXPECT_TRUE(::IsWindowEnabled(parent));
}

// ---------------------------------------------------------------------------------------
// The main window, help and command routing
// ---------------------------------------------------------------------------------------
TEST_F(DialogTest, DestroyingTheMainWindowClearsItAndPostsTheQuitRequest) {
  CProbeDialog dlg;
  theApp.m_pMainWnd = &dlg;
  OnIdle({[&] { Post(dlg, IDCANCEL); }});
  dlg.DoModal();
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(DialogTest, F1AsksTheApplicationForTheDialogsHelpContext) {
  CProbeDialog dlg;
  theApp.m_pMainWnd = &dlg;
  OnIdle({[&] { headless::Key(VK_F1); }, [&] { Post(dlg, IDCANCEL); }});
  dlg.DoModal();
  ASSERT_EQ(theApp.helpCalls.size(), 1u);
  EXPECT_EQ(theApp.helpCalls[0].data, (DWORD_PTR)(HID_BASE_RESOURCE + IDD_PLAIN));
  EXPECT_EQ(theApp.helpCalls[0].cmd, (UINT)HELP_CONTEXT);
  EXPECT_EQ(dlg.m_nIDHelp, (UINT)IDD_PLAIN);
}

TEST_F(DialogTest, TheHelpCommandIsRoutedFromTheDialogToTheApplication) {
  CProbeDialog dlg;
  OnIdle({[&] { Post(dlg, ID_HELP); }, [&] { Post(dlg, IDCANCEL); }});
  dlg.DoModal();
  ASSERT_EQ(theApp.helpCalls.size(), 1u);
  EXPECT_EQ(theApp.helpCalls[0].data, (DWORD_PTR)(HID_BASE_RESOURCE + IDD_PLAIN));
}

TEST_F(DialogTest, CommandsGoOnToTheApplicationButControlNotificationsDoNot) {
  CProbeDialog dlg;
  OnIdle({[&] {
            ::PostMessageA(dlg.m_hWnd, WM_COMMAND, ID_TEST_APP_COMMAND, 0);
            // The same id as a notification from a control stays with the dialog.
            ::PostMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_TEST_APP_COMMAND, BN_DOUBLECLICKED),
                           (LPARAM)::GetDlgItem(dlg.m_hWnd, IDC_ACTION));
          },
          [&] { Post(dlg, IDCANCEL); }});
  dlg.DoModal();
  EXPECT_EQ(theApp.appCommands, 1);
}

// ---------------------------------------------------------------------------------------
// The loop: pre-translation and idle time
// ---------------------------------------------------------------------------------------
class CKeyWatcher : public CButton {
 public:
  std::vector<UINT> seen;
  bool eat = false;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    seen.push_back(pMsg->message);
    return eat && pMsg->message == WM_KEYDOWN;
  }
};

class CWatchingDialog : public CProbeDialog {
 public:
  CKeyWatcher m_cancel;
  std::vector<UINT> seen;
  void DoDataExchange(CDataExchange* pDX) override {
    CProbeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_cancel);
  }
  BOOL OnInitDialog() override {
    CProbeDialog::OnInitDialog();
    GotoDlgCtrl(&m_cancel);
    return FALSE;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    seen.push_back(pMsg->message);
    return CProbeDialog::PreTranslateMessage(pMsg);
  }
};

TEST_F(DialogTest, PreTranslateMessageIsWalkedFromTheTargetUpToTheDialog) {
  CWatchingDialog dlg;
  OnIdle({[&] { headless::Key(VK_ESCAPE); }});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  auto has = [](const std::vector<UINT>& v, UINT m) { return std::find(v.begin(), v.end(), m) != v.end(); };
  EXPECT_TRUE(has(dlg.m_cancel.seen, WM_KEYDOWN)) << "the focused control sees its key first";
  EXPECT_TRUE(has(dlg.seen, WM_KEYDOWN)) << "then the dialog, whose dialog manager cancels";
}

TEST_F(DialogTest, AControlThatEatsAKeyKeepsItFromTheDialog) {
  CWatchingDialog dlg;
  dlg.m_cancel.eat = true;
  bool stillOpen = false;
  OnIdle({[&] { headless::Key(VK_ESCAPE); }, [&] {
            stillOpen = ::IsWindow(dlg.m_hWnd) != FALSE;
            Post(dlg, IDCANCEL);
          }});
  dlg.DoModal();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(std::count(dlg.seen.begin(), dlg.seen.end(), (UINT)WM_KEYDOWN), 0);
}

TEST_F(DialogTest, IdleTimeFreesTheTemporaryObjects) {
  CProbeDialog dlg;
  HWND other = MakeTopLevel();
  bool during = false, after = true;
  OnIdle({[&] {
            CWnd::FromHandle(other);
            during = framework_test::HasTempWindowObject(other);
            CRect rc;
            dlg.GetWindowRect(&rc);
            headless::MouseMove(rc.left + 1, rc.top + 1);  // input: the loop runs and falls idle again
          },
          [&] {
            after = framework_test::HasTempWindowObject(other);
            Post(dlg, IDCANCEL);
          }});
  dlg.DoModal();
  EXPECT_TRUE(during);
  EXPECT_FALSE(after);
}

}  // namespace
