#include "MenuSession.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "HeapInUse.h"
#include "MenuApp.h"
#include "MenuDialog.h"
#include "Testing.h"
#include "dib/DibTesting.h"
#include "display/Display.h"
#include "display/headless/Headless.h"
#include "display/headless/HeadlessDisplay.h"
#include "resource.h"

namespace menu_session {
namespace {

// How far the heap figure may move without a block being held. The sanitizer counts the
// bytes asked for: exact. glibc's figure counts chunks, and a chunk that realloc shrank (the
// text libraries do) keeps up to a few dozen bytes more than was asked, depending on where it
// lay: a random run moves it by 16 or 32 bytes either way with every request matched by its
// release (traced block by block), so the plain build allows a little.
#ifdef WELCOME_HEAP_ASAN
constexpr long long kHeapSlack = 0;
#else
constexpr long long kHeapSlack = 256;
#endif


constexpr DWORD kGdiKinds[] = {OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL, OBJ_REGION, OBJ_DC, OBJ_MEMDC, 0};
const char* const kGdiNames[] = {"pens", "brushes", "fonts", "bitmaps", "palettes", "regions", "DCs", "memory DCs",
                                 "GDI objects"};

constexpr int kScreenW = 1024, kScreenH = 768;
// Long enough for every timer of what the pointer left (the link's poll, the tooltips'
// delays and their leave poll) to run out.
constexpr uint64_t kSettleMs = 6000;
// Idle moments the driver gives the menu to close once the sequence is over.
constexpr int kClosingIdles = 200;
constexpr size_t kLineSize = 120;

const int kControls[] = {IDC_BUTTON_PRODUCT, IDC_BUTTON_DIRECTX, IDC_BUTTON_QUICKTIME, IDC_BUTTON_TUTORIAL,
                         IDC_BUTTON_MOVIES,  IDC_LINK,           IDC_TITLE_PRODUCT,    IDC_TITLE_MOVIES,
                         IDCANCEL};
const char* const kControlNames[] = {"product", "media runtime", "movie player", "tutorial", "movies",
                                     "link",    "title",         "title",        "Close"};
constexpr unsigned kControlCount = sizeof(kControls) / sizeof(kControls[0]);
// The ones a press can be dragged out of: the five icon buttons and Close.
const unsigned kPressable[] = {0, 1, 2, 3, 4, 8};

// What the shell answers: success, or one of its small error codes.
const intptr_t kShellResults[] = {42, 33, 0, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, SE_ERR_ACCESSDENIED,
                                  SE_ERR_OOM, SE_ERR_NOASSOC, 32};
constexpr unsigned kShellResultCount = sizeof(kShellResults) / sizeof(kShellResults[0]);

const uint64_t kPauses[] = {1, 16, 39, 40, 41, 100, 250, 499, 500, 600, 1000, 2000, 5000, 6000};

int Descendants(HWND h) {
  int n = 0;
  for (HWND c = ::GetWindow(h, GW_CHILD); c != NULL; c = ::GetWindow(c, GW_HWNDNEXT)) n += 1 + Descendants(c);
  return n;
}

bool ClassIs(HWND h, const char* name) {
  char cls[64] = "";
  ::GetClassNameA(h, cls, sizeof cls);
  return std::strcmp(cls, name) == 0;
}

bool TitleIs(HWND h, const char* title) {
  char text[64] = "";
  ::GetWindowTextA(h, text, sizeof text);
  return std::strcmp(text, title) == 0;
}

// The shown display window where a top-level window is (0 for none).
int DisplayIdOf(HWND top) {
  RECT r;
  if (top == NULL || !::IsWindowVisible(top) || !::GetWindowRect(top, &r)) return 0;
  for (int id : headless::Windows()) {
    int x, y, w, h;
    headless::Geometry(id, x, y, w, h);
    if (x == r.left && y == r.top && w == r.right - r.left && h == r.bottom - r.top) return id;
  }
  return 0;
}

class Driver {
 public:
  Driver(Source& source, const Options& options, Result& result)
      : m_source(source), m_options(options), m_result(result) {
    m_log.reserve(static_cast<size_t>(options.maxSteps) + kClosingIdles + 8);
  }

