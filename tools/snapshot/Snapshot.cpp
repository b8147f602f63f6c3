// welcome-snapshot OUTDIR: runs the menu program on the headless display, walks it through
// what a user sees (at rest, each visible button hovered and pressed, the link hovered, the
// failure box of a launch that the shell refuses), writes a PNG of each, and exits. Between
// two steps the test clock runs on for a while, so that the timers of what the last step
// changed (the link polls the pointer every 40 ms) have fired and each picture shows what
// stays on the screen.
// welcome-snapshot --first-frame: ends at the first complete frame (for the start-up benchmark).
// welcome-snapshot --layout: prints the client size and the visible controls' rectangles in
// client pixels ("id left top width height"), for the end-to-end tests that drive the real
// program under X.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Framework.h"
#include "MenuApp.h"
#include "MenuDialog.h"
#include "Testing.h"
#include "display/headless/Headless.h"
#include "resource.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// How long the menu runs on its own after each step: several ticks of the link's pointer
// poll, and less than the initial delay of a tooltip.
constexpr uint64_t kSettleMs = 200;

std::string g_outDir;
int g_failures = 0;

int WindowIdByTitle(const std::string& title) {
  int found = 0;
  for (int id : headless::Windows())
    if (headless::Title(id) == title) found = id;
  return found;
}

void Save(const std::string& name, bool wholeScreen) {
  std::string path = g_outDir + "/" + name + ".png";
  int id = wholeScreen ? 0 : WindowIdByTitle(kMenuTitle);
  if (!headless::SavePng(id, path)) {
    std::fprintf(stderr, "welcome-snapshot: cannot write %s\n", path.c_str());
    ++g_failures;
    return;
  }
  std::printf("%s\n", path.c_str());
}

CMenuDialog* Menu() { return static_cast<CMenuDialog*>(AfxGetApp()->m_pMainWnd); }

POINT CentreOf(CWnd& control) {
  CRect rect;
  control.GetWindowRect(&rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The walk, one step each time the menu's loop falls idle.
std::vector<std::function<void()>> Steps() {
  std::vector<std::function<void()>> steps;
  steps.push_back([] { Save("menu", false); });
  struct Shot {
    const char* name;
    CIconButton CMenuDialog::*button;
  };
  static const Shot shots[] = {{"product", &CMenuDialog::m_buttonProduct},
                               {"quicktime", &CMenuDialog::m_buttonQuickTime},
                               {"tutorial", &CMenuDialog::m_buttonTutorial},
                               {"movies", &CMenuDialog::m_buttonMovies}};
  for (const Shot& shot : shots) {
    steps.push_back([&shot] {
      POINT p = CentreOf(Menu()->*shot.button);
      headless::MouseMove(p.x, p.y);
    });
    steps.push_back([&shot] {
      Save(std::string("hover-") + shot.name, false);
      headless::MouseDown();
    });
    steps.push_back([&shot] {
      Save(std::string("pressed-") + shot.name, false);
      POINT p = CentreOf(*Menu());
      headless::MouseMove(p.x, p.y);  // drag out onto the picture before releasing: no launch
      headless::MouseUp();
    });
  }
  steps.push_back([] {
    POINT p = CentreOf(Menu()->m_link);
    headless::MouseMove(p.x, p.y);
  });
  steps.push_back([] { Save("hover-link", false); });
  // A click that the shell refuses: the failure box over the menu.
  steps.push_back([] {
    platform_test::SetShellExecuteHook(
        [](HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) { return reinterpret_cast<HINSTANCE>(SE_ERR_PNF); });
    POINT p = CentreOf(Menu()->m_buttonProduct);
    headless::Click(p.x, p.y);
  });
  steps.push_back([] {
    Save("failure-box", true);
    headless::Key(VK_RETURN);
  });
  steps.push_back([] { headless::Key(VK_ESCAPE); });
  return steps;
}

int PrintLayout() {
  headless::SetIdleHandler([]() {
    CMenuDialog* menu = Menu();
    if (!menu) return false;
    CRect client;
    menu->GetClientRect(&client);
    std::printf("client %d %d\n", client.Width(), client.Height());
    for (HWND child = ::GetWindow(menu->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(child)) continue;
      CRect rect;
      ::GetWindowRect(child, &rect);
      menu->ScreenToClient(&rect);
      std::printf("%d %ld %ld %d %d\n", ::GetDlgCtrlID(child), (long)rect.left, (long)rect.top, rect.Width(),
                  rect.Height());
    }
    ::PostMessageA(menu->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  });
  return AfxWinMain(NULL, NULL, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}

// Ends the program as soon as its first frame is complete (the loop fell idle once).
int FirstFrame() {
  headless::SetIdleHandler([]() {
    CMenuDialog* menu = Menu();
    if (!menu) return false;
    ::PostMessageA(menu->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  });
  return AfxWinMain(NULL, NULL, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}

}  // namespace

int main(int argc, char** argv) {
  display::UseHeadless(kScreenWidth, kScreenHeight);
  if (argc > 1 && std::string(argv[1]) == "--layout") return PrintLayout();
  if (argc > 1 && std::string(argv[1]) == "--first-frame") return FirstFrame();
  g_outDir = argc > 1 ? argv[1] : "snapshots";
  mkdir(g_outDir.c_str(), 0755);

  std::vector<std::function<void()>> steps = Steps();
  size_t next = 0;
  uint64_t settledAt = headless::Now() + kSettleMs;
  headless::SetIdleHandler([&]() {
    if (!AfxGetApp()->m_pMainWnd || next >= steps.size()) return false;
    if (headless::Now() < settledAt) {
      // Let the clock run: by one millisecond at a time, so that it never passes a timer's
      // deadline, to which the loop jumps by itself when one is pending.
      headless::Advance(1);
      return true;
    }
    steps[next++]();
    settledAt = headless::Now() + kSettleMs;
    return true;
  });
  int code = AfxWinMain(NULL, NULL, const_cast<LPSTR>(""), SW_SHOWNORMAL);
  if (next < steps.size()) {
    std::fprintf(stderr, "welcome-snapshot: the menu ended after %zu of %zu steps\n", next, steps.size());
    return 1;
  }
  return g_failures == 0 ? code : 1;
}
