// Fault injection over a whole menu session: a scripted session (hover a button, press and
// click it with a failing shell, close the failure box, hover the link, close) is run clean to
// count the GDI object creations, window creations and allocations it makes; then once for
// each n with the n-th of one kind failing. Every run must end as the program is meant to on
// such a failure, and leave no object, window, timer, block or wait cursor behind.
//
// Allocations fail through the global operator new of this executable (the nothrow forms too,
// which the image library's blocks and the platform's pixel vectors come from).
// WELCOME_FAULT_ALLOC_DENSE=N tries every allocation up to N (default kDenseAllocations) and a
// stride beyond, WELCOME_FAULT_ALLOC_DENSE=all every one of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuApp.h"
#include "MenuDialog.h"
#include "Testing.h"
#include "dib/DibTesting.h"
#include "display/Display.h"
#include "display/headless/Headless.h"
#include "resource.h"

// ---------------------------------------------------------------------------------------
// The allocation seam: counts the allocations of a session and throws at the chosen one.
// ---------------------------------------------------------------------------------------
namespace {

bool g_allocCounting = false;  // only while a session runs
int g_allocPaused = 0;         // inside the script's own actions (the user, the shell)
long g_allocCount = 0;
long g_allocFailAt = 0;        // > 0: the allocation of that number fails

// Where the chosen allocation fails: a place for a debugger's breakpoint when a case is rerun.
__attribute__((noinline)) bool RefuseAllocation() {
  asm volatile("");
  return true;
}

bool AllocationRefused() {
  if (!g_allocCounting || g_allocPaused > 0) return false;
  return ++g_allocCount == g_allocFailAt && RefuseAllocation();
}

void* Allocate(std::size_t n) {
  if (AllocationRefused()) return nullptr;
  return std::malloc(n != 0 ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
  if (AllocationRefused()) return nullptr;
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = ((n != 0 ? n : 1) + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
}

// The script's actions stand for the user and the desktop: what they allocate is not the
// program's.
struct PauseAllocationCount {
  PauseAllocationCount() { ++g_allocPaused; }
  ~PauseAllocationCount() { --g_allocPaused; }
};

}  // namespace

// The replacements pair with malloc and free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr long kDenseAllocations = 2000;
constexpr long kStrideRuns = 500;  // runs spread over the allocations beyond the dense part

enum class Kind { Gdi, Window, Allocation };
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::Gdi: return "GDI object creation";
    case Kind::Window: return "window creation";
    case Kind::Allocation: return "allocation";
  }
  return "?";
}

// How a run ended.
enum class Outcome {
  Completed,           // DoModal returned IDCANCEL after the whole script
  Refused,             // DoModal returned -1 and nothing was shown
  RefusedAfterReport,  // DoModal returned -1 after the framework reported the failure in a box
  Exception,           // a CMemoryException, CResourceException or std::bad_alloc left the session
  Unexpected,
};
constexpr int kOutcomes = 5;
const char* const kOutcomeNames[kOutcomes] = {"completed", "refused (-1, nothing shown)",
                                              "refused (-1) after the framework's error box",
                                              "exception out of the session", "UNEXPECTED"};

// What must come back after every run.
struct Counts {
  int gdi[8];
  int icons, windows, timers, blocks, waitCursor;
  bool operator==(const Counts& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
  std::string Describe() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "pen %d brush %d font %d bitmap %d pal %d memdc %d dc %d all %d icons %d windows %d timers %d "
                  "blocks %d wait %d",
                  gdi[0], gdi[1], gdi[2], gdi[3], gdi[4], gdi[5], gdi[6], gdi[7], icons, windows, timers, blocks,
                  waitCursor);
    return text;
  }
};

