// welcome-snapshot OUTDIR: runs the menu program on the headless display, walks it through
// what a user sees (at rest, each visible button hovered and pressed, the link hovered, the
// failure box of a launch that the shell refuses, the keyboard's focus on the first button
// and on the link), writes a PNG of each, and exits. Between
// two steps the test clock runs on for a while, so that the timers of what the last step
// changed (the link polls the pointer every 40 ms) have fired and each picture shows what
// stays on the screen.
// welcome-snapshot --first-frame: ends at the first complete frame (for the start-up benchmark).
// welcome-snapshot --layout: prints the client size and the visible controls' rectangles in
// client pixels ("id left top width height"), for the end-to-end tests that drive the real
// program under X.
// --dpi N before any of these: the menu at that density (96 to 480), as on a desktop set to
// it (the screen is as many times larger as the density is).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Framework.h"
#include "MenuApp.h"
#include "MenuDialog.h"
#include "Testing.h"
#include "display/headless/Headless.h"
#include "display/headless/Png.h"
#include "gdi/Gdi.h"
#include "resource.h"

namespace {

constexpr int kScreenWidth = 1024;  // at 96 dpi
constexpr int kScreenHeight = 768;
// How long the menu runs on its own after each step: several ticks of the link's pointer
// poll, and less than the initial delay of a tooltip.
constexpr uint64_t kSettleMs = 200;
// QuickTime, Tutorial, Movies, the link.
constexpr int kTabsFromProductToLink = 4;

std::string g_outDir;
int g_failures = 0;
int g_dpi = 96;

int AtDpi(int at96) { return ::MulDiv(at96, g_dpi, 96); }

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

// The pictures of the README: the part of the screen that holds the menu, each shown window
// with a title framed as a desktop frames it (a border and a caption bar with the window's
// icon, its title and a close box), and the pointer drawn where it rests. The program draws
// only the client areas; the frame stands for the desktop's.
constexpr int kBorder = 3;    // at 96 dpi, as the frame's other sizes
constexpr int kCaption = 22;

struct Picture {
  int left = 0, top = 0, width = 0, height = 0;  // on the screen
  std::vector<uint32_t> pixels;

  void Put(int sx, int sy, uint32_t c) {
    int x = sx - left, y = sy - top;
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  uint32_t At(int sx, int sy) const {
    int x = sx - left, y = sy - top;
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0;
  }
  void Fill(int sx, int sy, int w, int h, uint32_t c) {
    for (int y = sy; y < sy + h; ++y)
      for (int x = sx; x < sx + w; ++x) Put(x, y, c);
  }
  // An ARGB image over what is there, scaled to w x h by the nearest pixel.
  void Blend(const display::Image& image, int sx, int sy, int w, int h) {
    if (image.width <= 0 || image.height <= 0) return;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = image.argb[static_cast<size_t>(y * image.height / h) * image.width + x * image.width / w];
        uint32_t a = p >> 24, under = At(sx + x, sy + y), out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          uint32_t c = ((p >> shift & 0xFF) * a + (under >> shift & 0xFF) * (255 - a) + 127) / 255;
          out |= c << shift;
        }
        Put(sx + x, sy + y, out);
      }
  }
};

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The title in the caption's colours, drawn by the platform's text straight onto `picture`'s
// pixels, clipped to the caption's text area.
void DrawTitle(Picture& picture, const std::string& title, int sx, int sy, int w, int h) {
  if (w <= 0 || h <= 0) return;
  display::Surface surface;
  surface.pixels = picture.pixels.data();
  surface.width = picture.width;
  surface.height = picture.height;
  surface.stride = picture.width;
  RECT area = {sx - picture.left, sy - picture.top, sx - picture.left + w, sy - picture.top + h};
  HDC dc = gdi::CreateSurfaceDC(&surface, 0, 0, &area, 1);
  if (dc == NULL) return;
  LOGFONTA lf = {};
  lf.lfHeight = -AtDpi(12);
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Tahoma");
  HFONT font = ::CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_CAPTIONTEXT));
  ::DrawTextA(dc, title.c_str(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(font);
  ::DeleteDC(dc);
}

void DrawFrame(Picture& picture, int id, int x, int y, int w, int h) {
  const uint32_t face = Rgb(::GetSysColor(COLOR_BTNFACE)), light = Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT));
  const uint32_t shadow = Rgb(::GetSysColor(COLOR_BTNSHADOW)), dark = Rgb(::GetSysColor(COLOR_3DDKSHADOW));
  const COLORREF caption = ::GetSysColor(COLOR_ACTIVECAPTION);
  const int border = AtDpi(kBorder), captionH = AtDpi(kCaption);
  const int fx = x - border, fy = y - border - captionH, fw = w + 2 * border, fh = h + 2 * border + captionH;
  picture.Fill(fx, fy, fw, fh, face);
  picture.Fill(fx, fy, fw, 1, light);
  picture.Fill(fx, fy, 1, fh, light);
  picture.Fill(fx, fy + fh - 1, fw, 1, dark);
  picture.Fill(fx + fw - 1, fy, 1, fh, dark);
  picture.Fill(fx + 1, fy + fh - 2, fw - 2, 1, shadow);
  picture.Fill(fx + fw - 2, fy + 1, 1, fh - 2, shadow);
  const int cy = y - captionH, ch = captionH - 1;
  picture.Fill(x, cy, w, ch, Rgb(caption));
  int textLeft = x + AtDpi(4);
  display::Image icon;
  if (headless::WindowIcon(id, &icon)) {
    const int side = AtDpi(16);
    picture.Blend(icon, x + AtDpi(3), cy + (ch - side) / 2, side, side);
    textLeft = x + AtDpi(23);
  }
  // The close box: a raised square with a cross.
  const int bs = ch - AtDpi(4), bx = x + w - bs - AtDpi(2), by = cy + AtDpi(2);
  picture.Fill(bx, by, bs, bs, face);
  picture.Fill(bx, by, bs, 1, light);
  picture.Fill(bx, by, 1, bs, light);
  picture.Fill(bx, by + bs - 1, bs, 1, dark);
  picture.Fill(bx + bs - 1, by, 1, bs, dark);
  const int stroke = AtDpi(2);
  for (int i = AtDpi(4); i < bs - AtDpi(5); ++i) {
    picture.Fill(bx + i, by + i, stroke, 1, 0);
    picture.Fill(bx + bs - stroke - i, by + i, stroke, 1, 0);
  }
  DrawTitle(picture, headless::Title(id), textLeft, cy, bx - AtDpi(4) - textLeft, ch);
}

