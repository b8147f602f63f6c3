// The headless display and the headless:: door over it.
#include "display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cassert>

#include "display/Density.h"
#include "display/headless/Headless.h"
#include "display/headless/Png.h"

namespace headless {

using display::Event;
using display::EventType;

namespace {

// Modifier keys by virtual-key code (VK_SHIFT, VK_CONTROL, VK_MENU).
unsigned ModifierOfKey(int vk) {
  // Only the three modifier keys change the held-modifier state in QueueKey; any other code gives
  // 0, so pressing a letter leaves mods_ as it was.
  switch (vk) {
    case 0x10: return display::kModShift;
    case 0x11: return display::kModCtrl;
    case 0x12: return display::kModAlt;
    default: return 0;
  }
}

}  // namespace

// Each axis falls back on its own: (0, 600) gives a 1024 x 600 screen, and the pointer starts at
// its centre, (512, 300).
HeadlessDisplay::HeadlessDisplay(int screenWidth, int screenHeight)
    : screenW_(screenWidth > 0 ? screenWidth : 1024), screenH_(screenHeight > 0 ? screenHeight : 768) {
  pointerX_ = screenW_ / 2;
  pointerY_ = screenH_ / 2;
}

HeadlessDisplay::Window* HeadlessDisplay::FindMutable(int id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

const HeadlessDisplay::Window* HeadlessDisplay::Find(int id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

// Negative sizes become 0.
void HeadlessDisplay::Resize(Window& w, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Skipped only when the size is unchanged and a buffer already exists (or none is needed), so a
  // window whose surface already reports a non-zero size but has no pixels yet still gets its
  // buffer.
  if (width == w.surface.width && height == w.surface.height && (width == 0 || !w.pixels.empty())) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // Keep what was drawn where the old and new sizes overlap.
  int keepW = std::min(width, w.surface.width), keepH = std::min(height, w.surface.height);
  // Old rows are read with the old stride and written with the new one (the new width). Example:
  // 100x50 to 80x60 keeps 50 rows of 80 pixels; the last 10 rows are 0.
  for (int row = 0; row < keepH; ++row) {
    std::copy_n(w.pixels.data() + static_cast<size_t>(row) * w.surface.stride, keepW,
                pixels.data() + static_cast<size_t>(row) * width);
  }
  w.pixels.swap(pixels);
  // A 0-sized window gets a null pixel pointer rather than a pointer into an empty vector.
  w.surface.pixels = w.pixels.empty() ? nullptr : w.pixels.data();
  w.surface.width = width;
  w.surface.height = height;
  w.surface.stride = width;
}

// Sizes below 0 or above 16384 are refused with id 0. Ids come from nextId_, which starts at 1 and
// only grows, so 0 stays free to mean "none". The new window is at the top of zorder_ but not
// shown, so hit tests, Stacking and the composed screen skip it until Show.
int HeadlessDisplay::CreateWindow(int x, int y, int w, int h, const std::string& title,
                                  const display::WindowOptions& options) {
  if (w < 0 || h < 0 || w > 16384 || h > 16384) return 0;
  auto win = std::make_unique<Window>();
  win->id = nextId_++;
  win->x = x;
  win->y = y;
  win->title = title;
  win->options = options;
  Resize(*win, w, h);
  int id = win->id;
  windows_[id] = std::move(win);
  zorder_.push_back(id);
  return id;
}

// Focus is remembered before the erase. focused_ is cleared before RefocusAfterLoss so no
// FocusLost is queued for a window that no longer exists, and the FocusGained for the next window
// is queued after the queue was filtered, so it survives.
void HeadlessDisplay::DestroyWindow(int id) {
  if (!FindMutable(id)) return;
  bool hadFocus = focused_ == id;
  windows_.erase(id);
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
  // Events still queued for the window are dropped, as a real display forgets them.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Event& e) { return e.window == id; }),
               queue_.end());
  if (overWindow_ == id) overWindow_ = 0;
  if (pressWindow_ == id) pressWindow_ = 0;
  if (hadFocus) {
    focused_ = 0;
    RefocusAfterLoss(id);
  }
}

display::Surface* HeadlessDisplay::GetSurface(int id) {
  Window* w = FindMutable(id);
  return w ? &w->surface : nullptr;
}

// Bad sizes or unknown ids change nothing, position included.
void HeadlessDisplay::MoveResize(int id, int x, int y, int w, int h) {
  Window* win = FindMutable(id);
  if (!win || w < 0 || h < 0 || w > 16384 || h > 16384) return;
  win->x = x;
  win->y = y;
  Resize(*win, w, h);
}

// Hiding leaves zorder_ as it is; only showing restacks.
void HeadlessDisplay::Show(int id, bool show) {
  Window* w = FindMutable(id);
  if (!w || w->shown == show) return;
  w->shown = show;
  if (show) {
    // Mapping a window puts it on top of the others.
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
    zorder_.push_back(id);
    if (!w->options.popup) ChangeFocus(id);
  } else if (focused_ == id) {
    RefocusAfterLoss(id);
  }
}

// The window goes to the top even when hidden or a popup; only a shown non-popup window is
// restored and focused. For a minimised one, Restored is queued before FocusGained.
void HeadlessDisplay::Raise(int id) {
  Window* w = FindMutable(id);
  if (!w) return;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
  zorder_.push_back(id);
  if (w->shown && !w->options.popup) {
    if (w->minimized) {
      w->minimized = false;
      Event e;
      e.type = EventType::Restored;
      e.window = id;
      Queue(e);
    }
    ChangeFocus(id);
  }
}

// Minimized is queued even for a hidden window. The window keeps its place in zorder_; WindowAt
// and ComposeScreen skip it.
void HeadlessDisplay::Minimize(int id) {
  Window* w = FindMutable(id);
  if (!w || w->minimized) return;
  w->minimized = true;
  Event e;
  e.type = EventType::Minimized;
  e.window = id;
  Queue(e);
  if (focused_ == id) RefocusAfterLoss(id);
}

// Raise then clears the flag, queues Restored and focuses the window if it is shown and not a
// popup.
void HeadlessDisplay::RestoreWindow(int id) {
  Window* w = FindMutable(id);
  if (!w || !w->minimized) return;
  Raise(id);
}

// rects holds count groups of x, y, width, height. Each is clipped to the surface and its area
// summed; no pixels move. Example: on a 100x100 surface, (90, -10, 20, 30) clips to x 90..100, y
// 0..20, adding 200. The call is counted even if every rect clips to nothing.
void HeadlessDisplay::Present(int id, const int* rects, int count) {
  Window* w = FindMutable(id);
  if (!w || count <= 0 || !rects) return;
  ++w->presents;
  for (int i = 0; i < count; ++i) {
    int x0 = std::max(rects[4 * i], 0), y0 = std::max(rects[4 * i + 1], 0);
    int x1 = std::min(rects[4 * i] + std::max(rects[4 * i + 2], 0), w->surface.width);
    int y1 = std::min(rects[4 * i + 1] + std::max(rects[4 * i + 3], 0), w->surface.height);
    if (x1 > x0 && y1 > y0) w->presentedArea += static_cast<int64_t>(x1 - x0) * (y1 - y0);
  }
}

void HeadlessDisplay::SetTitle(int id, const std::string& title) {
  if (Window* w = FindMutable(id)) w->title = title;
}

void HeadlessDisplay::SetIcon(int id, const display::Image& icon) {
  if (Window* w = FindMutable(id)) {
    w->icon = icon;
    w->hasIcon = true;
  }
}

// A null image selects a system cursor and clears the stored image.
void HeadlessDisplay::SetCursor(const display::Image* image, display::SystemCursor system) {
  if (image) {
    cursorSystem_ = false;
    cursorImage_ = *image;
  } else {
    cursorSystem_ = true;
    cursorKind_ = system;
    cursorImage_ = display::Image();
  }
}

// Capture takes no grab: like the desktop's pointer, moves go to the window under the pointer
// unless a button is held. The flag only tells tests what the program asked for.
void HeadlessDisplay::CaptureMouse(bool on) { captured_ = on; }

// Unknown ids, popups and undecorated windows get a default-constructed FrameExtents.
display::FrameExtents HeadlessDisplay::GetFrameExtents(int id) {
  const Window* w = Find(id);
  if (!w || !w->options.decorated || w->options.popup) return display::FrameExtents();
  return frame_;
}

// Top to bottom, the reverse of ShownWindows; popups are left out but minimised shown windows
// stay.
std::vector<int> HeadlessDisplay::Stacking() {
  std::vector<int> out;
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    const Window* w = Find(*it);
    if (w && w->shown && !w->options.popup) out.push_back(*it);
  }
  return out;
}

// The pointer moves in every case; the leave is told only when no press on ours holds the pointer
// and it was over one of ours.
void HeadlessDisplay::QueueMoveOntoOtherProgram(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  if (pressWindow_ || overWindow_ == 0) return;  // a press on ours keeps the moves; already left
  overWindow_ = 0;
  QueueLeft();
}

void HeadlessDisplay::QueueLeft() {
  Event e;
  e.type = EventType::MouseMove;
  e.x = pointerX_;
  e.y = pointerY_;
  e.mods = mods_;
  Queue(e);
}

// Unlike Raise, focus and the minimised flag are untouched, hidden windows restack too, and the
// event names no window.
void HeadlessDisplay::RaiseByDesktop(int id) {
  if (!Find(id)) return;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
  zorder_.push_back(id);
  Event e;
  e.type = EventType::Restacked;
  Queue(e);
}

void HeadlessDisplay::GetScreenSize(int& w, int& h) {
  w = screenW_;
  h = screenH_;
}

// The work area is the whole screen; nothing is reserved for a task bar.
void HeadlessDisplay::GetWorkArea(int& x, int& y, int& w, int& h) {
  x = 0;
  y = 0;
  w = screenW_;
  h = screenH_;
}

void HeadlessDisplay::GetPointer(int& x, int& y) {
  x = pointerX_;
  y = pointerY_;
}

void HeadlessDisplay::WarpPointer(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
}

// Order per pass: queued input, then a pending Wake, then a passed deadline (false, no event),
// then the idle handler, then Quit or a clock jump. inIdle stops the handler running inside
// itself: a wait nested in the handler with nothing queued finds `more` false and returns Quit.
bool HeadlessDisplay::WaitEvent(Event& event, int64_t deadlineMs) {
  static thread_local bool inIdle = false;
  for (;;) {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
      return true;
    }
    if (woken_) {
      woken_ = false;
      event = Event();
      event.timeMs = now_;
      return true;
    }
    // Returning false means the deadline passed; `event` is left untouched.
    if (deadlineMs >= 0 && static_cast<int64_t>(now_) >= deadlineMs) return false;
    // Nothing queued: ask the test what comes next, once per wait step.
    bool more = false;
    if (idle_ && !inIdle) {
      inIdle = true;
      // The handler may replace itself; keep the one running alive.
      std::function<bool()> handler = idle_;
      more = handler();
      inIdle = false;
    }
    // Input or a Wake from the handler is delivered by the next pass.
    if (!queue_.empty() || woken_) continue;
    // Quit when the handler reports false, or when there is neither a handler nor a deadline. With
    // no handler but a deadline, the clock jumps instead.
    if (!more && (idle_ || deadlineMs < 0)) {
      event = Event();
      event.type = EventType::Quit;
      event.timeMs = now_;
      return true;
    }
    // The jump budget is checked only without a handler, and Queue resets it. Example: a 1000 ms
    // timer and no input: 600 jumps reach 600000 ms, kMaxIdleJumpMs, and the 601st wait returns
    // Quit instead of jumping.
    if (deadlineMs >= 0) {
      uint64_t jump = static_cast<uint64_t>(deadlineMs) - now_;
      if (!idle_ && idleJumpMs_ + jump > kMaxIdleJumpMs) {
        event = Event();
        event.type = EventType::Quit;
        event.timeMs = now_;
        return true;
      }
      idleJumpMs_ += jump;
      now_ = static_cast<uint64_t>(deadlineMs);
      return false;
    }
    // The handler said there is more but queued nothing and there is no deadline: it is
    // asked again (it may have moved the clock or be waiting for its own condition).
  }
}