Counts Take() {
  const DWORD kinds[] = {OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL, OBJ_MEMDC, OBJ_DC, 0};
  Counts c;
  for (int i = 0; i < 8; ++i) c.gdi[i] = platform_test::LiveGdiObjects(kinds[i]);
  c.icons = platform_test::LiveIcons();
  c.windows = platform_test::LiveWindows();
  c.timers = platform_test::LiveTimers();
  c.blocks = dib_test::LiveBlocks();
  c.waitCursor = theApp.m_nWaitCursorCount;
  return c;
}

// One run of the scripted session.
struct Session {
  Outcome outcome = Outcome::Unexpected;
  INT_PTR result = 0;
  int stepsRun = 0;
  int idleCalls = 0;
  int windowsClosed = 0;  // boxes the script closed
  bool linkOrange = false;
  bool menuFound = false;  // the script found the menu's display window at its last step
  bool menuShown = false;  // the menu was seen shown at some idle moment
  bool pictureEqual = false;
  std::string exception;
  long gdiCreations = 0, windowCreations = 0, allocations = 0;
  Counts before{}, after{};
};

class FaultSweepTest : public ::testing::Test {
 protected:
  static constexpr int kSteps = 6;
  static constexpr int kDrainCalls = 20;

  void SetUp() override {
    display::UseHeadless(1024, 768);
    platform_test::SetShellExecuteHook([](HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
      return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(ERROR_FILE_NOT_FOUND));
    });
    platform_test::SetSleepHook([](DWORD) {});
  }
  void TearDown() override {
    headless::SetIdleHandler(nullptr);
    platform_test::SetShellExecuteHook(nullptr);
    platform_test::SetSleepHook(nullptr);
    platform_test::ResetWindowManager();
  }

  CMenuDialog* m_dlg = nullptr;
  Session* m_run = nullptr;
  int m_pictureWidth = 0, m_pictureHeight = 0;  // of the clean run's picture

  static void MoveOnto(HWND wnd) {
    RECT r;
    if (wnd == NULL || !::GetWindowRect(wnd, &r)) return;
    headless::MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HWND Item(int id) const { return ::GetDlgItem(m_dlg->GetSafeHwnd(), id); }
  // The display window of the menu: the shown one where the dialog is (0 while it is hidden).
  int MenuWindow() const {
    RECT r;
    HWND dlg = m_dlg->GetSafeHwnd();
    if (!::IsWindowVisible(dlg) || !::GetWindowRect(dlg, &r)) return 0;
    for (int id : headless::Windows()) {
      int x, y, w, h;
      headless::Geometry(id, x, y, w, h);
      if (x == r.left && y == r.top && w == r.right - r.left && h == r.bottom - r.top) return id;
    }
    return 0;
  }
  // Closes the topmost display window when it is not the menu (a box); true when it did.
  bool CloseTopBox() {
    std::vector<int> shown = headless::Windows();
    if (shown.empty() || shown.back() == MenuWindow()) return false;
    headless::CloseBox(shown.back());
    ++m_run->windowsClosed;
    return true;
  }

  void Step(int index) {
    switch (index) {
      case 0: MoveOnto(Item(IDC_BUTTON_PRODUCT)); break;  // the menu is up: hover the product button
      case 1: headless::MouseDown(); break;
      case 2: headless::MouseUp(); break;  // the shell fails: the failure box comes
      case 3: CloseTopBox(); break;
      case 4: MoveOnto(Item(IDC_LINK)); break;
      case 5:
        m_run->menuFound = MenuWindow() != 0;
        m_run->linkOrange = m_dlg->m_link.GetSafeHwnd() != NULL && m_dlg->m_link.IsHovered() &&
                            m_dlg->m_link.GetTextColor() == CLinkStatic::kHoverTextColor;
        if (HWND close = Item(IDCANCEL))
          ::PostMessageA(m_dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)close);
        break;
    }
  }

  // Called at each idle moment of whatever loop runs: the script, then closing what is left.
  bool Idle() {
    PauseAllocationCount pause;
    Session& run = *m_run;
    ++run.idleCalls;
    if (MenuWindow() != 0) run.menuShown = true;
    if (run.stepsRun < kSteps) {
      Step(run.stepsRun++);
      return true;
    }
    if (run.idleCalls > kSteps + kDrainCalls) return false;  // the loop gets Quit
    if (CloseTopBox()) return true;
    if (::IsWindow(m_dlg->GetSafeHwnd()))
      ::PostMessageA(m_dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  }

  // Runs the session with the n-th creation or allocation of `kind` failing (0: none).
  // `picture`: the clean picture to compare with; `keep`: receives this run's picture.
  Session RunSession(Kind kind, long n, const std::vector<uint8_t>* picture, std::vector<uint8_t>* keep = nullptr) {
    Session run;
    m_run = &run;
    FaultSweepTest* self = this;
    headless::SetIdleHandler([self] { return self->Idle(); });
    run.before = Take();
    const long gdiStart = platform_test::GdiCreationCount();
    const long windowStart = platform_test::WindowCreationCount();

    platform_test::FailGdiCreation(kind == Kind::Gdi ? n : 0);
    platform_test::FailWindowCreation(kind == Kind::Window ? n : 0);
    g_allocCount = 0;
    g_allocFailAt = kind == Kind::Allocation ? n : 0;
    g_allocCounting = true;
    try {
      CMenuDialog dlg;
      m_dlg = &dlg;
      run.result = dlg.DoModal();
      g_allocCounting = false;
      const uint8_t* bits = dlg.m_backgroundImage.GetBits();
      const int width = dlg.m_backgroundImage.GetWidth(), height = dlg.m_backgroundImage.GetHeight();
      if (keep != nullptr && bits != nullptr) {
        keep->assign(bits, bits + dlg.m_backgroundImage.GetImageSize());
        m_pictureWidth = width;
        m_pictureHeight = height;
      }
      if (picture != nullptr && bits != nullptr) {
        run.pictureEqual = width == m_pictureWidth && height == m_pictureHeight &&
                           static_cast<size_t>(dlg.m_backgroundImage.GetImageSize()) == picture->size() &&
                           std::memcmp(bits, picture->data(), picture->size()) == 0;
      }
      g_allocCounting = true;  // the dialog's destruction belongs to the session
    } catch (CException* e) {
      g_allocCounting = false;
      run.exception = e->IsKindOf(RUNTIME_CLASS(CMemoryException))     ? "CMemoryException"
                      : e->IsKindOf(RUNTIME_CLASS(CResourceException)) ? "CResourceException"
                                                                       : "another CException";
      e->Delete();
    } catch (const std::bad_alloc&) {
      g_allocCounting = false;
      run.exception = "std::bad_alloc";
    }
    g_allocCounting = false;
    m_dlg = nullptr;
    run.allocations = g_allocCount;
    g_allocFailAt = 0;
    platform_test::FailGdiCreation(0);
    platform_test::FailWindowCreation(0);
    run.gdiCreations = platform_test::GdiCreationCount() - gdiStart;
    run.windowCreations = platform_test::WindowCreationCount() - windowStart;
    headless::SetIdleHandler(nullptr);
    run.after = Take();
    m_run = nullptr;

    if (!run.exception.empty()) {
      run.outcome = run.exception == "another CException" ? Outcome::Unexpected : Outcome::Exception;
    } else if (run.result == IDCANCEL && run.stepsRun == kSteps) {
      run.outcome = Outcome::Completed;
    } else if (run.result == -1 && run.idleCalls == 0) {
      run.outcome = Outcome::Refused;
    } else if (run.result == -1 && !run.menuShown && run.windowsClosed > 0) {
      run.outcome = Outcome::RefusedAfterReport;
    }
    // Whatever a run left in the queue or the window manager must not reach the next one.
    platform_test::ResetWindowManager();
    return run;
  }

  // The clean session: run twice (the first loads the shared icons and caches), the second
  // gives the counts and the picture.
  Session CleanRun(std::vector<uint8_t>* picture) {
    RunSession(Kind::Gdi, 0, nullptr, picture);
    Session clean = RunSession(Kind::Gdi, 0, picture);
    Session again = RunSession(Kind::Gdi, 0, picture);
    EXPECT_EQ(clean.outcome, Outcome::Completed);
    EXPECT_TRUE(clean.pictureEqual);
    EXPECT_TRUE(clean.linkOrange) << "the link turned orange under the pointer";
    EXPECT_TRUE(clean.menuFound);
    EXPECT_EQ(clean.windowsClosed, 1) << "the failure box came and was closed";
    EXPECT_EQ(clean.idleCalls, kSteps);
    EXPECT_TRUE(clean.before == clean.after) << clean.before.Describe() << " / " << clean.after.Describe();
    EXPECT_EQ(again.gdiCreations, clean.gdiCreations) << "the session is the same every time";
    EXPECT_EQ(again.windowCreations, clean.windowCreations);
    // Allocations may differ by a few between runs (queues and maps that live on grow their
    // blocks at other moments): the sweep takes the larger count.
    clean.allocations = std::max(clean.allocations, again.allocations);
    EXPECT_GT(m_pictureWidth, 0);
    EXPECT_GT(m_pictureHeight, 0);
    EXPECT_EQ(picture->size(), static_cast<size_t>(((m_pictureWidth * 3 + 3) / 4 * 4) * m_pictureHeight));
    return clean;
  }

  // Checks one failing run; false (with the failure reported) when it broke a rule.
  bool Check(Kind kind, long n, const Session& run) {
    bool ok = true;
    auto fail = [&](const std::string& what) {
      ADD_FAILURE() << NameOf(kind) << " " << n << " failing: " << what << " (result " << run.result << ", steps "
                    << run.stepsRun << ", idle " << run.idleCalls << ", boxes closed " << run.windowsClosed
                    << (run.exception.empty() ? "" : ", exception " + run.exception) << ")";
      ok = false;
    };
    if (run.outcome == Outcome::Unexpected) fail("the session ended in no way the program means to");
    // A refused creation is no shortage of memory: no memory exception, and a refused window is
    // refused quietly. (A CResourceException may leave the session, as the framework's DCs throw.)
    if (kind != Kind::Allocation && (run.outcome == Outcome::RefusedAfterReport ||
                                     (run.outcome == Outcome::Exception && run.exception != "CResourceException")))
      fail(std::string("a refused creation ended as ") + kOutcomeNames[static_cast<int>(run.outcome)] + " " +
           run.exception);
    if (!(run.before == run.after))
      fail("left behind: before " + run.before.Describe() + ", after " + run.after.Describe());
    if (run.outcome == Outcome::Completed && !run.pictureEqual) fail("the picture differs from the clean run's");
    return ok;
  }

  static bool SameAsClean(const Session& run, const Session& clean) {
    return run.outcome == Outcome::Completed && run.pictureEqual && run.linkOrange && run.windowsClosed == 1 &&
           run.gdiCreations == clean.gdiCreations && run.windowCreations == clean.windowCreations &&
           run.before == run.after && run.before == clean.before;
  }

  struct Summary {
    long tried = 0;
    long outcomes[kOutcomes] = {};
    long faults = 0;
    long badAlloc = 0, memoryException = 0, resourceException = 0;  // what left the session
    long orange = 0;   // completed runs in which the link turned orange
    long boxes1 = 0;   // completed runs in which exactly the failure box was closed
  };

  void Sweep(Kind kind, std::vector<long> ns, const std::vector<uint8_t>& picture, const Session& clean,
             std::string range) {
    // WELCOME_FAULT_N=n (or a-b) reruns the case n (or the cases a to b) of each kind;
    // WELCOME_FAULT_VERBOSE=1 prints every run.
    if (const char* only = std::getenv("WELCOME_FAULT_N")) {
      long first = std::atol(only), last = first;
      if (const char* dash = std::strchr(only, '-')) last = std::atol(dash + 1);
      ns.clear();
      for (long n = first; n <= last; ++n) ns.push_back(n);
      range = "only n = " + std::string(only);
    }
    const bool verbose = std::getenv("WELCOME_FAULT_VERBOSE") != nullptr;
    Summary sum;
    for (long n : ns) {
      Session run = RunSession(kind, n, &picture);
      if (verbose)
        std::printf("[ sweep    ] %s %ld: %s, result %ld, steps %d, idle %d, boxes %d, orange %d %s\n", NameOf(kind), n,
                    kOutcomeNames[static_cast<int>(run.outcome)], static_cast<long>(run.result), run.stepsRun,
                    run.idleCalls, run.windowsClosed, run.linkOrange, run.exception.c_str());
      ++sum.tried;
      ++sum.outcomes[static_cast<int>(run.outcome)];
      sum.badAlloc += run.exception == "std::bad_alloc";
      sum.memoryException += run.exception == "CMemoryException";
      sum.resourceException += run.exception == "CResourceException";
      if (run.outcome == Outcome::Completed) {
        sum.orange += run.linkOrange;
        sum.boxes1 += run.windowsClosed == 1;
      }
      bool ok = Check(kind, n, run);
      // The platform and the program are still whole: the clean session runs as it did.
      Session again = RunSession(kind, 0, &picture);
      if (!SameAsClean(again, clean)) {
        ADD_FAILURE() << NameOf(kind) << " " << n << " failing: the clean session after it ran differently (result "
                      << again.result << ", steps " << again.stepsRun << ", boxes closed " << again.windowsClosed
                      << ", orange " << again.linkOrange << ", picture equal " << again.pictureEqual << ", creations "
                      << again.gdiCreations << "/" << again.windowCreations << ")";
        ok = false;
      }
      if (!ok) ++sum.faults;
    }
    // The platform is still whole: a clean session after the sweep runs as the first did.
    Session after = RunSession(kind, 0, &picture);
    EXPECT_EQ(after.outcome, Outcome::Completed);
    EXPECT_TRUE(after.pictureEqual);
    EXPECT_TRUE(after.linkOrange);
    EXPECT_EQ(after.windowsClosed, 1);
    EXPECT_EQ(after.gdiCreations, clean.gdiCreations);
    EXPECT_EQ(after.windowCreations, clean.windowCreations);
    EXPECT_TRUE(after.before == after.after);

    std::printf("[ sweep    ] %s: %s, %ld runs\n", NameOf(kind), range.c_str(), sum.tried);
    for (int i = 0; i < kOutcomes; ++i)
      if (sum.outcomes[i] != 0) std::printf("[ sweep    ]   %-46s %ld\n", kOutcomeNames[i], sum.outcomes[i]);
    if (sum.outcomes[static_cast<int>(Outcome::Exception)] != 0)
      std::printf("[ sweep    ]   exceptions: std::bad_alloc %ld, CMemoryException %ld, CResourceException %ld\n",
                  sum.badAlloc, sum.memoryException, sum.resourceException);
    std::printf("[ sweep    ]   completed with the link orange: %ld, with just the failure box: %ld\n", sum.orange,
                sum.boxes1);
    std::printf("[ sweep    ]   runs that broke a rule: %ld\n", sum.faults);
    std::fflush(stdout);
    EXPECT_EQ(sum.faults, 0);
  }

  static std::vector<long> Every(long count) {
    std::vector<long> ns;
    for (long n = 1; n <= count; ++n) ns.push_back(n);
    return ns;
  }
};

