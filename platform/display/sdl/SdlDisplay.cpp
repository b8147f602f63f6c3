// The SDL display: one SDL window per display window, presented through the window surface
// (the CPU's pixels: no OpenGL). On X11 it also speaks the desktop's conventions that SDL
// leaves out (X11Desktop.h).
#include "display/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib's macros that clash with the display's names.
#undef None

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/Backends.h"
#include "display/Density.h"
#include "display/sdl/SdlKeys.h"
#include "display/sdl/X11Desktop.h"

namespace display {
namespace {

std::string& SdlError() {
  static std::string error;
  return error;
}

SDL_Surface* SurfaceOfImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                image.argb.data() + static_cast<size_t>(y) * image.width, static_cast<size_t>(image.width) * 4);
  }
  return s;
}

class SdlDisplay final : public Display {
 public:
  SdlDisplay() {
    wakeEvent_ = SDL_RegisterEvents(1);
    // Read once, before the first window: every size the program lays out follows it. SDL's
    // Wayland driver has no resource database: there the settings in the environment speak.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool x11 = driver && SDL_strcmp(driver, "x11") == 0;
    std::string complaint;
    dpi_ = density::DpiFromEnvironment(x11 ? std::function<std::string()>(x11::ServerResources) : nullptr,
                                       &complaint);
    if (!complaint.empty()) std::fprintf(stderr, "welcome: %s\n", complaint.c_str());
  }

