// The application object: the counted wait cursor, the help-file path from the module's
// path, and exceptions that a handler lets out.
#include <string>

#include "TestApp.h"
#include "TestIds.h"
#include "WindowFixture.h"

namespace {

class CThrowing : public CDialog {
 public:
  CThrowing() : CDialog(IDD_PLAIN) {}
  afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowResourceException(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowing, CDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class AppTest : public WindowTest {
 protected:
  void TearDown() override {
    platform_test::SetModuleFileName(nullptr);
    theApp.Reset();
    WindowTest::TearDown();
  }
};

TEST_F(AppTest, EveryBeginShowsTheWaitCursorAndTheLastEndRestoresTheOneFromBefore) {
  HCURSOR hand = ::LoadCursorA(NULL, IDC_HAND);
  HCURSOR wait = ::LoadCursorA(NULL, IDC_WAIT);
  HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
  ::SetCursor(hand);
  theApp.BeginWaitCursor();
  EXPECT_EQ(::GetCursor(), wait);
  ::SetCursor(arrow);  // something changed it meanwhile, as a box under the pointer would
  theApp.BeginWaitCursor();
  EXPECT_EQ(::GetCursor(), wait) << "the inner begin shows the wait cursor again";
  EXPECT_EQ(theApp.m_nWaitCursorCount, 2);
  theApp.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), wait) << "still counted";
  theApp.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), hand) << "the cursor from before the outermost begin";
  EXPECT_EQ(theApp.m_nWaitCursorCount, 0);

  // An end without a begin changes nothing.
  ::SetCursor(arrow);
  theApp.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), arrow);
  EXPECT_EQ(theApp.m_nWaitCursorCount, 0);

  // Any command target reaches the application's cursor.
  CWnd target;
  target.BeginWaitCursor();
  EXPECT_EQ(theApp.m_nWaitCursorCount, 1);
  target.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), arrow);
}

TEST_F(AppTest, TheHelpPathReplacesTheFileNamesExtension) {
  const struct {
    const char* module;
    const char* help;
  } cases[] = {
      {"E:\\menu\\start.exe", "E:\\menu\\start.HLP"},
      {"E:\\start.exe", "E:\\start.HLP"},
      {"\\work\\x\\build\\cd\\welcome", "\\work\\x\\build\\cd\\welcome.HLP"},
      {"\\home\\me\\my.apps\\welcome", "\\home\\me\\my.apps\\welcome.HLP"},  // a dot in a folder only
      {"C:\\x\\archive.tar.gz", "C:\\x\\archive.tar.HLP"},
      {"welcome.exe", "welcome.HLP"},
      {"", ".HLP"},
  };
  for (const auto& c : cases) EXPECT_STREQ(AfxHelpPathFromModule(c.module), c.help) << c.module;
}

TEST_F(AppTest, TheModuleStateComesFromTheReportedModulePath) {
  platform_test::SetModuleFileName("/media/cd/menu/start.exe");
  char reported[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, reported, MAX_PATH);
  theApp.SetModuleState(::GetModuleHandleA(NULL), "a b", SW_SHOW);
  EXPECT_STREQ(theApp.m_pszHelpFilePath, AfxHelpPathFromModule(reported));
  EXPECT_STREQ(theApp.m_pszExeName, "start");
  EXPECT_STREQ(theApp.m_lpCmdLine, "a b");
  EXPECT_EQ(theApp.m_nCmdShow, SW_SHOW);
  EXPECT_STREQ(theApp.m_pszAppName, "FrameworkTest") << "the name given to the constructor stays";
  EXPECT_EQ(AfxGetApp(), &theApp);
  EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(NULL));
}

TEST_F(AppTest, AResourceExceptionOutOfOnCreateIsReportedAndRefusesTheWindow) {
  int boxes = 0;
  std::string text;
  platform_test::SetMessageBoxHook([&](HWND, LPCSTR t, LPCSTR, UINT) {
    ++boxes;
    text = t;
    return IDOK;
  });
  CThrowing dlg;
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(text, "A required resource was unavailable.");
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

}  // namespace