  // Called at every idle moment of whatever loop runs (the menu's, a failure box's).
  bool Idle() {
    if (m_failed) return false;  // the loops get Quit: the run ends as soon as it can
    if (!Check()) return false;
    if (!m_closing && (m_source.Exhausted() || m_taken >= m_options.maxSteps)) m_closing = true;
    if (FeedPending()) return true;
    if (m_closing) return Close();
    Act();
    FeedPending();
    ++m_taken;
    m_source.StepTaken();
    return true;
  }

  // The hooks of the run: they count and answer, and allocate nothing.
  HINSTANCE Shell(LPCSTR file) {
    ++m_result.launches;
    intptr_t answer = kShellResults[m_shellMode];
    if (answer <= 32) ++m_result.refused;
    (void)file;
    return reinterpret_cast<HINSTANCE>(answer);
  }
  BOOL Help() {
    ++m_result.helps;
    return m_helpWorks;
  }

  bool Failed() const { return m_failed; }
  const char* Failure() const { return m_failure; }
  void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (m_failed) return;
    m_failed = true;
    int n = std::snprintf(m_failure, sizeof m_failure, "after step %d: ", m_taken);
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_failure + n, sizeof m_failure - static_cast<size_t>(n), format, args);
    va_end(args);
  }
  void CopySteps(std::vector<std::string>& out) const {
    out.clear();
    for (const auto& line : m_log) out.emplace_back(line.data());
  }
  int Taken() const { return m_taken; }
  bool Closing() const { return m_closing; }

 private:
  // ---- what is on the screen --------------------------------------------------------
  HWND Menu() const { return m_menu; }
  CWnd* MenuObject() const { return AfxGetMainWnd(); }

  // The failure boxes of the commands running, and the topmost shown one. A box already
  // ended waits hidden for the boxes opened after it to close, as its loop lies beneath
  // theirs.
  int Boxes(HWND* top = nullptr) const {
    int n = 0;
    for (HWND t = ::GetTopWindow(NULL); t != NULL; t = ::GetWindow(t, GW_HWNDNEXT)) {
      if (t == m_menu || !IsBox(t)) continue;
      if (top && *top == NULL && ::IsWindowVisible(t)) *top = t;
      ++n;
    }
    return n;
  }
  bool IsBox(HWND t) const {
    return ClassIs(t, "#32770") && TitleIs(t, kMenuTitle) && ::GetWindow(t, GW_OWNER) == NULL;
  }
  bool Ours(HWND h) const {
    if (h == NULL) return false;
    HWND root = ::GetAncestor(h, GA_ROOT);
    return root == m_menu || IsBox(root) || IsOwnTip(root);
  }
  bool IsOwnTip(HWND t) const {
    for (int i = 0; i < m_tipCount; ++i)
      if (m_tips[i] == t) return true;
    return false;
  }

