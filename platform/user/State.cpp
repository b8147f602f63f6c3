// The window table, hooks and the test seams of the window manager.
#include <chrono>
#include <new>

#include "Testing.h"
#include "user/Internal.h"

// SetLastError belongs to shell/; the weak reference lets the window manager link without it.
extern void SetLastError(DWORD error) __attribute__((weak));

namespace user {

namespace {
constexpr uintptr_t kDesktopValue = 0xFFF0;  // generation 0 never names a real window
constexpr size_t kMaxWindows = 0xFFE0;
}  // namespace

State& S() {
  static State* state = new State();
  return *state;
}

HWND Desktop() { return reinterpret_cast<HWND>(kDesktopValue); }
bool IsDesktop(HWND h) { return h == Desktop(); }

Window* W(HWND h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  size_t index = (v & 0xFFFF);
  uint32_t generation = static_cast<uint32_t>(v >> 16);
  if (index == 0 || generation == 0 || (v >> 48) != 0) return nullptr;
  --index;
  State& s = S();
  if (index >= s.slots.size()) return nullptr;
  Slot& slot = s.slots[index];
  if (slot.generation != generation || !slot.window) return nullptr;
  return slot.window.get();
}

// Makes a table entry; null when the table is full. Memory running out throws with the table
// unchanged.
Window* NewWindow() {
  State& s = S();
  auto window = std::make_unique<Window>();
  size_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.front();
    s.freeSlots.erase(s.freeSlots.begin());
  } else {
    if (s.slots.size() >= kMaxWindows) return nullptr;
    index = s.slots.size();
    s.slots.emplace_back();
  }
  Slot& slot = s.slots[index];
  slot.window = std::move(window);
  slot.window->handle =
      reinterpret_cast<HWND>((static_cast<uintptr_t>(slot.generation) << 16) | static_cast<uintptr_t>(index + 1));
  return slot.window.get();
}

void FreeWindow(HWND h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  size_t index = (v & 0xFFFF) - 1;
  State& s = S();
  if (!W(h)) return;
  Slot& slot = s.slots[index];
  slot.window.reset();
  if (++slot.generation >= 0xFFFFFFFFu) slot.generation = 1;
  try {
    s.freeSlots.push_back(index);
  } catch (const std::bad_alloc&) {
    // Memory ran out: the slot stays unused rather than the destruction failing.
  }
}

HWND RootOf(HWND h) {
  Window* w = W(h);
  while (w && w->parent) {
    Window* p = W(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

void SetError(DWORD code) {
  if (&SetLastError) SetLastError(code);
}

display::Display* Disp() { return display::Current(); }

uint64_t NowMs() {
  if (display::Display* d = Disp()) return d->NowMs();
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LRESULT CallHooks(int code, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  LRESULT r = 0;
  for (const Hook& h : s.hooks) {
    if (!h.alive) continue;
    HOOKPROC proc = h.proc;
    ++s.hookCalls;
    r = proc(code, wParam, lParam);
    --s.hookCalls;
    break;
  }
  if (s.hookCalls == 0) {
    // Drop the hooks unhooked while the chain ran.
    for (size_t k = s.hooks.size(); k-- > 0;)
      if (!s.hooks[k].alive) s.hooks.erase(s.hooks.begin() + static_cast<long>(k));
  }
  return r;
}

}  // namespace user

using namespace user;

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_CBT || !proc) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  State& s = S();
  Hook h;
  h.handle = reinterpret_cast<HHOOK>(s.nextHook++ << 4);
  h.proc = proc;
  s.hooks.insert(s.hooks.begin(), h);
  return h.handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
  State& s = S();
  for (size_t i = 0; i < s.hooks.size(); ++i) {
    if (s.hooks[i].handle != hook || !s.hooks[i].alive) continue;
    if (s.hookCalls > 0)
      s.hooks[i].alive = false;  // a chain is running through it: CallNextHookEx still finds its place
    else
      s.hooks.erase(s.hooks.begin() + i);
    return TRUE;
  }
  return FALSE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  size_t i = 0;
  while (i < s.hooks.size() && s.hooks[i].handle != hook) ++i;
  for (++i; i < s.hooks.size(); ++i) {
    if (!s.hooks[i].alive) continue;
    HOOKPROC proc = s.hooks[i].proc;
    ++s.hookCalls;
    LRESULT r = proc(code, wParam, lParam);
    --s.hookCalls;
    return r;
  }
  return 0;
}

namespace platform_test {

int LiveWindows() {
  int n = 0;
  for (const Slot& slot : S().slots)
    if (slot.window) ++n;
  return n;
}

int LiveTimers() { return static_cast<int>(S().timers.size()); }

void ResetWindowManager() {
  State& s = S();
  DestroyAll();
  s.posted.clear();
  s.raw.clear();
  s.input.clear();
  s.quit = false;
  s.quitCode = 0;
  s.timers.clear();
  s.hooks.clear();
  s.hookCalls = 0;
  s.capture = nullptr;
  s.focus = nullptr;
  s.active = nullptr;
  s.appActive = true;
  s.lastMessagePos = 0;
  s.lastMessageTime = 0;
  s.pointer = POINT{0, 0};
  s.lastInputKeyboard = false;
  std::memset(s.keys, 0, sizeof(s.keys));
  s.lastDownWindow = nullptr;
  s.lastDownButton = 0;
  s.lastDownTime = 0;
  s.lastDownWasDouble = false;
  s.cursor = nullptr;
  s.cursorKnown = false;
  s.cursorSent = false;
  s.cursorShowCount = 0;
  // Classes stay registered, as they do for the life of a process; their window counts are 0 now.
}

}  // namespace platform_test