void SaveFramed(const std::string& name) {
  std::string path = g_outDir + "/" + name + ".png";
  Picture picture;
  int mx = 0, my = 0, mw = 0, mh = 0;
  int menu = 0;  // the lowest window of the menu's title: the box over it has the same title
  for (int id : headless::Windows())
    if (menu == 0 && headless::Title(id) == kMenuTitle) menu = id;
  headless::Geometry(menu, mx, my, mw, mh);
  picture.left = mx - AtDpi(kBorder);
  picture.top = my - AtDpi(kBorder) - AtDpi(kCaption);
  picture.width = mw + 2 * AtDpi(kBorder);
  picture.height = mh + 2 * AtDpi(kBorder) + AtDpi(kCaption);
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  for (int id : headless::Windows()) {
    int x = 0, y = 0, w = 0, h = 0;
    headless::Geometry(id, x, y, w, h);
    if (!headless::Title(id).empty()) DrawFrame(picture, id, x, y, w, h);
    for (int yy = std::max(y, picture.top); yy < std::min(y + h, picture.top + picture.height); ++yy)
      for (int xx = std::max(x, picture.left); xx < std::min(x + w, picture.left + picture.width); ++xx)
        picture.Put(xx, yy, headless::PixelAt(id, xx - x, yy - y) & 0xFFFFFF);
  }
  display::Image cursor;
  POINT pointer = {};
  if (headless::CursorImage(&cursor) && ::GetCursorPos(&pointer))
    picture.Blend(cursor, pointer.x - cursor.hotX, pointer.y - cursor.hotY, cursor.width, cursor.height);
  if (!headless::WritePng(path, picture.pixels.data(), picture.width, picture.height, picture.width)) {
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
  steps.push_back([] {
    Save("menu", false);
    SaveFramed("framed-menu");
  });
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
      if (shot.button == &CMenuDialog::m_buttonProduct) SaveFramed("framed-hover-product");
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
  steps.push_back([] {
    Save("hover-link", false);
    SaveFramed("framed-hover-link");
  });
  // A click that the shell refuses: the failure box over the menu.
  steps.push_back([] {
    platform_test::SetShellExecuteHook(
        [](HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) { return reinterpret_cast<HINSTANCE>(SE_ERR_PNF); });
    POINT p = CentreOf(Menu()->m_buttonProduct);
    headless::Click(p.x, p.y);
  });
  steps.push_back([] {
    Save("failure-box", true);
    SaveFramed("framed-failure-box");
    headless::Key(VK_RETURN);
  });
  // The keyboard: the pointer away from the menu, the focus on "Close" as at the start, then
  // Tab onto the first button (the focus cues show from now on) and on to the link.
  steps.push_back([] {
    headless::MouseMove(0, 0);
    HWND close = ::GetDlgItem(Menu()->GetSafeHwnd(), IDCANCEL);
    Menu()->SendMessage(WM_NEXTDLGCTL, (WPARAM)close, TRUE);
  });
  steps.push_back([] { headless::Key(VK_TAB); });
  steps.push_back([] {
    Save("focus-product", false);
    SaveFramed("framed-focus-product");
  });
  for (int i = 0; i < kTabsFromProductToLink; ++i) steps.push_back([] { headless::Key(VK_TAB); });
  steps.push_back([] {
    Save("focus-link", false);
    SaveFramed("framed-focus-link");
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
  int arg = 1;
  if (arg + 1 < argc && std::string(argv[arg]) == "--dpi") {
    char* end = nullptr;
    long dpi = std::strtol(argv[arg + 1], &end, 10);
    if (end == argv[arg + 1] || *end != '\0' || dpi < 96 || dpi > 480) {
      std::fprintf(stderr, "welcome-snapshot: --dpi takes a whole number from 96 to 480, not \"%s\"\n", argv[arg + 1]);
      return 2;
    }
    g_dpi = static_cast<int>(dpi);
    arg += 2;
  }
  display::UseHeadless(AtDpi(kScreenWidth), AtDpi(kScreenHeight));
  headless::SetDpi(g_dpi);
  if (arg < argc && std::string(argv[arg]) == "--layout") return PrintLayout();
  if (arg < argc && std::string(argv[arg]) == "--first-frame") return FirstFrame();
  g_outDir = arg < argc ? argv[arg] : "snapshots";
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
