// The process services: module path, working directory, the pause and the clock, the last
// error and the narrow string helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(ModuleFileName, ReportsTheProgramWithBackslashes) {
  char real[4096];
  ssize_t n = readlink("/proc/self/exe", real, sizeof real - 1);
  ASSERT_GT(n, 0);
  real[n] = '\0';
  char buffer[MAX_PATH * 4];
  DWORD len = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), Backslashed(real));
  EXPECT_EQ(len, static_cast<DWORD>(n));
  EXPECT_EQ(buffer[0], '\\');
}

TEST(ModuleFileName, TheSeamAndTruncation) {
  platform_test::SetModuleFileName("/work/x/build/cd/welcome");
  char buffer[64];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 24u);
  EXPECT_STREQ(buffer, "\\work\\x\\build\\cd\\welcome");
  struct Case {
    DWORD size;
    DWORD result;
    const char* text;
    DWORD error;
  } cases[] = {
      {25, 24, "\\work\\x\\build\\cd\\welcome", ERROR_SUCCESS},
      {24, 24, "\\work\\x\\build\\cd\\welcom", ERROR_INSUFFICIENT_BUFFER},  // no room for the null
      {5, 5, "\\wor", ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    SetLastError(12345);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.size], 'Z');  // nothing written past the buffer
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  platform_test::SetModuleFileName(nullptr);
  EXPECT_NE(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 24u);
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/cwd-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char real[4096];
    ASSERT_NE(realpath(tmpl, real), nullptr);
    root = real;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old = cwd;
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old.c_str()), 0);
    std::system(("rm -rf '" + root + "'").c_str());
  }
  std::string Cwd() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? cwd : "";
  }
  std::string root, old;
};

TEST_F(DirectoryTest, SetCurrentDirectoryReadsBothSeparators) {
  ASSERT_EQ(mkdir((root + "/cd").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root + "/cd/with blank").c_str(), 0755), 0);
  EXPECT_TRUE(SetCurrentDirectoryA(Backslashed(root + "/cd").c_str()));
  EXPECT_EQ(Cwd(), root + "/cd");
  EXPECT_TRUE(SetCurrentDirectoryA("with blank"));
  EXPECT_EQ(Cwd(), root + "/cd/with blank");
  EXPECT_TRUE(SetCurrentDirectoryA("..\\..\\"));
  EXPECT_EQ(Cwd(), root);
  EXPECT_TRUE(SetCurrentDirectoryA((root + "/cd").c_str()));
  EXPECT_EQ(Cwd(), root + "/cd");
}

TEST_F(DirectoryTest, SetCurrentDirectoryFailuresLeaveItAndSetTheLastError) {
  std::ofstream(root + "/file") << "x";
  ASSERT_EQ(chdir(root.c_str()), 0);
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {
      {"missing", ERROR_FILE_NOT_FOUND},
      {"missing\\deeper", ERROR_PATH_NOT_FOUND},
      {"file", ERROR_DIRECTORY},
      {"", ERROR_INVALID_PARAMETER},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA(c.path));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(Cwd(), root);
  }
}

TEST_F(DirectoryTest, GetCurrentDirectoryWritesBackslashes) {
  ASSERT_EQ(chdir(root.c_str()), 0);
  std::string expected = Backslashed(root);
  char buffer[4096];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  // Too small: the size needed with the null, nothing written.
  buffer[0] = 'Z';
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(expected.size()), buffer), expected.size() + 1);
  EXPECT_EQ(buffer[0], 'Z');
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);
}

TEST(SleepTest, TheHookReplacesTheBlocking) {
  std::vector<DWORD> slept;
  platform_test::SetSleepHook([&](DWORD ms) { slept.push_back(ms); });
  Sleep(5000);
  Sleep(2000);
  platform_test::SetSleepHook(nullptr);
  EXPECT_EQ(slept, (std::vector<DWORD>{5000, 2000}));
}

TEST(SleepTest, OnTheHeadlessDisplaySleepMovesTheTestClock) {
  display::Reset();
  display::UseHeadless();
  uint64_t before = headless::Now();
  DWORD tick = GetTickCount();
  EXPECT_EQ(tick, static_cast<DWORD>(before));
  Sleep(5000);
  EXPECT_EQ(headless::Now(), before + 5000);
  EXPECT_EQ(GetTickCount(), tick + 5000);
  display::Reset();
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD other = 1;
  std::thread t([&] {
    other = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  });
  t.join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(GetCurrentThreadId(), 0u);
}

TEST(StringHelpers, LengthAndCopy) {
  EXPECT_EQ(lstrlenA("Welcome"), 7);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  char buffer[8];
  struct Case {
    const char* src;
    int max;
    const char* text;
  } cases[] = {
      {"Quillmoor", 8, "Quillmo"}, {"abc", 8, "abc"}, {"abc", 4, "abc"}, {"abc", 3, "ab"}, {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_EQ(lstrcpynA(buffer, c.src, c.max), buffer);
    EXPECT_STREQ(buffer, c.text);
  }
  std::fill(std::begin(buffer), std::end(buffer), 'Z');
  EXPECT_EQ(lstrcpynA(buffer, "abc", 0), buffer);
  EXPECT_EQ(buffer[0], 'Z');
  EXPECT_EQ(lstrcpynA(nullptr, "abc", 4), nullptr);
  EXPECT_EQ(lstrcpynA(buffer, nullptr, 4), nullptr);
}

TEST(StringHelpers, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int folded;
  } cases[] = {
      {"abc", "abc", 0, 0},   {"abc", "ABC", 1, 0},   {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1},
      {"b", "A", 1, 1},       {"", "", 0, 0},         {nullptr, "", -1, -1},  {"", nullptr, 1, 1},
      {nullptr, nullptr, 0, 0}, {"Open", "open", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(lstrcmpA(c.a, c.b), c.exact);
    EXPECT_EQ(lstrcmpiA(c.a, c.b), c.folded);
  }
}

TEST(DebugOutput, GoesToStandardErrorOnlyWhenAsked) {
  unsetenv("WELCOME_DEBUG");
  testing::internal::CaptureStderr();
  OutputDebugStringA("quiet\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  setenv("WELCOME_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugStringA("loud\n");
  OutputDebugStringA(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
  unsetenv("WELCOME_DEBUG");
}

}  // namespace
