// The window manager's tests: a headless display, a recording window class and helpers to
// run the loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "display/headless/Headless.h"
#include "gdi/Gdi.h"

namespace usertest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// What a test window does with a message: return true (with *result) to answer it, false to
// leave it to DefWindowProcA.
using Behaviour = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

class UserTest : public ::testing::Test {
 public:
  static UserTest* current;
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l);
  static const char* const kClass;      // CS_DBLCLKS, white background
  static const char* const kPlainClass; // no double clicks, no background brush

  void SetUp() override;
  void TearDown() override;

  HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, const char* cls = nullptr,
           HWND owner = nullptr);
  HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0,
             const char* cls = nullptr);
  // Dispatches what the queue holds without waiting (no clock move).
  void Pump();
  // Runs the loop until it would wait with nothing to do.
  void RunUntilIdle();
  int DisplayIdOf(HWND top);

  // Messages logged since the last Clear(), for the listed messages only (all when empty).
  std::vector<Logged> Log(std::vector<UINT> only = {}) const;
  std::vector<UINT> Msgs(std::vector<UINT> only = {}) const;
  std::vector<UINT> MsgsOf(HWND h, std::vector<UINT> only = {}) const;
  void Clear() { log_.clear(); }
  int Count(HWND h, UINT msg) const;

  std::map<HWND, Behaviour> behaviour;
  Behaviour beforeCreate;  // for messages of a window whose handle the test does not know yet
  std::vector<Logged> log_;
  int startDCs = 0;
};

}  // namespace usertest