// The None event comes only after queued input has been read.
void HeadlessDisplay::Wake() { woken_ = true; }

uint64_t HeadlessDisplay::NowMs() { return now_; }

// Unlike Queue, this leaves the idle jump budget as it is.
void HeadlessDisplay::SleepMs(uint32_t ms) { now_ += ms; }

// Every queued event, focus and minimise events included, resets the jump budget.
void HeadlessDisplay::Queue(Event e) {
  e.timeMs = now_;
  idleJumpMs_ = 0;
  queue_.push_back(e);
}

// Bottom to top, popups and minimised windows included.
std::vector<int> HeadlessDisplay::ShownWindows() const {
  std::vector<int> out;
  for (int id : zorder_) {
    const Window* w = Find(id);
    if (w && w->shown) out.push_back(id);
  }
  return out;
}

// Topmost first; right and bottom edges are exclusive. A window at (10, 10) sized 100x50 holds
// (109, 59) but not (110, 59); a 0-sized window is never hit.
int HeadlessDisplay::WindowAt(int x, int y) const {
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    const Window* w = Find(*it);
    if (!w || !w->shown || w->minimized) continue;
    if (x >= w->x && y >= w->y && x < w->x + w->surface.width && y < w->y + w->surface.height) return w->id;
  }
  return 0;
}

