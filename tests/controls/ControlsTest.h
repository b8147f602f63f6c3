// Shared helpers of the controls' tests: a test dialog from the test resource script that
// binds the controls a test gives it, records what its children tell it, and a message pump
// that runs the framework's pre-translation like the modal loop does.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Framework.h"
#include "Testing.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace controls_test {

constexpr UINT kButtonDialog = 300;
constexpr UINT kLabelDialog = 400;

// One message the test dialog heard from a child.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CTestDialog : public CDialog {
 public:
  explicit CTestDialog(UINT templateId) : CDialog(templateId, NULL), m_templateId(templateId) {}

  // Controls bound by the next data exchange (DDX_Control), in the order given.
  void Bind(int id, CWnd& control) { m_bindings.push_back(std::make_pair(id, &control)); }
  BOOL Open() { return Create(m_templateId, NULL); }
  // Binds what was registered since the dialog opened (bound members are left alone).
  void BindNow() { UpdateData(FALSE); }

  std::vector<Heard> heard;
  // The window messages the dialog records (commands are always recorded).
  std::vector<UINT> listenTo;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Each registered control is bound once.
    std::vector<std::pair<int, CWnd*>> bindings;
    bindings.swap(m_bindings);
    for (auto& binding : bindings) {
      DDX_Control(pDX, binding.first, *binding.second);
    }
  }
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    bool record = message == WM_COMMAND;
    for (UINT m : listenTo) record = record || m == message;
    if (record) heard.push_back(Heard{message, wParam, lParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  UINT m_templateId;
  std::vector<std::pair<int, CWnd*>> m_bindings;
};

// Runs every message that is due now (posted, input, paint, timers due at the test clock's
// present), with the framework's pre-translation first.
void Pump();
// Advances the test clock by `ms` and runs what became due.
void AdvanceAndPump(uint64_t ms);

// Screen coordinates of a point given in a window's client coordinates.
POINT ScreenPoint(HWND wnd, int x, int y);
// Moves the pointer to a window's client point and runs the messages it causes.
void MoveTo(HWND wnd, int x, int y);

// The display pixel under a window's client point, as COLORREF (0x00BBGGRR).
COLORREF PixelOf(HWND wnd, int x, int y);
// The pixel colour on the display of a COLORREF (the display's 0x00RRGGBB made COLORREF).
inline COLORREF Rgb(BYTE r, BYTE g, BYTE b) { return RGB(r, g, b); }

// Every test starts on a fresh headless display and window manager.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace controls_test
