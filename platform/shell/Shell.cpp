// ShellExecuteA and WinHelpA: programs are started with posix_spawn, everything else goes to
// the desktop's opener (xdg-open) as one argument. Nothing passes through a shell.
#include <errno.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Testing.h"
#include "Win32.h"
#include "shell/Spawn.h"

namespace {

constexpr intptr_t kShellOk = 42;  // any value above 32 means success
const char kOpener[] = "xdg-open";
// How long the desktop's opener has to say that it cannot open what it was given. It decides
// from local files (the desktop's associations, which opener tools exist), well within this
// even from a cold disk; an opener that succeeds either ends at once or goes on running the
// program it opened, and one still running after the wait counts as a success.
constexpr int kOpenerVerdictMs = 1000;

platform_test::ShellExecuteHook& ShellHook() {
  static platform_test::ShellExecuteHook hook;
  return hook;
}

std::function<BOOL(HWND, LPCSTR, UINT, ULONG_PTR)>& HelpHook() {
  static std::function<BOOL(HWND, LPCSTR, UINT, ULONG_PTR)> hook;
  return hook;
}

HINSTANCE Result(intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

bool IsAddress(const std::string& file) {
  return file.find("://") != std::string::npos || strncasecmp(file.c_str(), "www.", 4) == 0 ||
         strncasecmp(file.c_str(), "mailto:", 7) == 0;
}

// Names a file of a program the platform would run by its extension, whatever its mode bits.
bool HasProgramExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const char* ext = path.c_str() + dot;
  return strcasecmp(ext, ".exe") == 0 || strcasecmp(ext, ".com") == 0 || strcasecmp(ext, ".bat") == 0 ||
         strcasecmp(ext, ".cmd") == 0;
}

intptr_t SpawnErrorResult(int error) {
  switch (error) {
    case 0: return kShellOk;
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR: return SE_ERR_PNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM:
    case EAGAIN:
    case E2BIG: return SE_ERR_OOM;
    default: return SE_ERR_NOASSOC;
  }
}

// Hands one target to the desktop's opener; `directory` becomes its working directory.
intptr_t OpenWithDesktop(std::string target, const std::string& directory) {
  std::string opener = shell::FindOnPath(kOpener);
  if (opener.empty()) return SE_ERR_NOASSOC;
  // The opener must never read its argument as an option.
  if (!target.empty() && target[0] == '-') target = "./" + target;
  int pid = 0;
  int rc = shell::Spawn(opener, kOpener, {target}, directory, &pid);
  if (rc != 0) return SpawnErrorResult(rc);
  int status = 0;
  if (shell::WaitChild(pid, kOpenerVerdictMs, &status) && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    return SE_ERR_NOASSOC;
  return kShellOk;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The result for a file or folder that stat() could not find.
intptr_t MissingResult(const std::string& path, int error, bool folderWanted) {
  if (error == EACCES) return SE_ERR_ACCESSDENIED;
  if (error == ENOMEM) return SE_ERR_OOM;
  if (folderWanted || error == ENOTDIR) return SE_ERR_PNF;
  size_t slash = path.rfind('/');
  std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
  return DirectoryExists(parent) ? SE_ERR_FNF : SE_ERR_PNF;
}

intptr_t Execute(LPCSTR verbText, LPCSTR fileText, LPCSTR parameters, LPCSTR directoryText) {
  shell::ReapChildren(0);
  std::string verb = verbText ? verbText : "";
  bool explore = strcasecmp(verb.c_str(), "explore") == 0;
  if (!verb.empty() && !explore && strcasecmp(verb.c_str(), "open") != 0) return SE_ERR_NOASSOC;
  if (!fileText || !*fileText) return SE_ERR_FNF;

  std::string cwd = shell::CurrentDirectory();
  if (cwd.empty()) return SE_ERR_PNF;
  std::string directory = shell::NativePath(directoryText);
  directory = directory.empty() ? cwd : shell::Absolute(directory, cwd);
  struct stat st;
  if (stat(directory.c_str(), &st) != 0) return MissingResult(directory, errno, true);
  if (!S_ISDIR(st.st_mode)) return SE_ERR_PNF;

  std::string file = fileText;
  if (IsAddress(file) && !explore) {
    if (strncasecmp(file.c_str(), "www.", 4) == 0) file = "http://" + file;
    return OpenWithDesktop(file, directory);
  }
  std::string path = shell::Absolute(shell::NativePath(fileText), directory);
  if (stat(path.c_str(), &st) != 0) return MissingResult(path, errno, explore);
  if (S_ISDIR(st.st_mode)) return OpenWithDesktop(path, directory);
  if (explore) return SE_ERR_PNF;  // "explore" wants a folder
  if (!S_ISREG(st.st_mode)) return OpenWithDesktop(path, directory);

  if (access(path.c_str(), X_OK) == 0) {
    int rc = shell::Spawn(path, path, shell::SplitParameters(parameters), directory);
    // A program of another system's format: the desktop may know what runs it.
    if (rc == ENOEXEC) return OpenWithDesktop(path, directory);
    return SpawnErrorResult(rc);
  }
  if (HasProgramExtension(path) || access(path.c_str(), R_OK) != 0) return SE_ERR_ACCESSDENIED;
  return OpenWithDesktop(path, directory);
}

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND hWnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT showCmd) {
  if (ShellHook()) return ShellHook()(hWnd, verb, file, parameters, directory, showCmd);
  try {
    return Result(Execute(verb, file, parameters, directory));
  } catch (const std::bad_alloc&) {
    return Result(SE_ERR_OOM);
  }
}

BOOL WINAPI WinHelpA(HWND hWnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (HelpHook()) return HelpHook()(hWnd, helpFile, command, data);
  if (command == HELP_QUIT) return TRUE;
  if (!helpFile || !*helpFile) return FALSE;
  std::string path = shell::Absolute(shell::NativePath(helpFile), shell::CurrentDirectory());
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
  // The help viewer of this platform is the desktop's: it gets the file; the context
  // number has no meaning outside the original viewer.
  shell::ReapChildren(0);
  size_t slash = path.rfind('/');
  std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  return OpenWithDesktop(path, folder) > 32 ? TRUE : FALSE;
}

namespace platform_test {

void SetShellExecuteHook(ShellExecuteHook hook) { ShellHook() = std::move(hook); }

void SetWinHelpHook(WinHelpHook hook) { HelpHook() = std::move(hook); }

int WaitShellChildren(int timeoutMs) { return shell::ReapChildren(timeoutMs); }

}  // namespace platform_test