// A press on one of ours holds the pointer for that window until every button is up.
int HeadlessDisplay::MouseTarget() const {
  if (buttons_ && pressWindow_) return pressWindow_;
  return WindowAt(pointerX_, pointerY_);
}

// FocusLost only for a window that still exists; no FocusGained for 0.
void HeadlessDisplay::ChangeFocus(int id) {
  if (focused_ == id) return;
  int old = focused_;
  focused_ = id;
  if (old && Find(old)) {
    Event lost;
    lost.type = EventType::FocusLost;
    lost.window = old;
    Queue(lost);
  }
  if (id) {
    Event gained;
    gained.type = EventType::FocusGained;
    gained.window = id;
    Queue(gained);
  }
}

// The topmost shown, not minimised, non-popup window other than `lost`; with none, focus becomes
// 0.
void HeadlessDisplay::RefocusAfterLoss(int lost) {
  int next = 0;
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    const Window* w = Find(*it);
    if (w && *it != lost && w->shown && !w->minimized && !w->options.popup) {
      next = *it;
      break;
    }
  }
  ChangeFocus(next);
}

// Example: pointer over window 3, no buttons, moved onto the bare desktop: one move with window 0
// is queued; further moves there queue nothing until it is over one of ours again.
void HeadlessDisplay::QueueMouseMove(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  Event e;
  e.type = EventType::MouseMove;
  e.window = MouseTarget();
  e.x = x;
  e.y = y;
  e.mods = mods_;
  // Leaving all of the program's windows is told once, with the position outside. Buttons
  // held since a press off our windows keep nothing: the pointer is followed as without them.
  bool left = e.window == 0 && overWindow_ != 0;
  // While a press on ours is held, overWindow_ keeps its value.
  overWindow_ = pressWindow_ ? overWindow_ : WindowAt(x, y);
  if (e.window || left) Queue(e);
}