  ~SdlDisplay() override {
    SDL_SetEventFilter(nullptr, nullptr);
    for (auto& entry : windows_)
      if (entry.second->sdl) SDL_DestroyWindow(entry.second->sdl);
    windows_.clear();
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& c : customCursors_) SDL_FreeCursor(c.cursor);
    for (SDL_Cursor* c : systemCursors_) {
      if (c) SDL_FreeCursor(c);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Popups (tooltips) get their desktop window when first shown: a program makes several and
  // shows few, and each desktop window costs round trips to the server before the first frame.
  int CreateWindow(int x, int y, int w, int h, const std::string& title, const WindowOptions& options) override {
    if (w < 0 || h < 0 || w > 16384 || h > 16384) return 0;
    auto win = std::make_unique<Win>();
    win->x = x;
    win->y = y;
    win->title = title;
    win->options = options;
    Resize(*win, w, h);
    if (!options.popup && !Realize(*win)) return 0;
    int id = nextId_++;
    if (win->sdl) bySdl_[SDL_GetWindowID(win->sdl)] = id;
    windows_[id] = std::move(win);
    return id;
  }

  void DestroyWindow(int id) override {
    Win* w = Find(id);
    if (!w) return;
    if (w->sdl) {
      bySdl_.erase(SDL_GetWindowID(w->sdl));
      SDL_DestroyWindow(w->sdl);
    }
    windows_.erase(id);
  }

  Surface* GetSurface(int id) override {
    Win* w = Find(id);
    if (!w) return nullptr;
    EnsurePixels(*w);
    return &w->surface;
  }

  void MoveResize(int id, int x, int y, int w, int h) override {
    Win* win = Find(id);
    if (!win || w < 0 || h < 0 || w > 16384 || h > 16384) return;
    if (!win->sdl) {
      win->x = x;
      win->y = y;
      Resize(*win, w, h);
      return;
    }
    if (x != win->x || y != win->y) {
      // With static gravity the client area goes where asked; SDL would take the frame off
      // the position once more. Popups have no frame, and SDL must know where they are: it
      // puts a popup back where it last knew it when it is shown (a tooltip came up where it
      // was created instead of at the pointer).
      win->x = x;
      win->y = y;
      if (desktop_ && win->xwin && !win->options.popup)
        desktop_->MoveClient(win->xwin, win->x, win->y);
      else
        SDL_SetWindowPosition(win->sdl, win->x, win->y);
    }
    if (w != win->surface.width || h != win->surface.height) {
      SDL_SetWindowSize(win->sdl, std::max(w, 1), std::max(h, 1));
      Resize(*win, w, h);
    }
  }

  void Show(int id, bool show) override {
    Win* w = Find(id);
    if (!w) return;
    if (show) {
      if (!w->sdl && !Realize(*w)) return;
      bySdl_[SDL_GetWindowID(w->sdl)] = id;
      SDL_ShowWindow(w->sdl);
    } else if (w->sdl) {
      SDL_HideWindow(w->sdl);
    }
  }

  void Raise(int id) override {
    if (Win* w = Find(id); w && w->sdl) {
      Uint32 flags = SDL_GetWindowFlags(w->sdl);
      if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w->sdl);
      SDL_RaiseWindow(w->sdl);
      // The window brought to the front takes the keyboard, as activation does. Asking the
      // desktop for it is not enough where no window manager runs to grant the request;
      // popups such as tooltips never take it.
      bool managed = desktop_ && desktop_->Managed();
      if (!managed && !w->options.popup && (flags & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(w->sdl);
    }
  }

  void Minimize(int id) override {
    if (Win* w = Find(id); w && w->sdl) SDL_MinimizeWindow(w->sdl);
  }

  void Present(int id, const int* rects, int count) override {
    Win* w = Find(id);
    if (!w || !w->sdl || !rects || count <= 0) return;
    SDL_Surface* target = SDL_GetWindowSurface(w->sdl);
    if (!target) return;
    int maxW = std::min(target->w, w->surface.width), maxH = std::min(target->h, w->surface.height);
    std::vector<SDL_Rect> done;
    done.reserve(static_cast<size_t>(count));
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int i = 0; i < count; ++i) {
      int x0 = std::max(rects[4 * i], 0), y0 = std::max(rects[4 * i + 1], 0);
      int x1 = std::min(rects[4 * i] + std::max(rects[4 * i + 2], 0), maxW);
      int y1 = std::min(rects[4 * i + 1] + std::max(rects[4 * i + 3], 0), maxH);
      if (x1 <= x0 || y1 <= y0) continue;
      CopyRect(*w, target, x0, y0, x1 - x0, y1 - y0);
      done.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!done.empty()) SDL_UpdateWindowSurfaceRects(w->sdl, done.data(), static_cast<int>(done.size()));
  }

  void SetTitle(int id, const std::string& title) override {
    if (Win* w = Find(id)) {
      w->title = title;
      if (w->sdl) SDL_SetWindowTitle(w->sdl, title.c_str());
    }
  }

  void SetIcon(int id, const Image& icon) override {
    Win* w = Find(id);
    if (!w) return;
    w->icon = icon;
    w->hasIcon = true;
    if (w->sdl) ApplyIcon(*w);
  }

  void SetCursor(const Image* image, SystemCursor system) override {
    SDL_Cursor* cursor = image ? CustomCursor(*image) : SystemCursorOf(system);
    if (cursor && cursor != SDL_GetCursor()) SDL_SetCursor(cursor);
  }

  // No grab while no button is held: other programs keep their pointer, and the leave event
  // tells the program that the pointer went. A held button grabs (SDL does so on every press
  // in our windows), so that the release comes back.
  void CaptureMouse(bool on) override {
    if (on && SDL_GetMouseState(nullptr, nullptr) != 0) {
      grabbed_ = SDL_CaptureMouse(SDL_TRUE) == 0;
    } else if (!on && grabbed_) {
      SDL_CaptureMouse(SDL_FALSE);
      grabbed_ = false;
    }
  }

  FrameExtents GetFrameExtents(int id) override {
    Win* w = Find(id);
    return w ? w->frame : FrameExtents();
  }

  // As the desktop last told it (read once per change, when the change comes in).
  std::vector<int> Stacking() override {
    std::vector<int> out;
    for (int id : stacking_)
      if (windows_.count(id)) out.push_back(id);
    return out;
  }

  // The desktop's stacking of our windows, top first, read from the server.
  std::vector<int> ReadStacking() {
    std::vector<int> out;
    if (!desktop_) return out;
    std::vector<x11::XWindow> ours;
    for (auto& entry : windows_)
      if (entry.second->xwin) ours.push_back(entry.second->xwin);
    for (x11::XWindow x : desktop_->Stacking(ours))
      for (auto& entry : windows_)
        if (entry.second->xwin == x) out.push_back(entry.first);
    return out;
  }

  void GetScreenSize(int& w, int& h) override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      w = mode.w;
      h = mode.h;
    } else {
      w = 1024;
      h = 768;
    }
  }

  void GetWorkArea(int& x, int& y, int& w, int& h) override {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) {
      x = r.x;
      y = r.y;
      w = r.w;
      h = r.h;
    } else {
      x = y = 0;
      GetScreenSize(w, h);
    }
  }

  // Over one of our windows the position comes from that window's own motion events, which
  // every move of the pointer makes, warps included; the global state may lag behind them
  // (it follows the input devices' raw motion only).
  void GetPointer(int& x, int& y) override {
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
      if (Win* w = Find(IdOf(SDL_GetWindowID(focus)))) {
        int localX = 0, localY = 0;
        SDL_GetMouseState(&localX, &localY);
        x = w->x + localX;
        y = w->y + localY;
        return;
      }
    }
    GlobalPointer(x, y);
  }

  int Dpi() override { return dpi_; }
  void SetDpi(int dpi) override { dpi_ = density::Clamped(dpi); }

  void WarpPointer(int x, int y) override { SDL_WarpMouseGlobal(x, y); }

  bool WaitEvent(Event& event, int64_t deadlineMs) override {
    for (;;) {
      SDL_Event e;
      if (deadlineMs < 0) {
        if (!SDL_WaitEvent(&e)) {
          // The event system broke down: end the loop rather than spin.
          event = Event();
          event.type = EventType::Quit;
          event.timeMs = NowMs();
          return true;
        }
      } else {
        int64_t now = static_cast<int64_t>(NowMs());
        if (now >= deadlineMs) {
          if (!SDL_PollEvent(&e)) return false;
        } else {
          int64_t wait = std::min<int64_t>(deadlineMs - now, INT_MAX);
          if (!SDL_WaitEventTimeout(&e, static_cast<int>(wait))) continue;  // the deadline is checked above
        }
      }
      if (Translate(e, event)) return true;
    }
  }

  void Wake() override {
    SDL_Event e;
    SDL_zero(e);
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  uint64_t NowMs() override { return SDL_GetTicks64(); }

  void SleepMs(uint32_t ms) override { SDL_Delay(ms); }

  bool IsHeadless() const override { return false; }

 private:
  struct Win {
    SDL_Window* sdl = nullptr;  // null until a popup is first shown
    std::string title;
    WindowOptions options;
    Image icon;
    bool hasIcon = false;
    x11::XWindow xwin = 0;  // on X11
    int x = 0, y = 0;  // the client area's screen position, as last known
    FrameExtents frame;  // in screen pixels
    std::vector<uint32_t> pixels;
    Surface surface;
  };
  struct CachedCursor {
    Image image;
    SDL_Cursor* cursor = nullptr;
  };
  static constexpr size_t kCursorCache = 16;

  static int SDLCALL KeepDesktopChanges(void* desktop, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = e->syswm.msg;
    return msg && msg->subsystem == SDL_SYSWM_X11 &&
           static_cast<const x11::Desktop*>(desktop)->Classify(msg->msg.x11.event) != x11::Desktop::Change::Nothing;
  }

  // Makes the desktop window of a display window, as it stands now.
  bool Realize(Win& win) {
    EnsurePixels(win);
    const WindowOptions& options = win.options;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!options.decorated || options.popup) flags |= SDL_WINDOW_BORDERLESS;
    if (options.popup) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP;
    if (!options.taskbar || options.popup) flags |= SDL_WINDOW_SKIP_TASKBAR;
    win.sdl = SDL_CreateWindow(win.title.c_str(), win.x, win.y, std::max(win.surface.width, 1),
                               std::max(win.surface.height, 1), flags);
    if (!win.sdl) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(win.sdl, &info) && info.subsystem == SDL_SYSWM_X11) {
      // The desktop's conventions are read from the X server's own events, from the first
      // window on (nothing of the desktop concerns the program before it has a window).
      if (!desktop_) {
        desktop_ = std::make_unique<x11::Desktop>(info.info.x11.display);
        // SDL hands on every X event once raw events are on (the pointer's raw motion over
        // any program among them); only those the desktop's conventions care for are queued,
        // so that they alone wake the program's wait.
        SDL_SetEventFilter(&KeepDesktopChanges, desktop_.get());
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
      }
      win.xwin = info.info.x11.window;
      desktop_->PrepareWindow(win.xwin, options);
      if (options.decorated && !options.popup) win.frame = desktop_->RequestFrameExtents(win.xwin);
    }
    if (win.hasIcon) ApplyIcon(win);
    return true;
  }

  static void EnsurePixels(Win& w) {
    if (!w.pixels.empty()) return;
    w.pixels.assign(static_cast<size_t>(w.surface.width) * static_cast<size_t>(w.surface.height), 0);
    w.surface.pixels = w.pixels.empty() ? nullptr : w.pixels.data();
  }

  static void ApplyIcon(Win& w) {
    if (SDL_Surface* s = SurfaceOfImage(w.icon)) {
      SDL_SetWindowIcon(w.sdl, s);
      SDL_FreeSurface(s);
    }
  }

  Win* Find(int id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
  }

  int IdOf(Uint32 sdlId) const {
    auto it = bySdl_.find(sdlId);
    return it == bySdl_.end() ? 0 : it->second;
  }

  // A window not yet on the desktop that holds no pixels gets them when first asked for: the
  // tooltips a program makes and never shows cost no memory.
  static void Resize(Win& w, int width, int height) {
    if (!w.sdl && w.pixels.empty()) {
      w.surface = Surface{nullptr, width, height, width};
      return;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    int keepW = std::min(width, w.surface.width), keepH = std::min(height, w.surface.height);
    for (int row = 0; row < keepH; ++row) {
      std::copy_n(w.pixels.data() + static_cast<size_t>(row) * w.surface.stride, keepW,
                  pixels.data() + static_cast<size_t>(row) * width);
    }
    w.pixels.swap(pixels);
    w.surface.pixels = w.pixels.empty() ? nullptr : w.pixels.data();
    w.surface.width = width;
    w.surface.height = height;
    w.surface.stride = width;
  }

  static void CopyRect(const Win& w, SDL_Surface* target, int x, int y, int cw, int ch) {
    const uint32_t* src = w.pixels.data() + static_cast<size_t>(y) * w.surface.stride + x;
    Uint8* dst = static_cast<Uint8*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
                 static_cast<size_t>(x) * target->format->BytesPerPixel;
    Uint32 format = target->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
      for (int row = 0; row < ch; ++row) {
        std::memcpy(dst + static_cast<size_t>(row) * target->pitch, src + static_cast<size_t>(row) * w.surface.stride,
                    static_cast<size_t>(cw) * 4);
      }
    } else {
      SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_RGB888, src, w.surface.stride * 4, format, dst, target->pitch);
    }
  }

  void GlobalPointer(int& x, int& y) {
    SDL_GetGlobalMouseState(&x, &y);
  }

  void PresentAll(Win& w) {
    int rect[4] = {0, 0, w.surface.width, w.surface.height};
    for (auto& entry : windows_) {
      if (entry.second.get() == &w) Present(entry.first, rect, 1);
    }
  }

  SDL_Cursor* SystemCursorOf(SystemCursor kind) {
    int index = static_cast<int>(kind);
    if (index < 0 || index >= 4) index = 0;
    if (!systemCursors_[index]) {
      static const SDL_SystemCursor kinds[4] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                                SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_IBEAM};
      systemCursors_[index] = SDL_CreateSystemCursor(kinds[index]);
    }
    return systemCursors_[index];
  }

  static bool SameImage(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY && a.argb == b.argb;
  }

  // Cursors are set on every mouse move; they are made once per picture and kept.
  SDL_Cursor* CustomCursor(const Image& image) {
    for (auto& c : customCursors_) {
      if (SameImage(c.image, image)) return c.cursor;
    }
    SDL_Surface* s = SurfaceOfImage(image);
    if (!s) return nullptr;
    int hx = std::clamp(image.hotX, 0, image.width - 1), hy = std::clamp(image.hotY, 0, image.height - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(s, hx, hy);
    SDL_FreeSurface(s);
    if (!cursor) return nullptr;
    if (customCursors_.size() >= kCursorCache) {
      // Drop the oldest one that is not showing.
      for (auto it = customCursors_.begin(); it != customCursors_.end(); ++it) {
        if (it->cursor != SDL_GetCursor()) {
          SDL_FreeCursor(it->cursor);
          customCursors_.erase(it);
          break;
        }
      }
    }
    customCursors_.push_back(CachedCursor{image, cursor});
    return cursor;
  }

  void ToScreen(int id, int localX, int localY, Event& out) {
    Win* w = Find(id);
    if (w) {
      out.x = w->x + localX;
      out.y = w->y + localY;
    } else {
      GetPointer(out.x, out.y);
    }
  }

  static int Button(Uint8 sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT: return 1;
      case SDL_BUTTON_RIGHT: return 2;
      case SDL_BUTTON_MIDDLE: return 3;
      default: return 0;
    }
  }

  bool TranslateWindowEvent(const SDL_WindowEvent& we, Event& out) {
    out.window = IdOf(we.windowID);
    if (!out.window) return false;
    switch (we.event) {
      case SDL_WINDOWEVENT_CLOSE: out.type = EventType::Close; return true;
      case SDL_WINDOWEVENT_EXPOSED:
        PresentAll(*Find(out.window));
        out.type = EventType::Exposed;
        return true;
      case SDL_WINDOWEVENT_LEAVE: {
        // Gone from all of our windows (a move onto another of ours brings its own motion):
        // told as a move to where the pointer is now, outside.
        if (SDL_GetMouseState(nullptr, nullptr) != 0) return false;
        out.type = EventType::MouseMove;
        out.window = 0;
        GlobalPointer(out.x, out.y);
        out.mods = sdl::Modifiers(SDL_GetModState());
        return true;
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
      case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
      case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
      case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
      case SDL_WINDOWEVENT_MOVED: {
        Win* w = Find(out.window);
        if (w->x == we.data1 && w->y == we.data2) return false;
        w->x = we.data1;
        w->y = we.data2;
        out.type = EventType::Moved;
        out.x = w->x;
        out.y = w->y;
        return true;
      }
      default: return false;
    }
  }

  bool TranslateDesktopEvent(const SDL_SysWMmsg& msg, Event& out) {
    if (!desktop_ || msg.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& xe = msg.msg.x11.event;
    switch (desktop_->Classify(xe)) {
      case x11::Desktop::Change::Stacking: {
        std::vector<int> now = ReadStacking();
        if (now == stacking_) return false;
        stacking_ = now;
        out.type = EventType::Restacked;
        return true;
      }
      case x11::Desktop::Change::Frame:
        for (auto& entry : windows_) {
          Win& w = *entry.second;
          if (w.xwin != xe.xproperty.window) continue;
          FrameExtents f = desktop_->ReadFrameExtents(w.xwin);
          if (f.left == w.frame.left && f.top == w.frame.top && f.right == w.frame.right && f.bottom == w.frame.bottom)
            return false;
          w.frame = f;
          out.type = EventType::FrameChanged;
          out.window = entry.first;
          return true;
        }
        return false;
      case x11::Desktop::Change::Nothing: return false;
    }
    return false;
  }

  bool Translate(const SDL_Event& e, Event& out) {
    out = Event();
    out.timeMs = NowMs();
    if (e.type == wakeEvent_) return true;  // type None
    switch (e.type) {
      case SDL_QUIT: out.type = EventType::Quit; return true;
      case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
      case SDL_SYSWMEVENT: return TranslateDesktopEvent(*e.syswm.msg, out);
      case SDL_MOUSEMOTION:
        out.type = EventType::MouseMove;
        out.window = IdOf(e.motion.windowID);
        ToScreen(out.window, e.motion.x, e.motion.y, out);
        out.mods = sdl::Modifiers(SDL_GetModState());
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        out.button = Button(e.button.button);
        if (!out.button) return false;
        out.window = IdOf(e.button.windowID);
        ToScreen(out.window, e.button.x, e.button.y, out);
        // The second press of a pair is a double click; the third starts a new pair.
        out.clicks = (e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks >= 2 && e.button.clicks % 2 == 0) ? 2 : 1;
        out.mods = sdl::Modifiers(SDL_GetModState());
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.vk = sdl::VirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
        if (!out.vk) return false;
        out.window = IdOf(e.key.windowID);
        out.mods = sdl::Modifiers(e.key.keysym.mod);
        GetPointer(out.x, out.y);
        return true;
      default: return false;
    }
  }

  std::unique_ptr<x11::Desktop> desktop_;  // null off X11
  std::vector<int> stacking_;              // as last told
  bool grabbed_ = false;                   // SDL_CaptureMouse is on at our request
  std::map<int, std::unique_ptr<Win>> windows_;
  std::map<Uint32, int> bySdl_;
  int nextId_ = 1;
  Uint32 wakeEvent_ = 0;
  SDL_Cursor* systemCursors_[4] = {nullptr, nullptr, nullptr, nullptr};
  std::deque<CachedCursor> customCursors_;
  int dpi_ = density::kBaseDpi;  // the program's density
};

}  // namespace

