// The headless display: surfaces in memory on a screen of a fixed size, a queue of scripted
// input, a test clock and an idle handler. Reached by tests through headless::.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/Display.h"

namespace headless {

class HeadlessDisplay final : public display::Display {
 public:
  HeadlessDisplay(int screenWidth, int screenHeight);

  int CreateWindow(int x, int y, int w, int h, const std::string& title,
                   const display::WindowOptions& options) override;
  void DestroyWindow(int id) override;
  display::Surface* GetSurface(int id) override;
  void MoveResize(int id, int x, int y, int w, int h) override;
  void Show(int id, bool show) override;
  void Raise(int id) override;
  void Minimize(int id) override;
  void Present(int id, const int* rects, int count) override;
  void SetTitle(int id, const std::string& title) override;
  void SetIcon(int id, const display::Image& icon) override;
  void SetCursor(const display::Image* image, display::SystemCursor system) override;
  void CaptureMouse(bool on) override;
  display::FrameExtents GetFrameExtents(int id) override;
  std::vector<int> Stacking() override;
  void GetScreenSize(int& w, int& h) override;
  void GetWorkArea(int& x, int& y, int& w, int& h) override;
  void GetPointer(int& x, int& y) override;
  void WarpPointer(int x, int y) override;
  bool WaitEvent(display::Event& event, int64_t deadlineMs) override;
  void Wake() override;
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  bool IsHeadless() const override { return true; }

  struct Window {
    int id = 0;
    int x = 0, y = 0;
    std::string title;
    display::WindowOptions options;
    bool shown = false;
    bool minimized = false;
    std::vector<uint32_t> pixels;
    display::Surface surface;
    display::Image icon;
    bool hasIcon = false;
    int presents = 0;          // Present calls
    int64_t presentedArea = 0;  // pixels presented, summed over all calls
  };

  // Scripted input.
  void QueueMouseMove(int x, int y);
  void QueueButton(bool down, int button, int clicks);
  void QueueKey(bool down, int vk, unsigned mods);
  void QueueClose(int id);
  void SetFocusedWindow(int id);
  void RestoreWindow(int id);
  void RaiseByDesktop(int id);
  void QueueMoveOntoOtherProgram(int x, int y);
  void SetFrameExtents(const display::FrameExtents& frame) { frame_ = frame; }
  int Dpi() override { return dpi_; }
  void SetDpi(int dpi) override;
  int FocusedWindow() const { return focused_; }
  void Advance(uint64_t ms) { now_ += ms; }
  void SetIdleHandler(std::function<bool()> handler) { idle_ = std::move(handler); }
  size_t QueuedEvents() const { return queue_.size(); }

  const Window* Find(int id) const;
  // Shown windows bottom to top.
  std::vector<int> ShownWindows() const;
  // The shown, not minimised window topmost at the screen point, 0 for none.
  int WindowAt(int x, int y) const;
  bool CursorIsSystem(display::SystemCursor* system) const;
  const display::Image& CursorImage() const { return cursorImage_; }
  bool Captured() const { return captured_; }
  // The screen composed over the desktop colour, w x h pixels.
  std::vector<uint32_t> ComposeScreen() const;

  static constexpr uint32_t kDesktopColour = 0x003A6EA5;
  // A loop that only waits for its timers for this long of test time, with no input and no
  // idle handler, is told to quit: a test never spins forever on a periodic timer.
  static constexpr uint64_t kMaxIdleJumpMs = 10 * 60 * 1000;

 private:
  Window* FindMutable(int id);
  void Resize(Window& w, int width, int height);
  void Queue(display::Event e);
  // The pointer has left all of the program's windows: a move with window 0, where it is now.
  void QueueLeft();
  int MouseTarget() const;
  void ChangeFocus(int id);
  void RefocusAfterLoss(int lost);

  int screenW_, screenH_;  // the program's screen
  int dpi_ = 96;  // the program's density, as the test or the snapshot tool sets it
  std::map<int, std::unique_ptr<Window>> windows_;
  std::vector<int> zorder_;  // every window, bottom to top
  int nextId_ = 1;
  std::deque<display::Event> queue_;
  int pointerX_ = 0, pointerY_ = 0;
  unsigned mods_ = 0;          // modifier keys held down by scripted input
  uint64_t idleJumpMs_ = 0;    // clock jumps since the last scripted input
  unsigned buttons_ = 0;      // bit (button - 1) while pressed
  int pressWindow_ = 0;       // window of ours that a held button went down on (implicit grab);
                              // 0 while the buttons held went down off our windows
  bool captured_ = false;
  int overWindow_ = 0;        // the window the pointer was last seen over (0: none of ours)
  display::FrameExtents frame_;  // the desktop's frame around decorated windows
  int focused_ = 0;
  bool woken_ = false;
  uint64_t now_ = 0;
  std::function<bool()> idle_;
  bool cursorSystem_ = true;
  display::SystemCursor cursorKind_ = display::SystemCursor::Arrow;
  display::Image cursorImage_;
};

}  // namespace headless