// Only buttons 1 to 3 exist; others are ignored.
void HeadlessDisplay::QueueButton(bool down, int button, int clicks) {
  if (button < 1 || button > 3) return;
  unsigned bit = 1u << (button - 1);
  if (down) {
    if (!buttons_) {
      // May be 0 when the press lands off our windows. Raise and focus come before the press is
      // queued, so FocusLost/FocusGained precede MouseDown. WindowAt skips minimised windows, so
      // no restore is needed here.
      pressWindow_ = WindowAt(pointerX_, pointerY_);
      // Click to focus and raise, as the desktop does; tooltips take no focus.
      const Window* w = Find(pressWindow_);
      if (w && !w->options.popup) {
        zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w->id), zorder_.end());
        zorder_.push_back(w->id);
        ChangeFocus(w->id);
      }
    } else if (!pressWindow_) {
      // The buttons held went down off our windows, where nothing holds the pointer for us: a
      // press on one of ours holds it for that window until every button is up, as a first
      // press does, so that its release comes back wherever it is made. (The desktop gives no
      // focus for a press while another button is held.)
      pressWindow_ = WindowAt(pointerX_, pointerY_);
    }
    buttons_ |= bit;
  } else {
    // Releasing a button that is not held queues nothing and changes no state.
    if (!(buttons_ & bit)) return;
  }
  Event e;
  e.type = down ? EventType::MouseDown : EventType::MouseUp;
  e.window = MouseTarget();
  e.x = pointerX_;
  e.y = pointerY_;
  e.button = button;
  e.clicks = down ? clicks : 1;
  e.mods = mods_;
  // The target was taken before the bits are cleared, so the release still goes to the window that
  // took the press.
  if (!down) {
    buttons_ &= ~bit;
    if (!buttons_) pressWindow_ = 0;
  }
  if (e.window) Queue(e);
  if (!down && !buttons_) {
    // Released away from the program's windows: the pointer is told to have left them.
    int over = WindowAt(pointerX_, pointerY_);
    if (over == 0 && overWindow_ != 0) QueueLeft();
    overWindow_ = over;
  }
}

