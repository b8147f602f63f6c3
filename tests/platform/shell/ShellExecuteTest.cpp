// ShellExecuteA and WinHelpA through the real path: programs started with posix_spawn and
// the desktop's opener replaced by a recording program first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Testing.h"
#include "Win32.h"

namespace {

struct Record {
  std::string cwd;
  std::vector<std::string> argv;
};

std::vector<Record> ReadRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Record> out;
  std::vector<std::string> fields;
  for (size_t i = 0; i < data.size();) {
    size_t end = data.find('\0', i);
    if (end == std::string::npos) break;  // a record cut short
    std::string token = data.substr(i, end - i);
    i = end + 1;
    if (token == "E" && !fields.empty()) {
      out.push_back(Record{fields[0], std::vector<std::string>(fields.begin() + 1, fields.end())});
      fields.clear();
    } else if (!token.empty() && token[0] == 'F') {
      fields.push_back(token.substr(1));
    }
  }
  return out;
}

void CopyFile(const std::string& from, const std::string& to, mode_t mode) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  out.close();
  ASSERT_EQ(chmod(to.c_str(), mode), 0) << to;
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

intptr_t Value(HINSTANCE h) { return reinterpret_cast<intptr_t>(h); }

// Names a shell would split, expand or run.
const char* const kHostileNames[] = {
    "plain",
    "with blanks in it",
    "quote's \"double\"",
    "semi;colon && echo x",
    "$(touch PWNED)",
    "`touch PWNED`",
    "new\nline",
    "-leading-dash",
    "star * and ? glob",
    "back\\slash",  // read as a separator: a folder "back" with "slash" in it
};

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/shell-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char real[4096];
    ASSERT_NE(realpath(tmpl, real), nullptr);
    root = real;
    ASSERT_EQ(mkdir((root + "/bin").c_str(), 0755), 0);
    CopyFile(SHELL_PROBE_PATH, root + "/bin/xdg-open", 0755);
    log = root + "/log";
    setenv("PROBE_LOG", log.c_str(), 1);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (root + "/bin:" + oldPath).c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    ASSERT_EQ(chdir(root.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);
    platform_test::SetShellExecuteHook(nullptr);
    platform_test::SetWinHelpHook(nullptr);
    ASSERT_EQ(chdir(oldCwd.c_str()), 0);
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("PROBE_LOG");
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // The records written by the programs started so far, once they have all ended.
  std::vector<Record> Records() {
    EXPECT_EQ(platform_test::WaitShellChildren(10000), 0);
    std::vector<Record> r = ReadRecords(log);
    std::remove(log.c_str());
    return r;
  }
  void MakeProgram(const std::string& path) { CopyFile(SHELL_PROBE_PATH, path, 0755); }
  void MakeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

  std::string root, log, oldPath, oldCwd;
};

TEST_F(ShellExecuteTest, OpenStartsTheProgramInItsFolderWithoutAShell) {
  for (const char* name : kHostileNames) {
    SCOPED_TRACE(name);
    std::string folder = std::string(name);
    std::string dirOnDisk = root + "/" + folder;
    std::string fileName = std::string(name) + ".exe";
    // A backslash is a separator: the folder is nested and the file sits in its last part.
    size_t bs = folder.find('\\');
    if (bs != std::string::npos) {
      MakeDir(root + "/" + folder.substr(0, bs));
      dirOnDisk = root + "/" + folder.substr(0, bs) + "/" + folder.substr(bs + 1);
      fileName = "file.exe";
    }
    MakeDir(dirOnDisk);
    MakeProgram(dirOnDisk + "/" + fileName);
    HINSTANCE h = ShellExecuteA(nullptr, "open", fileName.c_str(), "", folder.c_str(), SW_SHOWNORMAL);
    EXPECT_GT(Value(h), 32);
    std::vector<Record> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cwd, dirOnDisk);
    ASSERT_EQ(r[0].argv.size(), 1u);  // an empty parameter text gives no argument
    EXPECT_EQ(r[0].argv[0], dirOnDisk + "/" + fileName);
  }
  struct stat st;
  EXPECT_NE(stat((root + "/PWNED").c_str(), &st), 0);
}

