// Process and file system services: the pause, the clock, the module's path, the working
// directory, the last error and the narrow string helpers.
#include <errno.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "shell/Spawn.h"

namespace {

thread_local DWORD g_lastError = ERROR_SUCCESS;

std::function<void(DWORD)>& SleepHook() {
  static std::function<void(DWORD)> hook;
  return hook;
}

std::string& ModulePathOverride() {
  static std::string path;
  return path;
}
bool g_moduleOverridden = false;

uint64_t MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

std::string RealModulePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    if (buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

DWORD ErrorOfErrno(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      size_t slash = path.rfind('/');
      if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
      std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
      struct stat st;
      return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_DIRECTORY;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_PATH_NOT_FOUND;
  }
}

// Our paths as the platform writes them: backslashes.
std::string ForeignPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

void WINAPI Sleep(DWORD milliseconds) {
  if (SleepHook()) {
    SleepHook()(milliseconds);
    return;
  }
  if (display::Display* d = display::Current()) {
    d->SleepMs(milliseconds);
    return;
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  ts.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

DWORD WINAPI GetTickCount() {
  display::Display* d = display::Current();
  return static_cast<DWORD>(d ? d->NowMs() : MonotonicMs());
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string path = g_moduleOverridden ? ModulePathOverride() : RealModulePath();
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    if (fileName && size > 0) fileName[0] = '\0';
    return 0;
  }
  path = ForeignPath(path);
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    // Too small: as much as fits with the terminating null, the buffer's size returned.
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string native = shell::NativePath(path);
  if (native.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (chdir(native.c_str()) != 0) {
    int error = errno;
    SetLastError(ErrorOfErrno(error, shell::Absolute(native, shell::CurrentDirectory())));
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::string cwd = shell::CurrentDirectory();
  if (cwd.empty()) {
    SetLastError(ErrorOfErrno(errno, cwd));
    return 0;
  }
  cwd = ForeignPath(cwd);
  // Too small (or no buffer): the size needed, with the terminating null, and nothing written.
  if (!buffer || cwd.size() >= size) return static_cast<DWORD>(cwd.size() + 1);
  std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
  return static_cast<DWORD>(cwd.size());
}

DWORD WINAPI GetLastError() { return g_lastError; }

void WINAPI SetLastError(DWORD error) { g_lastError = error; }

int WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max) {
  if (!dst || !src) return nullptr;
  if (max <= 0) return dst;
  int i = 0;
  for (; i < max - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = '\0';
  return dst;
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return Sign(std::strcmp(a, b));
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a)), cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return Sign(ca - cb);
  }
}

void WINAPI OutputDebugStringA(LPCSTR text) {
  if (!text || !std::getenv("WELCOME_DEBUG")) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

DWORD WINAPI GetCurrentThreadId() {
  static thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

namespace platform_test {

void SetSleepHook(std::function<void(DWORD ms)> hook) { SleepHook() = std::move(hook); }

void SetModuleFileName(const char* path) {
  g_moduleOverridden = path != nullptr;
  ModulePathOverride() = path ? path : "";
}

}  // namespace platform_test
