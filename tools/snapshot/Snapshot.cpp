// welcome-snapshot OUTDIR: runs the menu program on the headless display, walks it through
// what a user sees (at rest, each visible button hovered and pressed, the link hovered, the
// failure box of a launch that the shell refuses), writes a PNG of each, and exits.
#include <sys/stat.h>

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

}  // namespace

int main(int argc, char** argv) {
  g_outDir = argc > 1 ? argv[1] : "snapshots";
  mkdir(g_outDir.c_str(), 0755);
  display::UseHeadless(kScreenWidth, kScreenHeight);

  std::vector<std::function<void()>> steps = Steps();
  size_t next = 0;
  headless::SetIdleHandler([&]() {
    if (!AfxGetApp()->m_pMainWnd || next >= steps.size()) return false;
    steps[next++]();
    return true;
  });
  int code = AfxWinMain(NULL, NULL, const_cast<LPSTR>(""), SW_SHOWNORMAL);
  if (next < steps.size()) {
    std::fprintf(stderr, "welcome-snapshot: the menu ended after %zu of %zu steps\n", next, steps.size());
    return 1;
  }
  return g_failures == 0 ? code : 1;
}