TEST_F(ShellExecuteTest, ParametersAreSplitOnBlanksAndTakenLiterally) {
  MakeProgram(root + "/probe");
  struct Case {
    const char* parameters;
    std::vector<std::string> args;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {"   ", {}},
      {"one", {"one"}},
      {"  one   two\tthree ", {"one", "two", "three"}},
      {"\"grouped words\" next", {"grouped words", "next"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"\"\"", {""}},
      {"$(touch PWNED);`touch PWNED`|x>y", {"$(touch", "PWNED);`touch", "PWNED`|x>y"}},
      {"\"$(touch PWNED); `x`\"", {"$(touch PWNED); `x`"}},
      {"-rf --help", {"-rf", "--help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters ? c.parameters : "(null)");
    EXPECT_GT(Value(ShellExecuteA(nullptr, "open", "probe", c.parameters, nullptr, SW_SHOWNORMAL)), 32);
    std::vector<Record> r = Records();
    ASSERT_EQ(r.size(), 1u);
    std::vector<std::string> args(r[0].argv.begin() + 1, r[0].argv.end());
    EXPECT_EQ(args, c.args);
  }
  struct stat st;
  EXPECT_NE(stat((root + "/PWNED").c_str(), &st), 0);
}

TEST_F(ShellExecuteTest, TheDirectoryResolvesAgainstTheCurrentOneAndReadsBothSeparators) {
  MakeDir(root + "/a");
  MakeDir(root + "/a/b");
  MakeProgram(root + "/a/b/setup.exe");
  MakeProgram(root + "/top.exe");
  const std::string absoluteWithBackslashes = root + "\\a\\b\\setup.exe";
  struct Case {
    const char* verb;
    const char* file;
    const char* directory;
    std::string cwd;
    std::string program;
  } cases[] = {
      {"open", "setup.exe", "a\\b", root + "/a/b", root + "/a/b/setup.exe"},
      {"open", "setup.exe", "a/b", root + "/a/b", root + "/a/b/setup.exe"},
      {"OPEN", "b\\setup.exe", "a", root + "/a", root + "/a/b/setup.exe"},
      {nullptr, "top.exe", "", root, root + "/top.exe"},      // empty: the current directory
      {nullptr, "top.exe", nullptr, root, root + "/top.exe"},  // null: the same
      {"open", "..\\top.exe", ".\\a", root + "/a", root + "/a/../top.exe"},
      {"open", absoluteWithBackslashes.c_str(), "a", root + "/a", root + "/a/b/setup.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + (c.directory ? c.directory : "(null)"));
    EXPECT_GT(Value(ShellExecuteA(nullptr, c.verb, c.file, "", c.directory, SW_SHOWNORMAL)), 32);
    std::vector<Record> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cwd, c.cwd);
    EXPECT_EQ(r[0].argv[0], c.program);
  }
}

TEST_F(ShellExecuteTest, ExploreAndOtherFilesGoToTheOpenerAsOneArgument) {
  for (const char* name : kHostileNames) {
    if (std::string(name).find('\\') != std::string::npos) continue;
    SCOPED_TRACE(name);
    std::string folder = root + "/" + name;
    MakeDir(folder);
    WriteFile(folder + "/notes.txt", "hello");
    // "explore" of a folder, relative to the current directory (the empty directory).
    EXPECT_GT(Value(ShellExecuteA(nullptr, "explore", name, "", "", SW_SHOWNORMAL)), 32);
    // "open" of a data file and of a folder.
    EXPECT_GT(Value(ShellExecuteA(nullptr, "open", "notes.txt", "ignored params", name, SW_SHOWNORMAL)), 32);
    EXPECT_GT(Value(ShellExecuteA(nullptr, "open", name, nullptr, nullptr, SW_SHOWNORMAL)), 32);
    std::vector<Record> r = Records();
    ASSERT_EQ(r.size(), 3u);
    std::vector<std::vector<std::string>> expected = {
        {"xdg-open", folder}, {"xdg-open", folder + "/notes.txt"}, {"xdg-open", folder}};
    for (size_t i = 0; i < r.size(); ++i) {
      // The order in which the children ran is theirs; match by content.
      bool found = false;
      for (const auto& e : expected) found = found || r[i].argv == e;
      EXPECT_TRUE(found) << i << ": " << r[i].argv.back();
    }
  }
}

TEST_F(ShellExecuteTest, AddressesGoToTheOpenerUntouched) {
  struct Case {
    const char* file;
    const char* argument;
  } cases[] = {
      {"http://www.example.com/a b?x=$(y)&z=`w`", "http://www.example.com/a b?x=$(y)&z=`w`"},
      {"www.example.com", "http://www.example.com"},
      {"WWW.Example.com", "http://WWW.Example.com"},
      {"mailto:support@example.com", "mailto:support@example.com"},
      {"-x://not-an-option", "./-x://not-an-option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_GT(Value(ShellExecuteA(nullptr, "open", c.file, "", "", SW_SHOWNORMAL)), 32);
    std::vector<Record> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].argv, (std::vector<std::string>{"xdg-open", c.argument}));
    EXPECT_EQ(r[0].cwd, root);
  }
}

TEST_F(ShellExecuteTest, FailuresGiveTheDocumentedSmallCodes) {
  MakeDir(root + "/Quillmoor");
  MakeDir(root + "/Movies");
  WriteFile(root + "/Quillmoor/norun.exe", "#!/bin/sh\n", 0644);
  WriteFile(root + "/Quillmoor/plain-file", "data", 0644);
  struct Case {
    const char* verb;
    const char* file;
    const char* directory;
    intptr_t result;
  } cases[] = {
      {"open", "setup.exe", "Quillmoor", SE_ERR_FNF},        // missing file
      {"open", "setup.exe", "NoSuchFolder", SE_ERR_PNF},     // missing folder
      {"open", "sub\\setup.exe", "Quillmoor", SE_ERR_PNF},   // missing folder inside the file name
      {"open", "norun.exe", "Quillmoor", SE_ERR_ACCESSDENIED},  // no run bit
      {"explore", "NoMovies", "", SE_ERR_PNF},               // missing folder to explore
      {"explore", "plain-file", "Quillmoor", SE_ERR_PNF},    // not a folder
      {"print", "plain-file", "Quillmoor", SE_ERR_NOASSOC},  // a verb nobody offers
      {"open", "", "", SE_ERR_FNF},
      {"open", nullptr, "", SE_ERR_FNF},
      {"open", "setup.exe", "Quillmoor/norun.exe", SE_ERR_PNF},  // the directory is a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + (c.file ? c.file : "(null)"));
    EXPECT_EQ(Value(ShellExecuteA(nullptr, c.verb, c.file, "", c.directory, SW_SHOWNORMAL)), c.result);
  }
  EXPECT_TRUE(Records().empty());
}

TEST_F(ShellExecuteTest, UnreadableFileIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteFile(root + "/secret.txt", "x", 0000);
  EXPECT_EQ(Value(ShellExecuteA(nullptr, "open", "secret.txt", "", "", SW_SHOWNORMAL)), SE_ERR_ACCESSDENIED);
}

TEST_F(ShellExecuteTest, WithoutAnOpenerNothingCanOpenIt) {
  MakeDir(root + "/Movies");
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(Value(ShellExecuteA(nullptr, "explore", "Movies", "", "", SW_SHOWNORMAL)), SE_ERR_NOASSOC);
  EXPECT_EQ(Value(ShellExecuteA(nullptr, "open", "http://www.example.com", "", "", SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
  // A program is still started: it needs no opener.
  MakeProgram(root + "/Movies/run");
  EXPECT_GT(Value(ShellExecuteA(nullptr, "open", "run", "", "Movies", SW_SHOWNORMAL)), 32);
  EXPECT_EQ(Records().size(), 1u);
}

// The opener's own verdict: one that fails at once cannot open the target, one that succeeds or
// is still running after the wait (it runs what it opened) has opened it.
TEST_F(ShellExecuteTest, AnOpenerThatFailsAtOnceMeansNothingCanOpenIt) {
  MakeDir(root + "/Movies");
  struct Case {
    const char* script;
    bool opens;
  } cases[] = {
      {"#!/bin/sh\nexit 0\n", true},
      {"#!/bin/sh\necho 'no method available' >&2; exit 3\n", false},
      {"#!/bin/sh\nkill -TERM $$\n", false},
      {"#!/bin/sh\nsleep 3; exit 3\n", true},  // its later failure is no longer waited for
  };
  for (const Case& c : cases) {
    WriteFile(root + "/bin/xdg-open", c.script, 0755);
    intptr_t folder = Value(ShellExecuteA(nullptr, "explore", "Movies", "", "", SW_SHOWNORMAL));
    intptr_t address = Value(ShellExecuteA(nullptr, "open", "www.example.com", "", "", SW_SHOWNORMAL));
    if (c.opens) {
      EXPECT_GT(folder, 32) << c.script;
      EXPECT_GT(address, 32) << c.script;
    } else {
      EXPECT_EQ(folder, SE_ERR_NOASSOC) << c.script;
      EXPECT_EQ(address, SE_ERR_NOASSOC) << c.script;
    }
  }
}

TEST_F(ShellExecuteTest, AProgramOfAnotherFormatGoesToTheOpener) {
  WriteFile(root + "/foreign.exe", "MZ not a program of this system", 0755);
  EXPECT_GT(Value(ShellExecuteA(nullptr, "open", "foreign.exe", "", "", SW_SHOWNORMAL)), 32);
  std::vector<Record> r = Records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].argv, (std::vector<std::string>{"xdg-open", root + "/foreign.exe"}));
}

TEST_F(ShellExecuteTest, ChildrenAreReaped) {
  MakeProgram(root + "/probe");
  for (int i = 0; i < 3; ++i) EXPECT_GT(Value(ShellExecuteA(nullptr, "open", "probe", "", "", 1)), 32);
  EXPECT_EQ(Records().size(), 3u);
  // No child of ours is left, not even a zombie.
  int status = 0;
  errno = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellExecuteTest, TheHookReplacesTheShell) {
  std::vector<std::string> seen;
  platform_test::SetShellExecuteHook([&](HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) {
    seen = {verb, file, params, dir, std::to_string(show)};
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(7));
  });
  EXPECT_EQ(Value(ShellExecuteA(nullptr, "open", "setup.exe", "", "Quillmoor", SW_SHOWNORMAL)), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"open", "setup.exe", "", "Quillmoor", "1"}));
  platform_test::SetShellExecuteHook(nullptr);
  EXPECT_EQ(Value(ShellExecuteA(nullptr, "open", "setup.exe", "", "Quillmoor", SW_SHOWNORMAL)), SE_ERR_PNF);
}

