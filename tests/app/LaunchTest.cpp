// The launch commands through the dialog's real message path, with the shell, the box and
// the pause replaced through the platform's seams.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "MenuApp.h"
#include "display/headless/Headless.h"
#include "MenuFixture.h"
#include "resource.h"

namespace {

struct Row {
  int id;
  const char* verb;
  const char* file;
  const char* directory;
  DWORD pause;
  const char* message;
};

const Row kRows[] = {
    {1000, "open", "setup.exe", "Quillmoor", 5000,
     "Unable to Install Quillmoor. If this problem continues, contact support@quillmoor.example"},
    {1002, "open", "DirectX Media 6.1.exe", "DirectXMedia", 5000,
     "Unable to Install DirectXMedia. If this problem continues, contact support@quillmoor.example"},
    {1004, "open", "QuickTimeInstaller.exe", "QuickTime", 5000,
     "Unable to Install QuickTime. If this problem continues, contact support@quillmoor.example"},
    {1006, "open", "setup.exe", "Tutorial", 5000,
     "Unable to install the Tutorial. If this problem continues, contact support@quillmoor.example"},
    {1007, "explore", "Movies", "", 2000,
     "Unable to open the movies folder. If this problem continues, contact support@quillmoor.example"},
};

class LaunchTest : public MenuFixture {};

TEST_F(LaunchTest, EachButtonCallsTheShellWithItsRowAndPausesWithoutABoxOnSuccess) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    m_events.clear();
    m_shellCalls.clear();
    m_boxCalls.clear();
    m_shellResult = 33;
    CMenuDialog dlg;
    RunMenu(dlg, {[&] { PostClick(dlg, row.id); }, [&] { PressClose(dlg); }});
    ASSERT_EQ(m_shellCalls.size(), 1u);
    EXPECT_EQ(m_shellCalls[0].verb, row.verb);
    EXPECT_EQ(m_shellCalls[0].file, row.file);
    EXPECT_FALSE(m_shellCalls[0].parametersNull) << "the parameters are an empty text, not null";
    EXPECT_EQ(m_shellCalls[0].parameters, "");
    EXPECT_EQ(m_shellCalls[0].directory, row.directory);
    EXPECT_EQ(m_shellCalls[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(m_boxCalls.empty());
    EXPECT_EQ(m_events, (std::vector<std::string>{"shell", "sleep " + std::to_string(row.pause)}));
  }
}

TEST_F(LaunchTest, AResultOf32OrLessShowsTheRowsBoxAndStillPauses) {
  const intptr_t failures[] = {32, 0, 2, static_cast<intptr_t>(static_cast<int32_t>(0x80000000u)),
                               static_cast<intptr_t>(0xFFFFFFFF80000005ull), static_cast<intptr_t>(0x80000000u)};
  for (intptr_t failure : failures) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(testing::Message() << "result " << failure << " button " << row.id);
      m_events.clear();
      m_boxCalls.clear();
      m_shellResult = failure;
      CMenuDialog dlg;
      RunMenu(dlg, {[&] { PostClick(dlg, row.id); }, [&] { PressClose(dlg); }});
      ASSERT_EQ(m_boxCalls.size(), 1u);
      EXPECT_EQ(m_boxCalls[0].text, row.message);
      EXPECT_EQ(m_boxCalls[0].caption, "Welcome To Quillmoor");
      EXPECT_EQ(m_boxCalls[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
      EXPECT_EQ(m_events, (std::vector<std::string>{"shell", "box", "sleep " + std::to_string(row.pause)}));
    }
  }
}

TEST_F(LaunchTest, TheWaitCursorIsCountedThroughACommandStartedInsideAnOpenBox) {
  m_shellResult = 0;
  HCURSOR wait = ::LoadCursorA(NULL, IDC_WAIT);
  HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
  std::vector<HCURSOR> seen;
  CMenuDialog dlg;
  m_onBox = [&] {
    seen.push_back(::GetCursor());
    // The box has no owner: the menu stays usable, and a second command runs inside the first.
    m_shellResult = 33;
    ::SendMessageA(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED),
                   (LPARAM)::GetDlgItem(dlg.GetSafeHwnd(), 1004));
    seen.push_back(::GetCursor());  // the inner command ended: the outer one still waits
  };
  RunMenu(dlg, {[&] {
                  ::SetCursor(arrow);
                  PostClick(dlg, 1000);
                },
                [&] {
                  seen.push_back(::GetCursor());
                  PressClose(dlg);
                }});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], wait);
  EXPECT_EQ(seen[1], wait);
  EXPECT_EQ(seen[2], arrow) << "the cursor of before the outermost command comes back";
  EXPECT_EQ(m_events, (std::vector<std::string>{"shell", "box", "shell", "sleep 5000", "sleep 5000"}));
}

class WorkingDirectoryTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    char buffer[PATH_MAX];
    ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
    m_start = buffer;
    char pattern[] = "/tmp/welcome-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_savedHelpPath = theApp.m_pszHelpFilePath;
  }
  void TearDown() override {
    theApp.m_pszHelpFilePath = m_savedHelpPath;
    ASSERT_EQ(chdir(m_start.c_str()), 0);
    std::string command = "rm -rf '" + m_root + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    MenuFixture::TearDown();
  }
  std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? buffer : "";
  }
  std::string m_start, m_root;
  LPCTSTR m_savedHelpPath = nullptr;
};

TEST_F(WorkingDirectoryTest, TheFolderOfTheProgramsFileBecomesTheWorkingDirectory) {
  ASSERT_EQ(mkdir((m_root + "/menu").c_str(), 0755), 0);
  std::string helpPath = m_root + "/menu/start.HLP";
  for (char& c : helpPath)
    if (c == '/') c = '\\';
  theApp.m_pszHelpFilePath = helpPath.c_str();
  CMenuDialog dlg;
  dlg.ApplyWorkingDirectoryRule();
  EXPECT_EQ(Cwd(), m_root + "/menu");
}

TEST_F(WorkingDirectoryTest, ADriveLikeRootKeepsTheTextBeforeTheLastBackslash) {
  // "E:\start.HLP" leaves "E:"; here a folder of that name in the current folder shows what
  // the rule handed to SetCurrentDirectoryA.
  ASSERT_EQ(mkdir((m_root + "/E:").c_str(), 0755), 0);
  ASSERT_EQ(chdir(m_root.c_str()), 0);
  theApp.m_pszHelpFilePath = "E:\\start.HLP";
  CMenuDialog dlg;
  dlg.ApplyWorkingDirectoryRule();
  EXPECT_EQ(Cwd(), m_root + "/E:");
}

TEST_F(WorkingDirectoryTest, APathWithoutABackslashIsPassedWholeAndAFailureIsIgnored) {
  ASSERT_EQ(chdir(m_root.c_str()), 0);
  theApp.m_pszHelpFilePath = "start.HLP";  // no such folder: the call fails, nothing changes
  CMenuDialog dlg;
  dlg.ApplyWorkingDirectoryRule();
  EXPECT_EQ(Cwd(), m_root);
  ASSERT_EQ(mkdir((m_root + "/start.HLP").c_str(), 0755), 0);
  dlg.ApplyWorkingDirectoryRule();  // the whole text was the folder asked for
  EXPECT_EQ(Cwd(), m_root + "/start.HLP");
}

// The real shell behind the menu, from a folder laid out like the CD: the hidden button's
// program, whose name has blanks, starts in its folder; a program without its run bit and a
// missing movies folder give their rows' boxes.
TEST_F(WorkingDirectoryTest, TheRealShellStartsTheRowsProgramsFromTheMenusFolder) {
  const std::string cd = m_root + "/menu";
  const std::string log = m_root + "/started.log";
  ASSERT_EQ(mkdir(cd.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((cd + "/DirectXMedia").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((cd + "/Tutorial").c_str(), 0755), 0);
  const std::string script = "#!/bin/sh\nprintf '%s\\t%s\\n' \"$(basename \"$0\")\" \"$(pwd)\" >> '" + log + "'\n";
  auto write = [](const std::string& path, const std::string& text, mode_t mode) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  };
  write(cd + "/DirectXMedia/DirectX Media 6.1.exe", script, 0755);
  write(cd + "/Tutorial/setup.exe", script, 0644);
  std::string helpPath = cd + "/welcome.HLP";
  for (char& c : helpPath)
    if (c == '/') c = '\\';
  theApp.m_pszHelpFilePath = helpPath.c_str();
  platform_test::SetShellExecuteHook(nullptr);

  CMenuDialog dlg;
  RunMenu(dlg, {[&] { PostClick(dlg, IDC_BUTTON_DIRECTX); }, [&] { PostClick(dlg, IDC_BUTTON_TUTORIAL); },
                [&] { PostClick(dlg, IDC_BUTTON_MOVIES); }, [&] { PressClose(dlg); }});
  EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);

  FILE* f = std::fopen(log.c_str(), "r");
  ASSERT_NE(f, nullptr) << "the program did not start";
  char line[PATH_MAX + 64] = {};
  ASSERT_NE(std::fgets(line, sizeof(line), f), nullptr);
  EXPECT_EQ(std::fgets(line + std::strlen(line), 64, f), nullptr) << "one start only";
  std::fclose(f);
  EXPECT_EQ(std::string(line), "DirectX Media 6.1.exe\t" + cd + "/DirectXMedia\n");
  ASSERT_EQ(m_boxCalls.size(), 2u);
  EXPECT_EQ(m_boxCalls[0].text, kRows[3].message);
  EXPECT_EQ(m_boxCalls[1].text, kRows[4].message);
  EXPECT_EQ(m_sleeps, (std::vector<DWORD>{5000, 5000, 2000}));
}

TEST_F(LaunchTest, InitInstanceRunsTheMenuOnceAndReturnsFalse) {
  headless::SetIdleHandler([] {
    CWnd* main = AfxGetApp()->m_pMainWnd;
    if (!main) return false;
    ::PostMessageA(main->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr) << "the main window is cleared when it is destroyed";
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

}  // namespace
