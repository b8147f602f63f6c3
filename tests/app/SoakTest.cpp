// Long use of the menu on the headless display: thousands of hover, press and release cycles
// over the visible icon buttons (launching through the shell, some rows refused), real failure
// boxes opened and closed by a key, and link hovers followed by the link's pointer poll. The
// counts of everything the platform hands out (GDI objects by kind, icons, windows, timers)
// and the heap in use must come back to what they were after one warm-up round.
//
// The counts: WELCOME_SOAK_DIVISOR (sanitizer builds only) divides them, for a quick run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HeapInUse.h"
#include "MenuFixture.h"
#include "display/headless/Headless.h"
#include "resource.h"

#ifdef WELCOME_HEAP_ASAN
#define WELCOME_SOAK_ASAN 1
#endif

namespace {

constexpr int kButtonRounds = 10000;  // each a cycle on every visible button
constexpr int kFailureBoxes = 1000;
constexpr int kLinkPolls = 10000;
// Every this many link hovers the pointer rests until the tooltip shows.
constexpr int kTipEvery = 500;
// How long it rests there: past the tooltip's initial delay (half a second).
constexpr uint64_t kTipWaitMs = 600;
// Long enough for every timer of what the pointer left (the tooltip's delays) to run out.
constexpr uint64_t kSettleMs = 6000;

// Around a whole session the allocator's per-thread cache of freed blocks makes the glibc figure
// wander: mallinfo2 counts the blocks parked in that cache as in use, and which ones are parked
// depends on the order a session frees in. Measured, it moves by up to about a kilobyte either
// way; with the cache switched off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as ctest runs
// this test) it matches to the byte, and then the match must be exact. The sanitizer's count
// has no such cache. Inside the open menu every cycle frees in the same order: exact as well.
constexpr size_t kThreadCacheSlack = 4096;

size_t SessionHeapSlack() {
#ifdef WELCOME_SOAK_ASAN
  return 0;
#else
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::strstr(tunables, "glibc.malloc.tcache_count=0") ? 0 : kThreadCacheSlack;
#endif
}

int Divisor() {
#ifdef WELCOME_SOAK_ASAN
  const char* text = std::getenv("WELCOME_SOAK_DIVISOR");
  int value = text ? std::atoi(text) : 1;
  return value >= 1 ? value : 1;
#else
  return 1;
#endif
}

struct GdiKind {
  DWORD type;
  const char* name;
};
const GdiKind kGdiKinds[] = {{OBJ_PEN, "pen"},       {OBJ_BRUSH, "brush"}, {OBJ_FONT, "font"},
                             {OBJ_BITMAP, "bitmap"}, {OBJ_PAL, "palette"}, {OBJ_REGION, "region"},
                             {OBJ_DC, "dc"},         {OBJ_MEMDC, "memdc"}};
constexpr size_t kGdiKindCount = sizeof(kGdiKinds) / sizeof(kGdiKinds[0]);

struct Counts {
  int gdi[kGdiKindCount] = {};
  int gdiTotal = 0;
  int icons = 0;
  int windows = 0;
  int timers = 0;
  int waitCursors = 0;  // the application's wait cursor count
  size_t heap = 0;
};

Counts Take() {
  Counts c;
  for (size_t i = 0; i < kGdiKindCount; ++i) c.gdi[i] = platform_test::LiveGdiObjects(kGdiKinds[i].type);
  c.gdiTotal = platform_test::LiveGdiObjects();
  c.icons = platform_test::LiveIcons();
  c.windows = platform_test::LiveWindows();
  c.timers = platform_test::LiveTimers();
  c.waitCursors = AfxGetApp()->m_nWaitCursorCount;
  c.heap = HeapInUse();
  return c;
}

void Print(const char* when, const Counts& before, const Counts& after) {
  std::printf("[soak] %s (before -> after):\n", when);
  for (size_t i = 0; i < kGdiKindCount; ++i)
    std::printf("[soak]   gdi %-8s %6d -> %d\n", kGdiKinds[i].name, before.gdi[i], after.gdi[i]);
  std::printf("[soak]   gdi total  %6d -> %d\n", before.gdiTotal, after.gdiTotal);
  std::printf("[soak]   icons      %6d -> %d\n", before.icons, after.icons);
  std::printf("[soak]   windows    %6d -> %d\n", before.windows, after.windows);
  std::printf("[soak]   timers     %6d -> %d\n", before.timers, after.timers);
  std::printf("[soak]   wait cursor%6d -> %d\n", before.waitCursors, after.waitCursors);
  std::printf("[soak]   heap bytes %6zu -> %zu\n", before.heap, after.heap);
  std::fflush(stdout);
}

// `heapSlack`: bytes the heap figure may differ by without a block being held (see
// kThreadCacheSlack).
void ExpectSame(const Counts& before, const Counts& after, size_t heapSlack) {
  for (size_t i = 0; i < kGdiKindCount; ++i) EXPECT_EQ(after.gdi[i], before.gdi[i]) << kGdiKinds[i].name;
  EXPECT_EQ(after.gdiTotal, before.gdiTotal);
  EXPECT_EQ(after.icons, before.icons);
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.timers, before.timers);
  EXPECT_EQ(after.waitCursors, before.waitCursors);
  if (heapSlack == 0) {
    EXPECT_EQ(after.heap, before.heap);
  } else {
    EXPECT_LE(after.heap, before.heap + heapSlack);
    EXPECT_GE(after.heap + heapSlack, before.heap);
  }
}

