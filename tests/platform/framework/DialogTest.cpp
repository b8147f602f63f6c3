// CDialog through real messages: creation order, refusal, centring, OK and Cancel, keys,
// help and command routing to the application.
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

}  // namespace