// ---------------------------------------------------------------------------------------
// The seams themselves
// ---------------------------------------------------------------------------------------

struct GdiCreator {
  const char* name;
  DWORD kind;  // what LiveGdiObjects counts it as (kObjIcon: LiveIcons)
  HANDLE (*create)();
  void (*release)(HANDLE);
};
constexpr DWORD kIcon = 100;
void DeleteGdi(HANDLE h) { ::DeleteObject(h); }
const GdiCreator kGdiCreators[] = {
    {"CreateSolidBrush", OBJ_BRUSH, [] { return (HANDLE)::CreateSolidBrush(RGB(1, 2, 3)); }, DeleteGdi},
    {"CreatePen", OBJ_PEN, [] { return (HANDLE)::CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }, DeleteGdi},
    {"CreateFontIndirectA", OBJ_FONT, [] {
       LOGFONTA lf = {};
       lf.lfHeight = 12;
       return (HANDLE)::CreateFontIndirectA(&lf);
     }, DeleteGdi},
    {"CreateBitmap", OBJ_BITMAP, [] { return (HANDLE)::CreateBitmap(4, 4, 1, 32, nullptr); }, DeleteGdi},
    {"CreateCompatibleDC", OBJ_MEMDC, [] { return (HANDLE)::CreateCompatibleDC(NULL); },
     [](HANDLE h) { ::DeleteDC((HDC)h); }},
    {"GetDC", OBJ_DC, [] { return (HANDLE)::GetDC(NULL); }, [](HANDLE h) { ::ReleaseDC(NULL, (HDC)h); }},
    {"CopyIcon", kIcon, [] { return (HANDLE)::CopyIcon(::LoadIconA(NULL, IDI_APPLICATION)); },
     [](HANDLE h) { ::DestroyIcon((HICON)h); }},
};