// What the soak saw go wrong, as counts, so that a fault shows its size and not ten thousand
// messages; the first few are kept with where they happened.
class Tally {
 public:
  void Check(bool ok, const char* what, int cycle) {
    if (ok) return;
    if (m_failures++ < 10) m_first += std::string(what) + " in cycle " + std::to_string(cycle) + "\n";
  }
  int Failures() const { return m_failures; }
  const std::string& First() const { return m_first; }

 private:
  int m_failures = 0;
  std::string m_first;
};

POINT CentreOf(CWnd& wnd) {
  CRect rect;
  wnd.GetWindowRect(&rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool Pushed(CIconButton& button) { return (button.SendMessage(BM_GETSTATE) & BST_PUSHED) != 0; }

// The shown message box over the menu, or null.
HWND FindBox(CMenuDialog& dlg) {
  for (HWND w = ::GetTopWindow(NULL); w != NULL; w = ::GetWindow(w, GW_HWNDNEXT)) {
    char title[64] = "";
    ::GetWindowTextA(w, title, sizeof(title));
    if (w != dlg.GetSafeHwnd() && ::IsWindowVisible(w) && std::string(title) == kMenuTitle) return w;
  }
  return NULL;
}

// The rows of the visible buttons; the shell refuses the last two, so their boxes come up.
struct ButtonRow {
  int id;
  CIconButton CMenuDialog::*member;
  bool refused;
};
const ButtonRow kVisibleButtons[] = {
    {IDC_BUTTON_PRODUCT, &CMenuDialog::m_buttonProduct, false},
    {IDC_BUTTON_QUICKTIME, &CMenuDialog::m_buttonQuickTime, false},
    {IDC_BUTTON_TUTORIAL, &CMenuDialog::m_buttonTutorial, true},
    {IDC_BUTTON_MOVIES, &CMenuDialog::m_buttonMovies, true},
};
constexpr int kVisibleCount = 4;

class SoakTest : public MenuFixture {
 protected:
  using Steps = std::vector<std::function<void()>>;

  void SetUp() override {
    MenuFixture::SetUp();
    // Counting hooks in place of the fixture's recording ones: a record that grows with each
    // click would be heap the soak counts against the menu.
    platform_test::SetShellExecuteHook([this](HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR directory, INT) {
      ++m_launches;
      m_lastLaunch = 0;
      for (const LaunchCommand& command : kLaunchCommands)
        if (std::strcmp(command.file, file) == 0 && std::strcmp(command.directory, directory) == 0)
          m_lastLaunch = command.buttonId;
      return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(Refused(m_lastLaunch) ? SE_ERR_PNF : 33));
    });
    HookBoxes();
    platform_test::SetSleepHook([this](DWORD) { ++m_pauses; });
  }

  void HookBoxes() {
    platform_test::SetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      ++m_hookedBoxes;
      m_lastBox = text;
      return IDOK;
    });
  }

  static const LaunchCommand& CommandOf(int id) {
    for (const LaunchCommand& command : kLaunchCommands)
      if (command.buttonId == (UINT)id) return command;
    return kLaunchCommands[0];
  }

  static bool Refused(UINT id) {
    for (const ButtonRow& row : kVisibleButtons)
      if ((UINT)row.id == id) return row.refused;
    return false;
  }

  // One hover, press and release cycle on a button: enter, press, release (a click, so a
  // launch of the button's row, and the row's box when the shell refuses it), a move on the
  // button, which takes the capture back (the standard handling let it go on the release),
  // and leave. Each step checks what the one before it caused.
  void AddButtonCycle(Steps& steps, const ButtonRow& row, int cycle) {
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(!button.IsMouseOver(), "a button was lit before the pointer came", cycle);
      m_tally.Check(::GetCapture() == NULL, "the capture was held at rest", cycle);
      POINT p = CentreOf(button);
      headless::MouseMove(p.x, p.y);
    });
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(button.IsMouseOver() != FALSE, "the button did not light", cycle);
      m_tally.Check(::GetCapture() == button.GetSafeHwnd(), "the lit button did not capture", cycle);
      headless::MouseDown();
    });
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(Pushed(button), "the button was not pressed", cycle);
      m_tally.Check(::GetCapture() == button.GetSafeHwnd(), "the pressed button did not capture", cycle);
      m_launchesBefore = m_launches;
      m_lastLaunch = 0;
      m_lastBox = nullptr;
      headless::MouseUp();
    });
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(!Pushed(button), "the button stayed pressed", cycle);
      m_tally.Check(::GetCapture() == NULL, "the release kept the capture", cycle);
      m_tally.Check(m_launches == m_launchesBefore + 1, "the click did not launch once", cycle);
      m_tally.Check(m_lastLaunch == (UINT)row.id, "the click launched another row", cycle);
      const char* box = row.refused ? CommandOf(row.id).failureMessage : nullptr;
      m_tally.Check(m_lastBox == box || (m_lastBox && box && std::strcmp(m_lastBox, box) == 0),
                    row.refused ? "the refused launch showed no box of its row" : "a launch showed a box", cycle);
      POINT p = CentreOf(button);
      headless::MouseMove(p.x + 1, p.y + 1);
    });
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(button.IsMouseOver() != FALSE, "the button was dark after its click", cycle);
      m_tally.Check(::GetCapture() == button.GetSafeHwnd(), "the move after the click did not capture", cycle);
      headless::MouseMove(m_rest.x, m_rest.y);
    });
    steps.push_back([this, &row, cycle] {
      CIconButton& button = m_dlg->*row.member;
      m_tally.Check(!button.IsMouseOver(), "the button did not darken when left", cycle);
      m_tally.Check(::GetCapture() == NULL, "the button kept the capture when left", cycle);
    });
  }

  // A click that the shell refuses with the real box up; the box is closed by a key, Enter
  // and Escape in turn.
  void AddRealBox(Steps& steps, int cycle) {
    const ButtonRow& row = kVisibleButtons[2 + cycle % 2];
    steps.push_back([this, &row] {
      platform_test::SetMessageBoxHook(nullptr);
      POINT p = CentreOf(m_dlg->*row.member);
      headless::Click(p.x, p.y);
    });
    steps.push_back([this, cycle] {
      m_tally.Check(FindBox(*m_dlg) != NULL, "the failure box did not come up", cycle);
      headless::Key(cycle % 2 ? VK_ESCAPE : VK_RETURN);
    });
    steps.push_back([this, cycle] {
      m_tally.Check(FindBox(*m_dlg) == NULL, "the key did not close the box", cycle);
      ++m_realBoxes;
      headless::MouseMove(m_rest.x, m_rest.y);
    });
    steps.push_back([this, cycle] {
      for (const ButtonRow& r : kVisibleButtons)
        m_tally.Check(!(m_dlg->*r.member).IsMouseOver(), "a button stayed lit after its box", cycle);
      HookBoxes();
    });
  }

  // The pointer on the link, a tick of its poll there, the pointer off, the tick that ends
  // the hover. Now and then the pointer rests until the tooltip shows.
  void AddLinkPoll(Steps& steps, int cycle) {
    steps.push_back([this, cycle] {
      m_tally.Check(!m_dlg->m_link.IsHovered(), "the link was hovered at rest", cycle);
      POINT p = CentreOf(m_dlg->m_link);
      headless::MouseMove(p.x, p.y);
    });
    steps.push_back([this, cycle] {
      m_tally.Check(m_dlg->m_link.IsHovered() != FALSE, "the link did not light", cycle);
      headless::Advance(CLinkStatic::kHoverPollMs);
    });
    if (cycle % kTipEvery == kTipEvery - 1) {
      for (uint64_t waited = 0; waited < kTipWaitMs; waited += CLinkStatic::kHoverPollMs)
        steps.push_back([] { headless::Advance(CLinkStatic::kHoverPollMs); });
      steps.push_back([this, cycle] {
        m_tally.Check(::IsWindowVisible(m_dlg->m_link.GetToolTip().GetSafeHwnd()) != FALSE,
                      "the link's tip did not show", cycle);
      });
    }
    steps.push_back([this, cycle] {
      m_tally.Check(m_dlg->m_link.IsHovered() != FALSE, "a poll with the pointer inside ended the hover", cycle);
      headless::MouseMove(m_rest.x, m_rest.y);
    });
    steps.push_back([] { headless::Advance(CLinkStatic::kHoverPollMs); });
    steps.push_back([this, cycle] {
      m_tally.Check(!m_dlg->m_link.IsHovered(), "the poll did not end the hover", cycle);
    });
  }

  // The menu at rest: the pointer on the picture, every timer of the tooltips run out.
  void AddSettle(Steps& steps) {
    steps.push_back([this] { headless::MouseMove(m_rest.x, m_rest.y); });
    for (uint64_t waited = 0; waited < kSettleMs; waited += 1000)
      steps.push_back([] { headless::Advance(1000); });
  }

  // `buttonRounds` cycles on each visible button, in turn.
  void AddRound(Steps& steps, int buttonRounds, int boxes, int linkPolls) {
    for (int i = 0; i < buttonRounds; ++i)
      for (const ButtonRow& row : kVisibleButtons) AddButtonCycle(steps, row, i);
    for (int i = 0; i < boxes; ++i) AddRealBox(steps, i);
    for (int i = 0; i < linkPolls; ++i) AddLinkPoll(steps, i);
    AddSettle(steps);
  }

  CMenuDialog* m_dlg = nullptr;
  POINT m_rest = {0, 0};
  Tally m_tally;
  int m_launches = 0, m_launchesBefore = 0;
  UINT m_lastLaunch = 0;        // the row of the last launch, 0 for none of the table's
  const char* m_lastBox = nullptr;  // the text of the last hooked box
  int m_hookedBoxes = 0, m_realBoxes = 0, m_pauses = 0;
};

