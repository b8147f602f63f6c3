// The queue and the loop: sent and posted messages, the order in which GetMessage finds
// them (posted, input, paint, timers), blocking in the display, and the timers.
#include <algorithm>

#include "user/Hooks.h"
#include "user/Internal.h"

namespace user {

namespace {

constexpr size_t kMaxPosted = 10000;
constexpr size_t kMaxTimers = 10000;
constexpr int kMaxSendDepth = 1024;
constexpr UINT kMaxElapse = 0x7FFFFFFF;
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

int g_sendDepth = 0;
int (*g_beforeWait)() = nullptr;
bool g_inBeforeWait = false;

bool InRange(UINT message, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
  if (m.message == WM_QUIT) return true;
  return InRange(m.message, min, max) && MatchesWindowFilter(m.hwnd, filter);
}

POINT PointerNow() {
  POINT p = S().pointer;
  if (display::Display* d = Disp()) {
    int x = 0, y = 0;
    d->GetPointer(x, y);
    p = POINT{x, y};
  }
  return p;
}

void Remember(const MSG& m) {
  State& s = S();
  s.lastMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
  s.lastMessageTime = static_cast<LONG>(m.time);
}

// Reads what the display has queued, without waiting.
void PollDisplay() {
  display::Display* d = Disp();
  if (!d) return;
  display::Event ev;
  for (int guard = 0; guard < 4096 && d->WaitEvent(ev, 0); ++guard) {
    if (ev.type != display::EventType::None) S().raw.push_back(ev);
    ev = display::Event();
  }
}

Timer* DueTimer(HWND filter, uint64_t now) {
  Timer* best = nullptr;
  for (Timer& t : S().timers) {
    if (t.due > now || !MatchesWindowFilter(t.hwnd, filter)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  return best;
}

// The earliest deadline of a timer the caller's filter lets through: a timer it filters out
// must not wake the wait again and again.
int64_t NextDeadline(HWND filter, UINT min, UINT max) {
  int64_t best = -1;
  if (!InRange(WM_TIMER, min, max)) return best;
  for (const Timer& t : S().timers) {
    if (!MatchesWindowFilter(t.hwnd, filter)) continue;
    if (best < 0 || static_cast<int64_t>(t.due) < best) best = static_cast<int64_t>(t.due);
  }
  return best;
}

bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  State& s = S();
  PollDisplay();
  for (;;) {
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
      if (!Matches(*it, filter, min, max)) continue;
      *out = *it;
      if (remove) s.posted.erase(it);
      Remember(*out);
      return true;
    }
    if (s.quit) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, static_cast<DWORD>(NowMs()), PointerNow()};
      if (remove) s.quit = false;
      Remember(*out);
      return true;
    }
    for (auto it = s.input.begin(); it != s.input.end(); ++it) {
      if (!Matches(*it, filter, min, max)) continue;
      *out = *it;
      if (remove) s.input.erase(it);
      Remember(*out);
      return true;
    }
    if (s.raw.empty()) break;
    // Input becomes messages one event at a time, so that each sees the capture and focus
    // that the messages before it left.
    display::Event ev = s.raw.front();
    s.raw.pop_front();
    TranslateRaw(ev);
  }
  if (InRange(WM_PAINT, min, max)) {
    if (HWND h = FindPaintWindow(filter)) {
      *out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), PointerNow()};
      Remember(*out);
      return true;
    }
  }
  if (InRange(WM_TIMER, min, max)) {
    uint64_t now = NowMs();
    if (Timer* t = DueTimer(filter, now)) {
      *out = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), static_cast<DWORD>(now), PointerNow()};
      if (remove) t->due = now + t->elapse;
      Remember(*out);
      return true;
    }
  }
  return false;
}

bool Available(HWND filter) {
  State& s = S();
  PollDisplay();
  return !s.posted.empty() || s.quit || !s.input.empty() || !s.raw.empty() || FindPaintWindow(filter) ||
         DueTimer(filter, NowMs());
}

