// The staged CD folder: each launch command of the menu, run through ShellExecuteA from the
// CD's folder, starts its demo stand-in in its own folder; the movies folder goes to the opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Testing.h"
#include "Win32.h"

namespace {

const std::string kCd = WELCOME_CD_DIR;

class StagedCdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/staged-cd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    tmp = tmpl;
    log = tmp + "/standins.log";
    setenv("WELCOME_STANDIN_LOG", log.c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    char real[4096];
    ASSERT_NE(realpath(kCd.c_str(), real), nullptr);
    cd = real;
    ASSERT_TRUE(SetCurrentDirectoryA(cd.c_str()));
  }
  void TearDown() override {
    platform_test::WaitShellChildren(10000);
    unsetenv("WELCOME_STANDIN_LOG");
    ASSERT_EQ(chdir(oldCwd.c_str()), 0);
    std::system(("rm -rf '" + tmp + "'").c_str());
  }
  std::string ReadLog() {
    EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    std::remove(log.c_str());
    return s.str();
  }
  std::string tmp, log, oldCwd, cd;
};

TEST_F(StagedCdTest, EachInstallerRowStartsItsStandInInItsFolder) {
  struct Row {
    const char* file;
    const char* directory;
  } rows[] = {
      {"setup.exe", "Quillmoor"},
      {"DirectX Media 6.1.exe", "DirectXMedia"},
      {"QuickTimeInstaller.exe", "QuickTime"},
      {"setup.exe", "Tutorial"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    HINSTANCE h = ShellExecuteA(nullptr, "open", row.file, "", row.directory, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<intptr_t>(h), 32);
    EXPECT_EQ(ReadLog(), std::string(row.file) + "\t" + cd + "/" + row.directory + "\n");
  }
}

TEST_F(StagedCdTest, TheMoviesFolderHasSomethingToShowAndGoesToTheOpener) {
  struct stat st;
  ASSERT_EQ(stat((cd + "/Movies/README.txt").c_str(), &st), 0);
  ASSERT_EQ(mkdir((tmp + "/bin").c_str(), 0755), 0);
  std::system(("cp '" SHELL_PROBE_PATH "' '" + tmp + "/bin/xdg-open'").c_str());
  std::string probeLog = tmp + "/probe.log";
  setenv("PROBE_LOG", probeLog.c_str(), 1);
  std::string oldPath = std::getenv("PATH");
  setenv("PATH", (tmp + "/bin:" + oldPath).c_str(), 1);
  HINSTANCE h = ShellExecuteA(nullptr, "explore", "Movies", "", "", SW_SHOWNORMAL);
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("PROBE_LOG");
  EXPECT_GT(reinterpret_cast<intptr_t>(h), 32);
  EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);
  std::ifstream in(probeLog, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(data.find(std::string("Fxdg-open\0F", 11) + cd + "/Movies" + std::string("\0E", 2)),
            std::string::npos);
}

TEST_F(StagedCdTest, TheAutostartFilesAreThereAndExecutable) {
  for (const char* name : {".autorun", "autorun", "autorun.sh"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(access((cd + "/" + name).c_str(), X_OK), 0);
  }
  struct stat st;
  EXPECT_EQ(stat((cd + "/autorun.inf").c_str(), &st), 0);
}

}  // namespace