TEST_F(ShellExecuteTest, WinHelpHandsAnExistingFileToTheOpener) {
  MakeDir(root + "/cd");
  WriteFile(root + "/cd/WELCOME.HLP", "help");
  EXPECT_TRUE(WinHelpA(nullptr, "cd\\WELCOME.HLP", HELP_CONTEXT, 0x20066));
  std::vector<Record> r = Records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].argv, (std::vector<std::string>{"xdg-open", root + "/cd/WELCOME.HLP"}));
  EXPECT_FALSE(WinHelpA(nullptr, "cd\\MISSING.HLP", HELP_CONTEXT, 0x20066));
  EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_CONTEXT, 1));
  EXPECT_FALSE(WinHelpA(nullptr, "cd", HELP_INDEX, 0));  // a folder is no help file
  EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0));
  EXPECT_TRUE(Records().empty());

  UINT command = 0;
  platform_test::SetWinHelpHook([&](HWND, LPCSTR, UINT c, ULONG_PTR) {
    command = c;
    return FALSE;
  });
  EXPECT_FALSE(WinHelpA(nullptr, "cd\\WELCOME.HLP", HELP_FINDER, 0));
  EXPECT_EQ(command, static_cast<UINT>(HELP_FINDER));
  EXPECT_TRUE(Records().empty());
}

}  // namespace