  // ---- the invariants after each step -----------------------------------------------
  bool Check() {
    if (m_menu == NULL) {
      // The first idle moment: the menu is up. What it has now is what it may have.
      CWnd* main = MenuObject();
      m_menu = main ? main->GetSafeHwnd() : NULL;
      if (m_menu == NULL || !::IsWindowVisible(m_menu)) {
        Fail("the loop fell idle with no menu shown");
        return false;
      }
      m_menuTree = 1 + Descendants(m_menu);
      for (HWND t = ::GetTopWindow(NULL); t != NULL; t = ::GetWindow(t, GW_HWNDNEXT)) {
        if (t == m_menu) continue;
        if (m_tipCount >= static_cast<int>(m_tips.size())) {
          Fail("more than %zu windows beside the menu at its start", m_tips.size());
          return false;
        }
        m_tips[m_tipCount++] = t;
      }
      m_timerBound = 1 + 3 * m_tipCount;
    }

    // The capture is held by a live window only, and the display holds the pointer only for it.
    HWND capture = ::GetCapture();
    if (capture != NULL && !::IsWindow(capture)) {
      Fail("the capture is held by a window that is gone");
      return false;
    }
    if (headless::MouseCaptured() && capture == NULL) {
      Fail("the display holds the pointer with no window capturing");
      return false;
    }
    if (capture != NULL && !::IsWindowVisible(capture)) {
      Fail("the capture is held by a hidden window (id %d)", ::GetDlgCtrlID(capture));
      return false;
    }
    // The keyboard focus and the activation rest on shown windows of the program, and on none
    // while another program is in front.
    HWND focus = ::GetFocus(), active = ::GetActiveWindow();
    if (focus != NULL && (!::IsWindowVisible(focus) || !Ours(focus))) {
      Fail("the focus is on a %s window (id %d)", ::IsWindow(focus) ? "hidden or foreign" : "dead",
           ::GetDlgCtrlID(focus));
      return false;
    }
    if (active != NULL && (!::IsWindowVisible(active) || !Ours(active))) {
      Fail("the active window is %s", ::IsWindow(active) ? "hidden or foreign" : "dead");
      return false;
    }
    if (headless::FocusedWindow() == 0 && (active != NULL || focus != NULL)) {
      HWND h = active != NULL ? active : focus;
      char cls[64] = "";
      ::GetClassNameA(h, cls, sizeof cls);
      Fail("another program is in front, yet the program has the %s (a \"%s\" of the %s, id %d)",
           active != NULL ? "activation" : "focus", cls, ::GetAncestor(h, GA_ROOT) == m_menu ? "menu" : "box",
           ::GetDlgCtrlID(h));
      return false;
    }

    // Every window is the menu's, one of its tooltips, or a failure box; a box is no more
    // than the command under it explains.
    int total = 0, boxes = 0, tips = 0;
    bool menuSeen = false;
    for (HWND t = ::GetTopWindow(NULL); t != NULL; t = ::GetWindow(t, GW_HWNDNEXT)) {
      const int tree = 1 + Descendants(t);
      total += tree;
      char cls[64] = "", title[64] = "";
      ::GetClassNameA(t, cls, sizeof cls);
      ::GetWindowTextA(t, title, sizeof title);
      if (t == m_menu) {
        menuSeen = true;
        if (tree != m_menuTree) {
          Fail("the menu has %d windows, it started with %d", tree, m_menuTree);
          return false;
        }
      } else if (IsOwnTip(t)) {
        ++tips;
      } else if (IsBox(t)) {
        ++boxes;
        if (tree != 4) {
          Fail("a failure box of %d windows", tree);
          return false;
        }
      } else {
        Fail("a window nothing explains: class \"%s\", title \"%s\", %s, %d windows", cls, title,
             ::IsWindowVisible(t) ? "shown" : "hidden", tree);
        return false;
      }
    }
    if (!menuSeen || tips != m_tipCount) {
      Fail("the menu or its tooltips went while it ran (menu %d, tooltips %d of %d)", menuSeen ? 1 : 0, tips,
           m_tipCount);
      return false;
    }
    if (total != platform_test::LiveWindows()) {
      Fail("%d live windows, %d of them in the window tree", platform_test::LiveWindows(), total);
      return false;
    }
    if (boxes > m_result.maxNesting) m_result.maxNesting = boxes;

    // Each failure box is inside one command, which keeps its wait cursor; every finished
    // command has counted its wait cursor back, and with none running the cursor is not the
    // wait cursor.
    const int wait = theApp.m_nWaitCursorCount;
    if (wait != boxes) {
      Fail("the wait cursor is counted %d times with %d failure boxes up", wait, boxes);
      return false;
    }
    display::SystemCursor kind;
    if (wait == 0 && headless::CursorIsSystem(&kind) && kind == display::SystemCursor::Wait) {
      Fail("the wait cursor is shown with no command running");
      return false;
    }
    if (MenuObject() == NULL || MenuObject()->GetSafeHwnd() != m_menu) {
      Fail("the application's main window is not the menu while it runs");
      return false;
    }

    // Timers: the link's poll and the tooltips' delays at most; none once the pointer has
    // been away from the program's windows long enough.
    const int timers = platform_test::LiveTimers();
    if (timers > m_timerBound) {
      Fail("%d timers run, at most %d are explained", timers, m_timerBound);
      return false;
    }
    POINT p{m_x, m_y};
    ::GetCursorPos(&p);
    const bool away = m_held == 0 && !Ours(::WindowFromPoint(p));
    const uint64_t now = headless::Now();
    if (!away) {
      m_awaySince = UINT64_MAX;
    } else if (m_awaySince == UINT64_MAX) {
      m_awaySince = now;
    } else if (now - m_awaySince >= kSettleMs) {
      // The pointer has long left: nothing is pressed, captured or shown for it. (An icon
      // button may stay lit: it keeps its lit state when another window or program takes the
      // capture from it, until the pointer comes back and leaves again.)
      if (timers != 0) {
        Fail("%d timers still run %llu ms after the pointer left", timers,
             static_cast<unsigned long long>(now - m_awaySince));
        return false;
      }
      if (capture != NULL) {
        Fail("the capture is still held (id %d) after the pointer left", ::GetDlgCtrlID(capture));
        return false;
      }
      CMenuDialog* menu = static_cast<CMenuDialog*>(MenuObject());
      CIconButton* buttons[] = {&menu->m_buttonProduct, &menu->m_buttonDirectX, &menu->m_buttonQuickTime,
                                &menu->m_buttonTutorial, &menu->m_buttonMovies};
      for (CIconButton* b : buttons) {
        if (b->SendMessage(BM_GETSTATE) & BST_PUSHED) {
          Fail("button %d is still pressed after the pointer left", b->GetDlgCtrlID());
          return false;
        }
      }
      if (menu->m_link.IsHovered()) {
        Fail("the link is still lit after the pointer left");
        return false;
      }
      for (int i = 0; i < m_tipCount; ++i) {
        if (::IsWindowVisible(m_tips[i])) {
          Fail("a tooltip still shows after the pointer left");
          return false;
        }
      }
    }
    return true;
  }