std::string LastSdlError() { return SdlError(); }

namespace {

// The end of the session (SIGTERM, SIGHUP) or an interrupt from a terminal (SIGINT) ends the
// program as a Quit event does. SDL's own handlers only mark the quit for its next pump, and
// an idle menu waits for the X server without a deadline: the signal would not be seen until
// the next input. Here the signals are taken by a thread of their own (they are blocked
// everywhere else) and posted as SDL_QUIT, which SDL's wakeup brings to the waiting loop at
// once. Programs the menu starts get the default handling and an empty mask (Spawn sets them).
void QuitOnTerminationSignals() {
  static bool started = false;
  if (started) return;
  started = true;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      SDL_Event quit;
      SDL_zero(quit);
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }).detach();
}

}  // namespace

std::unique_ptr<Display> CreateSdl() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");  // Sleep blocks the loop on purpose
  // The window surface stays the CPU's: no OpenGL context (SDL would rebuild the window for
  // one after it is first shown, load the driver and leave its shader cache behind).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program takes no text: keys come as key events, and no input method is opened (the
  // local one reads the locale's whole compose table, most of SDL's start on X11; an input
  // method server could hold key events back for a composition nobody asked for). Our SDL
  // build reads this hint (tools/sdl); another SDL ignores it.
  SDL_SetHint("SDL_VIDEO_X11_INPUT_METHOD", "0");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Without a runtime directory no Wayland compositor can be reached; asking for one would
  // only print the client library's complaint.
  if (!asked && !SDL_getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  x11::IgnoreLostWakeups();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SdlError() = SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers that draw nowhere; they are no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!asked && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    SdlError() = "no display can be reached (SDL chose its \"" + std::string(driver) + "\" driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    SdlError() = "no video display";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SdlError().clear();
  SDL_StopTextInput();
  QuitOnTerminationSignals();
  return std::make_unique<SdlDisplay>();
}

}  // namespace display