// The event carries the caller's mods joined with the held ones: for Key(0x10) the down has
// kModShift and the up has not.
void HeadlessDisplay::QueueKey(bool down, int vk, unsigned mods) {
  unsigned own = ModifierOfKey(vk);
  if (down) {
    mods_ |= own;
  } else {
    mods_ &= ~own;
  }
  Event e;
  e.type = down ? EventType::KeyDown : EventType::KeyUp;
  e.window = focused_;
  e.vk = vk;
  e.mods = mods | mods_;
  e.x = pointerX_;
  e.y = pointerY_;
  // Keys go to the focused window; with another application in front they go nowhere.
  if (e.window) Queue(e);
}

// Only the Close event is queued; the window stays until the program destroys it.
void HeadlessDisplay::QueueClose(int id) {
  if (!Find(id)) return;
  Event e;
  e.type = EventType::Close;
  e.window = id;
  Queue(e);
}

// Unknown ids are ignored; 0 is accepted. Neither raise nor visibility is checked.
void HeadlessDisplay::SetFocusedWindow(int id) {
  if (id != 0 && !Find(id)) return;
  ChangeFocus(id);
}

bool HeadlessDisplay::CursorIsSystem(display::SystemCursor* system) const {
  if (cursorSystem_ && system) *system = cursorKind_;
  return cursorSystem_;
}

void HeadlessDisplay::SetDpi(int dpi) { dpi_ = display::density::Clamped(dpi); }

// Windows are copied bottom to top so upper ones overwrite, clipped to the screen. Example: a
// window at x = -20, 100 wide, fills screen columns 0..80 from its column 20. Popups are included.
std::vector<uint32_t> HeadlessDisplay::ComposeScreen() const {
  std::vector<uint32_t> screen(static_cast<size_t>(screenW_) * screenH_, kDesktopColour);
  for (int id : zorder_) {
    const Window* w = Find(id);
    if (!w || !w->shown || w->minimized) continue;
    int x0 = std::max(w->x, 0), y0 = std::max(w->y, 0);
    int x1 = std::min(w->x + w->surface.width, screenW_), y1 = std::min(w->y + w->surface.height, screenH_);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = w->pixels.data() + static_cast<size_t>(y - w->y) * w->surface.stride + (x0 - w->x);
      std::copy(src, src + (x1 - x0), screen.data() + static_cast<size_t>(y) * screenW_ + x0);
    }
  }
  return screen;
}

// ---------------------------------------------------------------------------------------
// headless::
// ---------------------------------------------------------------------------------------
namespace {
// Null when there is no current display or it is not headless, so each door function below then
// does nothing or returns its default.
HeadlessDisplay* Self() { return static_cast<HeadlessDisplay*>(Get()); }
}  // namespace

display::Display* Get() {
  display::Display* d = display::Current();
  return d && d->IsHeadless() ? d : nullptr;
}

void MouseMove(int x, int y) {
  if (auto* d = Self()) d->QueueMouseMove(x, y);
}
void MouseDown(int button) {
  if (auto* d = Self()) d->QueueButton(true, button, 1);
}
void MouseUp(int button) {
  if (auto* d = Self()) d->QueueButton(false, button, 1);
}
// A click on an unfocused window queues the move, FocusLost/FocusGained, down and up, in that
// order.
void Click(int x, int y) {
  if (auto* d = Self()) {
    d->QueueMouseMove(x, y);
    d->QueueButton(true, 1, 1);
    d->QueueButton(false, 1, 1);
  }
}
// The clock does not move between the two clicks.
void DoubleClick(int x, int y) {
  if (auto* d = Self()) {
    d->QueueMouseMove(x, y);
    d->QueueButton(true, 1, 1);
    d->QueueButton(false, 1, 1);
    d->QueueButton(true, 1, 2);
    d->QueueButton(false, 1, 1);
  }
}
void KeyDown(int vk, unsigned mods) {
  if (auto* d = Self()) d->QueueKey(true, vk, mods);
}
void KeyUp(int vk, unsigned mods) {
  if (auto* d = Self()) d->QueueKey(false, vk, mods);
}
void Key(int vk, unsigned mods) {
  if (auto* d = Self()) {
    d->QueueKey(true, vk, mods);
    d->QueueKey(false, vk, mods);
  }
}
void CloseBox(int windowId) {
  if (auto* d = Self()) d->QueueClose(windowId);
}
void SetFocusedWindow(int windowId) {
  if (auto* d = Self()) d->SetFocusedWindow(windowId);
}
int FocusedWindow() {
  auto* d = Self();
  return d ? d->FocusedWindow() : 0;
}
void RestoreWindow(int windowId) {
  if (auto* d = Self()) d->RestoreWindow(windowId);
}

void RaiseByDesktop(int windowId) {
  if (auto* d = Self()) d->RaiseByDesktop(windowId);
}