  // ---- the steps ----------------------------------------------------------------------
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (m_log.size() == m_log.capacity()) return;  // no allocation while the run is measured
    std::array<char, kLineSize> line{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    m_log.push_back(line);
    if (m_trace) std::fprintf(stderr, "[step %d] %s\n", m_taken + 1, line.data());
  }

  unsigned Pick(unsigned n) { return m_source.Pick(n); }

  RECT RectOf(HWND h) const {
    RECT r{0, 0, 0, 0};
    if (h) ::GetWindowRect(h, &r);
    return r;
  }
  POINT Inside(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    POINT p{r.left, r.top};
    if (w > 0) p.x += static_cast<int>(Pick(static_cast<unsigned>(w)));
    if (h > 0) p.y += static_cast<int>(Pick(static_cast<unsigned>(h)));
    return p;
  }

  // A place for the pointer, named for the log.
  POINT Target(const char** what) {
    HWND top = NULL;
    Boxes(&top);
    const bool box = top != NULL;
    switch (Pick(box ? 7 : 6)) {
      case 0:
      case 1: {
        const unsigned i = Pick(kControlCount);
        *what = kControlNames[i];
        RECT r = RectOf(::GetDlgItem(m_menu, kControls[i]));
        if (Pick(4) == 0) {  // an edge or a corner of it
          POINT p{Pick(2) ? r.left : r.right - 1, Pick(2) ? r.top : r.bottom - 1};
          return p;
        }
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      }
      case 2:
      case 3:
        *what = "the menu";
        return Inside(RectOf(m_menu));
      case 4: {
        *what = "outside";
        RECT m = RectOf(m_menu);
        for (int tries = 0; tries < 8; ++tries) {
          POINT p{static_cast<int>(Pick(kScreenW)), static_cast<int>(Pick(kScreenH))};
          if (!::PtInRect(&m, p)) return p;
        }
        return POINT{m.left > 0 ? m.left - 1 : kScreenW - 1, m.top > 0 ? m.top - 1 : kScreenH - 1};
      }
      case 5: {
        *what = "a screen edge";
        const POINT corners[] = {{0, 0}, {kScreenW - 1, 0}, {0, kScreenH - 1}, {kScreenW - 1, kScreenH - 1}};
        return corners[Pick(4)];
      }
      default: {
        HWND ok = ::GetDlgItem(top, IDOK);
        if (Pick(2) && ok) {
          *what = "the box's OK";
          RECT r = RectOf(ok);
          return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        *what = "the box";
        return Inside(RectOf(top));
      }
    }
  }

  // What a step does with the mouse is given to the program one action per idle moment, as
  // a hand moves: each move is handled before the next is made. (The displays address an
  // event when it is made; a burst made at once would go where the capture was before the
  // program saw any of it.)
  struct Pending {
    enum Kind { Move, Down, Up } kind;
    int x, y, button;
  };
  void Queue(Pending::Kind kind, int x, int y, int button) {
    if (m_pendingCount < m_pending.size()) m_pending[m_pendingCount++] = Pending{kind, x, y, button};
  }
  // Gives the program the next pending action; false when there is none.
  bool FeedPending() {
    if (m_pendingNext >= m_pendingCount) {
      m_pendingNext = m_pendingCount = 0;
      return false;
    }
    const Pending& a = m_pending[m_pendingNext++];
    switch (a.kind) {
      case Pending::Move: headless::MouseMove(a.x, a.y); break;
      case Pending::Down: headless::MouseDown(a.button); break;
      case Pending::Up: headless::MouseUp(a.button); break;
    }
    return true;
  }

  // Moves the pointer at once, or in a few steps along the way.
  void MoveTo(POINT p, bool slow) {
    if (slow) {
      const int parts = 2 + static_cast<int>(Pick(8));
      const int x0 = m_x, y0 = m_y;
      for (int i = 1; i < parts; ++i) Queue(Pending::Move, x0 + (p.x - x0) * i / parts, y0 + (p.y - y0) * i / parts, 0);
    }
    Queue(Pending::Move, p.x, p.y, 0);
    m_x = p.x;
    m_y = p.y;
  }

  void Press(int button) {
    Queue(Pending::Down, 0, 0, button);
    m_held |= 1u << (button - 1);
  }
  void Release(int button) {
    Queue(Pending::Up, 0, 0, button);
    m_held &= ~(1u << (button - 1));
  }

  void DoubleClick(int button) {
    auto* d = static_cast<headless::HeadlessDisplay*>(headless::Get());
    d->QueueButton(true, button, 1);
    d->QueueButton(false, button, 1);
    d->QueueButton(true, button, 2);
    d->QueueButton(false, button, 2);
    m_held &= ~(1u << (button - 1));
  }

  void Act() {
    const char* what = "";
    const unsigned kind = Pick(100);
    if (kind < 28) {
      const bool slow = Pick(2) != 0;
      POINT p = Target(&what);
      MoveTo(p, slow);
      Log("move %s to %d,%d (%s)", slow ? "slowly" : "at once", p.x, p.y, what);
    } else if (kind < 40) {
      const int button = 1 + static_cast<int>(Pick(10) / 8 ? Pick(3) : 0);
      if (m_held & (1u << (button - 1))) {
        Release(button);
        Log("release button %d", button);
      } else {
        Press(button);
        Log("press button %d", button);
      }
    } else if (kind < 50) {
      const int button = 1 + static_cast<int>(Pick(10) / 8 ? Pick(3) : 0);
      if (m_held & (1u << (button - 1))) Release(button);
      if (Pick(3) == 0) {
        DoubleClick(button);
        Log("double-click button %d", button);
      } else {
        Press(button);
        Release(button);
        Log("click button %d", button);
      }
    } else if (kind < 56) {
      // A press on a button dragged away from it, released there or not yet.
      const unsigned i = kPressable[Pick(sizeof kPressable / sizeof kPressable[0])];
      RECT r = RectOf(::GetDlgItem(m_menu, kControls[i]));
      if (m_held & 1u) Release(1);  // a mouse presses only a button that is up
      MoveTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, Pick(2) != 0);
      Press(1);
      POINT p = Target(&what);
      MoveTo(p, Pick(2) != 0);
      const bool release = Pick(4) != 0;
      if (release) Release(1);
      Log("drag out of %s to %d,%d (%s)%s", kControlNames[i], p.x, p.y, what, release ? ", released" : ", held");
    } else if (kind < 72) {
      Key();
    } else if (kind < 77) {
      if (headless::FocusedWindow() != 0 && Pick(2)) {
        headless::SetFocusedWindow(0);
        Log("another program comes to the front");
      } else {
        HWND top = NULL;
        Boxes(&top);
        HWND target = top != NULL && Pick(2) ? top : m_menu;
        headless::SetFocusedWindow(DisplayIdOf(target));
        Log("the %s is brought to the front", target == m_menu ? "menu" : "failure box");
      }
    } else if (kind < 87) {
      const uint64_t ms = kPauses[Pick(sizeof kPauses / sizeof kPauses[0])];
      headless::Advance(ms);
      Log("%llu ms pass", static_cast<unsigned long long>(ms));
    } else if (kind < 91) {
      Log("the loop idles (its timers run)");
    } else if (kind < 96) {
      m_shellMode = Pick(kShellResultCount);
      m_helpWorks = Pick(4) != 0;
      Log("the shell answers %d from now on; help %s", static_cast<int>(kShellResults[m_shellMode]),
          m_helpWorks ? "works" : "fails");
    } else {
      HWND top = NULL;
      Boxes(&top);
      if (top != NULL && Pick(4) != 0) {
        headless::CloseBox(DisplayIdOf(top));
        Log("the failure box's close box");
      } else if (Pick(3) == 0) {
        headless::CloseBox(DisplayIdOf(m_menu));
        Log("the menu's close box");
      } else {
        Log("the loop idles (its timers run)");
      }
    }
  }

