// The staged CD folder: each launch command of the menu, run through ShellExecuteA from the
// CD's folder, starts its demo stand-in in its own folder (on a copy with native stand-ins, as
// the Linux demo and tests make it); the medium's own stand-ins, Windows programs, and the
// movies folder go to the opener.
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
  // The desktop's opener replaced by the probe, which logs what it was given.
  std::string UseProbeAsOpener() {
    EXPECT_EQ(mkdir((tmp + "/bin").c_str(), 0755), 0);
    std::system(("cp '" SHELL_PROBE_PATH "' '" + tmp + "/bin/xdg-open'").c_str());
    std::string probeLog = tmp + "/probe.log";
    setenv("PROBE_LOG", probeLog.c_str(), 1);
    oldPath = std::getenv("PATH");
    setenv("PATH", (tmp + "/bin:" + oldPath).c_str(), 1);
    return probeLog;
  }
  void RestoreOpener() {
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("PROBE_LOG");
  }
  std::string tmp, log, oldCwd, cd, oldPath;
};

struct Row {
  const char* file;
  const char* directory;
};
const Row kInstallerRows[] = {
    {"setup.exe", "Quillmoor"},
    {"DirectX Media 6.1.exe", "DirectXMedia"},
    {"QuickTimeInstaller.exe", "QuickTime"},
    {"setup.exe", "Tutorial"},
};

TEST_F(StagedCdTest, EachInstallerRowStartsItsStandInInItsFolder) {
  std::string copy = tmp + "/cd";
  ASSERT_EQ(std::system(("cp -a '" + cd + "' '" + copy + "' && '" NATIVE_STANDINS "' '" + copy + "'").c_str()), 0);
  ASSERT_TRUE(SetCurrentDirectoryA(copy.c_str()));
  for (const Row& row : kInstallerRows) {
    SCOPED_TRACE(row.file);
    HINSTANCE h = ShellExecuteA(nullptr, "open", row.file, "", row.directory, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<intptr_t>(h), 32);
    EXPECT_EQ(ReadLog(), std::string(row.file) + "\t" + copy + "/" + row.directory + "\n");
  }
}

TEST_F(StagedCdTest, TheMediumsWindowsStandInsGoToTheOpener) {
  // A build without the Windows program (the sanitizer build) stages the shell stand-ins.
  std::ifstream first(cd + "/Quillmoor/setup.exe", std::ios::binary);
  char magic[2] = {0, 0};
  first.read(magic, 2);
  if (magic[0] != 'M' || magic[1] != 'Z') GTEST_SKIP() << "the medium carries no Windows stand-ins";
  std::string probeLog = UseProbeAsOpener();
  for (const Row& row : kInstallerRows) {
    SCOPED_TRACE(row.file);
    std::remove(probeLog.c_str());
    HINSTANCE h = ShellExecuteA(nullptr, "open", row.file, "", row.directory, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<intptr_t>(h), 32);
    EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);
    std::ifstream in(probeLog, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string path = cd + "/" + row.directory + "/" + row.file;
    EXPECT_NE(data.find(std::string("Fxdg-open\0F", 11) + path + std::string("\0E", 2)), std::string::npos);
  }
  RestoreOpener();
}

TEST_F(StagedCdTest, TheMoviesFolderHasSomethingToShowAndGoesToTheOpener) {
  struct stat st;
  ASSERT_EQ(stat((cd + "/Movies/README.txt").c_str(), &st), 0);
  std::string probeLog = UseProbeAsOpener();
  HINSTANCE h = ShellExecuteA(nullptr, "explore", "Movies", "", "", SW_SHOWNORMAL);
  RestoreOpener();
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
