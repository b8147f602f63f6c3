#include "shell/Spawn.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

extern char** environ;

namespace shell {

std::string NativePath(const char* path) {
  std::string out = path ? path : "";
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string Absolute(const std::string& path, const std::string& base) {
  std::string joined = (!path.empty() && path[0] == '/') ? path : base + "/" + path;
  // Drop empty and "." parts; ".." is kept, the file system resolves it.
  std::string out;
  size_t i = 0;
  while (i <= joined.size()) {
    size_t j = joined.find('/', i);
    if (j == std::string::npos) j = joined.size();
    std::string part = joined.substr(i, j - i);
    if (!part.empty() && part != ".") out += "/" + part;
    i = j + 1;
  }
  return out.empty() ? "/" : out;
}

std::vector<std::string> SplitParameters(const char* parameters) {
  std::vector<std::string> args;
  if (!parameters) return args;
  std::string current;
  bool inArg = false, quoted = false;
  for (const char* p = parameters; *p; ++p) {
    char c = *p;
    if (c == '\\' && p[1] == '"') {
      current += '"';
      inArg = true;
      ++p;
    } else if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(current);
  return args;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty()) return std::string();
  std::string dirs = path;
  size_t i = 0;
  while (i <= dirs.size()) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    std::string dir = dirs.substr(i, j - i);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate[0] == '/' ? candidate : Absolute(candidate, CurrentDirectory());
    }
    i = j + 1;
  }
  return std::string();
}

namespace {

std::mutex& ChildrenLock() {
  static std::mutex lock;
  return lock;
}

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

// Reaps the ended children; the lock is held.
void ReapEnded() {
  auto& children = Children();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  pid_t r = waitpid(pid, &status, WNOHANG);
                                  return r == pid || (r < 0 && errno == ECHILD);
                                }),
                 children.end());
}

}  // namespace

int Spawn(const std::string& program, const std::string& argv0, const std::vector<std::string>& args,
          const std::string& directory, int* started) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(argv0.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return ENOMEM;
  }
  int rc = 0;
  if (!directory.empty()) rc = posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The child starts with default signal handling and an empty mask, in a process group of
  // its own so that an interrupt of the menu's terminal does not end the installer it started.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &all);
  if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &none);
  if (rc == 0) rc = posix_spawnattr_setpgroup(&attr, 0);
  if (rc == 0) {
    rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  pid_t pid = 0;
  if (rc == 0) {
    std::lock_guard<std::mutex> guard(ChildrenLock());
    ReapEnded();
    rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    if (rc == 0) Children().push_back(pid);
  }
  if (started) *started = rc == 0 ? static_cast<int>(pid) : 0;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

bool WaitChild(int pid, int waitMs, int* status) {
  for (int waited = 0;; waited += 5) {
    {
      std::lock_guard<std::mutex> guard(ChildrenLock());
      auto& children = Children();
      auto it = std::find(children.begin(), children.end(), static_cast<pid_t>(pid));
      if (it == children.end()) return false;  // not ours, or reaped already: nothing to tell
      int st = 0;
      pid_t r = waitpid(static_cast<pid_t>(pid), &st, WNOHANG);
      if (r == static_cast<pid_t>(pid)) {
        children.erase(it);
        if (status) *status = st;
        return true;
      }
      if (r < 0) {
        children.erase(it);
        return false;
      }
      if (waited >= waitMs) return false;
    }
    struct timespec ts = {0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
}

int ReapChildren(int waitMs) {
  for (int waited = 0;; waited += 5) {
    {
      std::lock_guard<std::mutex> guard(ChildrenLock());
      ReapEnded();
      if (Children().empty() || waited >= waitMs) return static_cast<int>(Children().size());
    }
    struct timespec ts = {0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
}

}  // namespace shell