  void Key() {
    struct KeySpec {
      int vk;
      unsigned mods;
      const char* name;
      unsigned weight;
    };
    static const KeySpec keys[] = {
        {VK_TAB, 0, "Tab", 6},          {VK_TAB, display::kModShift, "Shift+Tab", 4},
        {VK_RETURN, 0, "Enter", 3},     {VK_SPACE, 0, "Space", 4},
        {VK_ESCAPE, 0, "Escape", 1},    {VK_F1, 0, "F1", 2},
        {VK_F4, display::kModAlt, "Alt+F4", 1}, {VK_LEFT, 0, "Left", 1},
        {VK_DOWN, 0, "Down", 1},        {0, 0, "a letter", 3},
        {0, display::kModAlt, "Alt+a letter", 2},
    };
    unsigned total = 0;
    for (const KeySpec& k : keys) total += k.weight;
    unsigned pick = Pick(total);
    const KeySpec* chosen = &keys[0];
    for (const KeySpec& k : keys) {
      if (pick < k.weight) {
        chosen = &k;
        break;
      }
      pick -= k.weight;
    }
    int vk = chosen->vk;
    if (vk == 0) vk = 'A' + static_cast<int>(Pick(26));
    headless::Key(vk, chosen->mods);
    if (chosen->vk == 0)
      Log("key %s%c", chosen->mods ? "Alt+" : "", static_cast<char>(vk));
    else
      Log("key %s", chosen->name);
  }