TEST_F(SoakTest, LongUseOfTheMenuLeavesEveryCountWhereItStarted) {
  const int divisor = Divisor();
  const int buttonRounds = kButtonRounds / divisor, boxes = kFailureBoxes / divisor,
            linkPolls = kLinkPolls / divisor;
  if (divisor > 1) std::printf("[soak] counts divided by %d (WELCOME_SOAK_DIVISOR)\n", divisor);
  std::printf("[soak] heap slack around a session: %zu bytes\n", SessionHeapSlack());
  const auto started = std::chrono::steady_clock::now();

  // A first session: whatever the platform fills once (fonts, glyphs, system art) is filled.
  Counts outerBefore, outerAfter, innerBefore, innerAfter;
  {
    CMenuDialog warm;
    m_dlg = &warm;
    Steps steps;
    steps.push_back([this] { m_rest = CentreOf(*m_dlg); });
    AddRound(steps, 1, 2, kTipEvery);
    steps.push_back([this] { PressClose(*m_dlg); });
    RunMenu(warm, std::move(steps));
  }
  outerBefore = Take();

  {
    CMenuDialog dlg;
    m_dlg = &dlg;
    Steps steps;
    steps.push_back([this] {
      m_rest = CentreOf(*m_dlg);
      ASSERT_EQ(::WindowFromPoint(m_rest), m_dlg->GetSafeHwnd()) << "the rest point is on the picture";
    });
    // The warm-up round inside the session, then the soak between two counts at rest.
    AddRound(steps, 1, 2, kTipEvery);
    steps.push_back([&innerBefore, this] {
      innerBefore = Take();
      m_launches = m_hookedBoxes = m_realBoxes = m_pauses = 0;
    });
    AddRound(steps, buttonRounds, boxes, linkPolls);
    steps.push_back([&innerAfter] { innerAfter = Take(); });
    steps.push_back([this] { PressClose(*m_dlg); });
    std::printf("[soak] %zu steps\n", steps.size());
    RunMenu(dlg, std::move(steps));
    m_dlg = nullptr;
  }
  outerAfter = Take();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const int buttonCycles = buttonRounds * kVisibleCount;
  std::printf("[soak] %d button cycles, %d real failure boxes, %d link polls; %d launches, %d hooked boxes, "
              "%d pauses; %.1f s\n",
              buttonCycles, m_realBoxes, linkPolls, m_launches, m_hookedBoxes, m_pauses, seconds);
  Print("inside the open menu", innerBefore, innerAfter);
  Print("around a whole session", outerBefore, outerAfter);

  EXPECT_EQ(m_tally.Failures(), 0) << m_tally.First();
  // Each button cycle launches once; each real box is one refused launch.
  EXPECT_EQ(m_launches, buttonCycles + boxes);
  EXPECT_EQ(m_pauses, buttonCycles + boxes);
  int refusedRows = 0;
  for (const ButtonRow& row : kVisibleButtons) refusedRows += row.refused;
  EXPECT_EQ(m_hookedBoxes, buttonRounds * refusedRows);
  EXPECT_EQ(m_realBoxes, boxes);
  {
    SCOPED_TRACE("inside the open menu");
    ExpectSame(innerBefore, innerAfter, 0);
  }
  {
    SCOPED_TRACE("around a whole session");
    ExpectSame(outerBefore, outerAfter, SessionHeapSlack());
  }
}

}  // namespace