// Presents what was drawn, then waits in the display for input or the next timer.
void Block(HWND filter, UINT min, UINT max) {
  State& s = S();
  PresentAll();
  int hookWaitMs = -1;
  if (g_beforeWait && !g_inBeforeWait) {
    g_inBeforeWait = true;
    hookWaitMs = g_beforeWait();
    g_inBeforeWait = false;
    // The hook posted or drew (the caller retrieves it first), or has more to do.
    if (hookWaitMs == 0 || Available(filter)) return;
    PresentAll();
  }
  display::Display* d = Disp();
  if (!d) {
    s.quit = true;  // nothing can ever arrive
    return;
  }
  int64_t deadline = NextDeadline(filter, min, max);
  if (hookWaitMs > 0) {
    int64_t hookDeadline = static_cast<int64_t>(NowMs()) + hookWaitMs;
    deadline = deadline < 0 ? hookDeadline : std::min(deadline, hookDeadline);
  }
  display::Event ev;
  s.waiting = true;
  bool got = d->WaitEvent(ev, deadline);
  s.waiting = false;
  if (got && ev.type != display::EventType::None) s.raw.push_back(ev);
}

bool ValidFilter(HWND hWnd) { return !hWnd || hWnd == kThreadMessagesOnly || W(hWnd); }

}  // namespace

void SetBeforeWaitHook(int (*hook)()) { g_beforeWait = hook; }

bool MatchesWindowFilter(HWND msgWindow, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return msgWindow == nullptr;
  return msgWindow == filter || (msgWindow && IsChild(filter, msgWindow));
}

void PurgeMessagesOf(HWND hwnd) {
  State& s = S();
  auto gone = [&](const MSG& m) { return m.hwnd == hwnd; };
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), gone), s.posted.end());
  s.input.erase(std::remove_if(s.input.begin(), s.input.end(), gone), s.input.end());
}

void KillTimersOf(HWND hwnd) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

void PostFront(const MSG& m) { S().posted.push_front(m); }

// What is made while the display waits (by its idle handler) ends the wait, as new input does.
void WakeIfWaiting() {
  if (!S().waiting) return;
  if (display::Display* d = Disp()) d->Wake();
}

}  // namespace user

using namespace user;

LRESULT WINAPI SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WNDPROC proc = w->proc;
  if (!proc || g_sendDepth >= kMaxSendDepth) return 0;
  ++g_sendDepth;
  LRESULT r = proc(hWnd, msg, wParam, lParam);
  --g_sendDepth;
  return r;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc || g_sendDepth >= kMaxSendDepth) return 0;
  ++g_sendDepth;
  LRESULT r = proc(hWnd, msg, wParam, lParam);
  --g_sendDepth;
  return r;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (hWnd && !W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (s.posted.size() >= kMaxPosted) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  s.posted.push_back(MSG{hWnd, msg, wParam, lParam, static_cast<DWORD>(NowMs()), PointerNow()});
  WakeIfWaiting();
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  State& s = S();
  s.quit = true;
  s.quitCode = exitCode;
  WakeIfWaiting();
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  if (!msg || !ValidFilter(hWnd)) {
    SetError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    if (Retrieve(msg, hWnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (hWnd && hWnd != kThreadMessagesOnly && !W(hWnd)) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
    Block(hWnd, filterMin, filterMax);
  }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg || !ValidFilter(hWnd)) return FALSE;
  if (Retrieve(msg, hWnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0)) return TRUE;
  PresentAll();
  return FALSE;
}

BOOL WINAPI WaitMessage() {
  if (!Available(nullptr)) Block(nullptr, 0, 0);
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a procedure that a live timer holds is called.
    for (const Timer& t : S().timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(NowMs()));
        return 0;
      }
    }
    return 0;
  }
  if (!W(msg->hwnd)) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD WINAPI GetMessagePos() { return S().lastMessagePos; }
LONG WINAPI GetMessageTime() { return S().lastMessageTime; }
BOOL WINAPI InSendMessage() { return FALSE; }  // one thread: nothing is sent from another

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  if (hWnd && !W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  elapse = std::min(std::max(elapse, static_cast<UINT>(USER_TIMER_MINIMUM)), kMaxElapse);
  uint64_t due = NowMs() + elapse;
  for (Timer& t : s.timers) {
    if (t.hwnd == hWnd && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      WakeIfWaiting();
      return id;
    }
  }
  if (s.timers.size() >= kMaxTimers) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  if (!hWnd) {
    // A thread timer gets an id of its own.
    auto used = [&](UINT_PTR v) {
      return std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == v; });
    };
    do {
      id = s.nextThreadTimerId++;
      if (s.nextThreadTimerId == 0) s.nextThreadTimerId = 0x7F00;
    } while (id == 0 || used(id));
  }
  s.timers.push_back(Timer{hWnd, id, elapse, proc, due});
  WakeIfWaiting();
  return id;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR id) {
  auto& t = S().timers;
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it->hwnd == hWnd && it->id == id) {
      t.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}