  // The sequence is over: buttons go up, boxes are closed, then the menu, by its close box.
  bool Close() {
    if (++m_closingIdles > kClosingIdles) {
      Fail("the menu did not close in %d idle moments after the sequence", kClosingIdles);
      return false;
    }
    for (int button = 1; button <= 3; ++button) {
      if (m_held & (1u << (button - 1))) {
        Release(button);
        Log("end: release button %d", button);
        return true;
      }
    }
    HWND top = NULL;
    Boxes(&top);
    if (top != NULL) {
      const int id = DisplayIdOf(top);
      headless::CloseBox(id);
      Log("end: the failure box's close box");
      return true;
    }
    headless::CloseBox(DisplayIdOf(m_menu));
    Log("end: the menu's close box");
    return true;
  }

  Source& m_source;
  const Options& m_options;
  Result& m_result;
  std::vector<std::array<char, kLineSize>> m_log;
  char m_failure[512] = "";
  bool m_failed = false;
  bool m_closing = false;
  int m_closingIdles = 0;
  int m_taken = 0;

  HWND m_menu = NULL;
  int m_menuTree = 0;
  std::array<HWND, 16> m_tips{};
  int m_tipCount = 0;
  int m_timerBound = 0;

  std::array<Pending, 32> m_pending{};
  size_t m_pendingCount = 0, m_pendingNext = 0;
  int m_x = 0, m_y = 0;    // where the driver put the pointer
  unsigned m_held = 0;     // mouse buttons the driver holds down
  uint64_t m_awaySince = UINT64_MAX;
  unsigned m_shellMode = 0;
  bool m_helpWorks = true;
  // WELCOME_MENU_TRACE=1: each step is printed as it is taken, between what the program prints.
  const bool m_trace = std::getenv("WELCOME_MENU_TRACE") != nullptr;
};

}  // namespace