void MouseMoveOntoOtherProgram(int x, int y) {
  if (auto* d = Self()) d->QueueMoveOntoOtherProgram(x, y);
}

void SetFrameExtents(int left, int top, int right, int bottom) {
  if (auto* d = Self()) d->SetFrameExtents(display::FrameExtents{left, top, right, bottom});
}

uint64_t Now() {
  auto* d = Self();
  return d ? d->NowMs() : 0;
}
void Advance(uint64_t ms) {
  if (auto* d = Self()) d->Advance(ms);
}
void SetIdleHandler(std::function<bool()> handler) {
  if (auto* d = Self()) d->SetIdleHandler(std::move(handler));
}
size_t QueuedEvents() {
  auto* d = Self();
  return d ? d->QueuedEvents() : 0;
}

// Reads the window's own buffer, so a hidden or covered window still reports its pixels; the top
// byte is masked.
uint32_t PixelAt(int windowId, int x, int y) {
  auto* d = Self();
  const HeadlessDisplay::Window* w = d ? d->Find(windowId) : nullptr;
  if (!w || x < 0 || y < 0 || x >= w->surface.width || y >= w->surface.height) return 0;
  return w->pixels[static_cast<size_t>(y) * w->surface.stride + x] & 0x00FFFFFFu;
}

// The screen is composed at the moment of saving. A window of 0 size returns false because
// WritePng refuses it.
bool SavePng(int windowId, const std::string& path) {
  auto* d = Self();
  if (!d) return false;
  if (windowId == 0) {
    int w = 0, h = 0;
    d->GetScreenSize(w, h);
    std::vector<uint32_t> screen = d->ComposeScreen();
    return WritePng(path, screen.data(), w, h, w);
  }
  const HeadlessDisplay::Window* w = d->Find(windowId);
  if (!w) return false;
  return WritePng(path, w->pixels.data(), w->surface.width, w->surface.height, w->surface.stride);
}

std::vector<int> Windows() {
  auto* d = Self();
  return d ? d->ShownWindows() : std::vector<int>();
}

std::string Title(int windowId) {
  auto* d = Self();
  const HeadlessDisplay::Window* w = d ? d->Find(windowId) : nullptr;
  return w ? w->title : std::string();
}

// An unknown id gives all zeros.
void Geometry(int windowId, int& x, int& y, int& w, int& h) {
  auto* d = Self();
  const HeadlessDisplay::Window* win = d ? d->Find(windowId) : nullptr;
  x = win ? win->x : 0;
  y = win ? win->y : 0;
  w = win ? win->surface.width : 0;
  h = win ? win->surface.height : 0;
}

// With no headless display this reports a system cursor.
bool CursorIsSystem(display::SystemCursor* system) {
  auto* d = Self();
  return d ? d->CursorIsSystem(system) : true;
}

bool CursorImage(display::Image* image) {
  auto* d = Self();
  if (!d || d->CursorIsSystem(nullptr)) return false;
  if (image) *image = d->CursorImage();
  return true;
}

bool WindowIcon(int windowId, display::Image* icon) {
  auto* d = Self();
  const HeadlessDisplay::Window* w = d ? d->Find(windowId) : nullptr;
  if (!w || !w->hasIcon) return false;
  if (icon) *icon = w->icon;
  return true;
}

bool IsMinimized(int windowId) {
  auto* d = Self();
  const HeadlessDisplay::Window* w = d ? d->Find(windowId) : nullptr;
  return w && w->minimized;
}

bool MouseCaptured() {
  auto* d = Self();
  return d && d->Captured();
}

void SetDpi(int dpi) {
  if (auto* d = Self()) d->SetDpi(dpi);
}

uint32_t ScreenPixelAt(int x, int y) {
  auto* d = Self();
  if (!d) return 0;
  int w = 0, h = 0;
  d->GetScreenSize(w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  // Each call composes the whole screen anew.
  return d->ComposeScreen()[static_cast<size_t>(y) * w + x] & 0x00FFFFFFu;
}

int PresentCount(int windowId) {
  auto* d = Self();
  const HeadlessDisplay::Window* w = d ? d->Find(windowId) : nullptr;
  return w ? w->presents : 0;
}

}  // namespace headless

namespace display {
// Sizes of 0 or less take the defaults set by the constructor.
std::unique_ptr<Display> CreateHeadless(int screenWidth, int screenHeight) {
  return std::make_unique<headless::HeadlessDisplay>(screenWidth, screenHeight);
}
}  // namespace display