int LiveOf(DWORD kind) { return kind == kIcon ? platform_test::LiveIcons() : platform_test::LiveGdiObjects(kind); }

TEST(FaultSeamTest, TheChosenGdiCreationFailsOnceAsWhenMemoryRunsOut) {
  display::UseHeadless(1024, 768);
  for (const GdiCreator& c : kGdiCreators) {
    SCOPED_TRACE(c.name);
    c.release(c.create());  // stock and system objects it uses are made now
    const int live = LiveOf(c.kind);
    const long count = platform_test::GdiCreationCount();
    platform_test::FailGdiCreation(2);
    HANDLE first = c.create();
    ::SetLastError(0);
    HANDLE second = c.create();
    const DWORD error = ::GetLastError();
    HANDLE third = c.create();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_NE(third, nullptr) << "the failure is used up";
    EXPECT_EQ(platform_test::GdiCreationCount(), count + 3) << "refused creations count too";
    EXPECT_EQ(LiveOf(c.kind), live + 2);
    c.release(first);
    c.release(third);
    EXPECT_EQ(LiveOf(c.kind), live);
  }
  platform_test::FailGdiCreation(0);
  EXPECT_NE(::GetStockObject(WHITE_BRUSH), nullptr) << "stock objects are never refused";
}

int g_seamMessages = 0;
LRESULT CALLBACK CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE || msg == WM_CREATE) ++g_seamMessages;
  return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST(FaultSeamTest, TheChosenWindowCreationFailsOnceWithoutAMessage) {
  display::UseHeadless(1024, 768);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "FaultSeamCounting";
  ASSERT_NE(::RegisterClassA(&wc), 0);
  const int windows = platform_test::LiveWindows();
  const long count = platform_test::WindowCreationCount();
  g_seamMessages = 0;
  platform_test::FailWindowCreation(1);
  ::SetLastError(0);
  HWND refused = ::CreateWindowExA(0, "FaultSeamCounting", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(g_seamMessages, 0) << "the window to be got no WM_NCCREATE or WM_CREATE";
  EXPECT_EQ(platform_test::LiveWindows(), windows);
  HWND made = ::CreateWindowExA(0, "FaultSeamCounting", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  EXPECT_NE(made, nullptr) << "the failure is used up";
  EXPECT_EQ(g_seamMessages, 2);
  EXPECT_EQ(platform_test::WindowCreationCount(), count + 2);
  ::DestroyWindow(made);
  EXPECT_EQ(platform_test::LiveWindows(), windows);
}

// Keeps the compiler from leaving out an allocation whose block nobody reads.
template <class T>
T* Kept(T* p) {
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

struct AllocationForm {
  const char* name;
  bool (*allocates)();  // true when the allocation was given
};
const AllocationForm kAllocationForms[] = {
    {"new", [] {
       try {
         delete Kept(new int(1));
         return true;
       } catch (const std::bad_alloc&) {
         return false;
       }
     }},
    {"new[]", [] {
       try {
         delete[] Kept(new char[16]);
         return true;
       } catch (const std::bad_alloc&) {
         return false;
       }
     }},
    {"nothrow new", [] {
       char* p = Kept(new (std::nothrow) char[16]);
       delete[] p;
       return p != nullptr;
     }},
    {"std::vector", [] {
       try {
         std::vector<int> v(100);
         return Kept(v.data()) != nullptr;
       } catch (const std::bad_alloc&) {
         return false;
       }
     }},
};

TEST(FaultSeamTest, TheChosenAllocationFailsOnceInEveryForm) {
  for (const AllocationForm& form : kAllocationForms) {
    SCOPED_TRACE(form.name);
    bool given[3];
    g_allocCount = 0;
    g_allocFailAt = 2;
    g_allocCounting = true;
    for (bool& g : given) g = form.allocates();
    g_allocCounting = false;
    g_allocFailAt = 0;
    EXPECT_TRUE(given[0]);
    EXPECT_FALSE(given[1]);
    EXPECT_TRUE(given[2]) << "the failure is used up";
    EXPECT_EQ(g_allocCount, 3);
  }
}

// ---------------------------------------------------------------------------------------
// The sweeps
// ---------------------------------------------------------------------------------------

TEST_F(FaultSweepTest, EveryFailingGdiObjectCreation) {
  std::vector<uint8_t> picture;
  Session clean = CleanRun(&picture);
  ASSERT_GT(clean.gdiCreations, 0);
  std::string range = "n = 1.." + std::to_string(clean.gdiCreations) + ", every one";
  Sweep(Kind::Gdi, Every(clean.gdiCreations), picture, clean, range);
}

TEST_F(FaultSweepTest, EveryFailingWindowCreation) {
  std::vector<uint8_t> picture;
  Session clean = CleanRun(&picture);
  ASSERT_GT(clean.windowCreations, 0);
  std::string range = "n = 1.." + std::to_string(clean.windowCreations) + ", every one";
  Sweep(Kind::Window, Every(clean.windowCreations), picture, clean, range);
}

TEST_F(FaultSweepTest, FailingAllocations) {
  std::vector<uint8_t> picture;
  Session clean = CleanRun(&picture);
  ASSERT_GT(clean.allocations, 0);
  long dense = kDenseAllocations;
  if (const char* env = std::getenv("WELCOME_FAULT_ALLOC_DENSE"))
    dense = std::strcmp(env, "all") == 0 ? clean.allocations : std::atol(env);
  if (dense > clean.allocations) dense = clean.allocations;
  std::vector<long> ns = Every(dense);
  long stride = 1;
  if (dense < clean.allocations) {
    stride = (clean.allocations - dense + kStrideRuns - 1) / kStrideRuns;
    for (long n = dense + stride; n <= clean.allocations; n += stride) ns.push_back(n);
    if (ns.back() != clean.allocations) ns.push_back(clean.allocations);
  }
  std::string range = "n = 1.." + std::to_string(clean.allocations) + ", every one up to " + std::to_string(dense) +
                      (dense < clean.allocations ? ", then one in " + std::to_string(stride) + " and the last" : "");
  Sweep(Kind::Allocation, ns, picture, clean, range);
}

}  // namespace