Counts Counts::Take() {
  Counts c;
  for (size_t i = 0; i < 9; ++i) c.gdi[i] = platform_test::LiveGdiObjects(kGdiKinds[i]);
  c.icons = platform_test::LiveIcons();
  c.windows = platform_test::LiveWindows();
  c.timers = platform_test::LiveTimers();
  c.blocks = dib_test::LiveBlocks();
  c.waitCursor = theApp.m_nWaitCursorCount;
  c.heap = HeapInUse();
  return c;
}

std::string Counts::Differences(const Counts& after, bool heap) const {
  std::string out;
  auto add = [&out](const char* name, long long before, long long now) {
    if (before == now) return;
    char line[96];
    std::snprintf(line, sizeof line, "%s%s %lld -> %lld", out.empty() ? "" : ", ", name, before, now);
    out += line;
  };
  for (size_t i = 0; i < 9; ++i) add(kGdiNames[i], gdi[i], after.gdi[i]);
  add("icons", icons, after.icons);
  add("windows", windows, after.windows);
  add("timers", timers, after.timers);
  add("image blocks", blocks, after.blocks);
  add("wait cursor count", waitCursor, after.waitCursor);
  const long long moved = static_cast<long long>(after.heap) - static_cast<long long>(this->heap);
  if (heap && (moved > kHeapSlack || -moved > kHeapSlack))
    add("heap bytes", static_cast<long long>(this->heap), static_cast<long long>(after.heap));
  return out;
}

std::string Result::Describe() const {
  std::string out;
  for (size_t i = 0; i < steps.size(); ++i) out += "  " + std::to_string(i + 1) + ". " + steps[i] + "\n";
  return out;
}

namespace {

// A new headless display with an empty window manager: the desktop as at a program's start,
// holding the same memory each time (the display's event queue and cursor picture, the
// window manager's queues), so that the heap around a run counts the program's blocks only.
void FreshDesktop() {
  platform_test::ResetWindowManager();
  display::Reset();
  display::UseHeadless(kScreenW, kScreenH);
  display::Current();
}

}  // namespace

Result Run(Source& source, const Options& options) {
  Result result;
  Driver driver(source, options, result);
  FreshDesktop();
  platform_test::SetShellExecuteHook(
      [&driver](HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) { return driver.Shell(file); });
  platform_test::SetWinHelpHook([&driver](HWND, LPCSTR, UINT, ULONG_PTR) { return driver.Help(); });
  headless::SetIdleHandler([&driver] { return driver.Idle(); });
  // The pointer starts away from where the menu comes up, with the program in front.
  headless::MouseMove(0, 0);

  result.before = Counts::Take();
  result.exitCode = AfxWinMain(NULL, NULL, const_cast<LPSTR>(""), SW_SHOWNORMAL);
  // The menu's end posted the quit that ends the program; it is still queued.
  MSG msg;
  bool quit = false;
  WPARAM quitCode = 0;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = msg.wParam;
    }
  }
  result.after = Counts::Take();
  // Nothing of the program is left (the counts say so when they match): the desktop's
  // holdings go back to a fresh desktop's before the heap is read.
  FreshDesktop();
  result.after.heap = HeapInUse();
  platform_test::SetShellExecuteHook(nullptr);
  platform_test::SetWinHelpHook(nullptr);

  if (driver.Failed()) {
    result.ok = false;
    result.failure = driver.Failure();
  } else if (!driver.Closing()) {
    // The sequence itself ended the menu (Escape, Alt+F4, Close, a close box): fine.
  }
  if (result.ok && result.exitCode != 0) {
    result.ok = false;
    result.failure = "the program ended with " + std::to_string(result.exitCode);
  }
  if (result.ok && (!quit || quitCode != 0)) {
    result.ok = false;
    result.failure = quit ? "the quit that ends the program has code " + std::to_string(quitCode)
                          : "the menu's end posted no quit";
  }
  if (result.ok && AfxGetMainWnd() != NULL) {
    result.ok = false;
    result.failure = "the application still names a main window after the end";
  }
  if (result.ok && options.checkCounts) {
    std::string left = result.before.Differences(result.after, options.checkHeap);
    if (!left.empty()) {
      result.ok = false;
      result.failure = "after the program ended: " + left;
    }
  }
  driver.CopySteps(result.steps);
  return result;
}

}  // namespace menu_session
