// The headless display: surfaces, z-order, the scripted input queue, focus, the test clock,
// the idle handler and PNG output.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

using display::Event;
using display::EventType;

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display::Reset();
    display::UseHeadless(320, 240);
    d = display::Current();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->IsHeadless());
  }
  void TearDown() override { display::Reset(); }

  int Shown(int x, int y, int w, int h, bool popup = false) {
    display::WindowOptions o;
    o.popup = popup;
    o.decorated = !popup;
    int id = d->CreateWindow(x, y, w, h, "w", o);
    d->Show(id, true);
    return id;
  }
  void Fill(int id, uint32_t colour) {
    display::Surface* s = d->GetSurface(id);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) s->pixels[y * s->stride + x] = colour;
  }
  // Reads every queued event, without letting the clock move.
  std::vector<Event> Drain() {
    std::vector<Event> out;
    while (headless::QueuedEvents() > 0) {
      Event e;
      if (!d->WaitEvent(e, static_cast<int64_t>(d->NowMs()))) break;
      out.push_back(e);
    }
    return out;
  }
  std::vector<EventType> Types(const std::vector<Event>& events) {
    std::vector<EventType> out;
    for (const Event& e : events) out.push_back(e.type);
    return out;
  }

  display::Display* d = nullptr;
};

TEST_F(HeadlessTest, ChosenByTheEnvironmentOrByTheTest) {
  EXPECT_EQ(headless::Get(), d);
  int w = 0, h = 0;
  d->GetScreenSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // Asking again for the same screen keeps the display and its windows.
  int id = d->CreateWindow(0, 0, 4, 4, "kept", {});
  display::UseHeadless(320, 240);
  EXPECT_EQ(display::Current(), d);
  EXPECT_EQ(headless::Title(id), "kept");
}

TEST_F(HeadlessTest, SurfacesKeepTheirPixelsAcrossAResize) {
  int id = d->CreateWindow(10, 20, 3, 2, "title", {});
  ASSERT_GT(id, 0);
  display::Surface* s = d->GetSurface(id);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 3);
  EXPECT_EQ(s->height, 2);
  EXPECT_EQ(s->stride, 3);
  s->pixels[1 * s->stride + 2] = 0x00112233;
  EXPECT_EQ(headless::PixelAt(id, 2, 1), 0x00112233u);
  d->MoveResize(id, 5, 6, 5, 1);
  s = d->GetSurface(id);
  EXPECT_EQ(s->width, 5);
  EXPECT_EQ(s->height, 1);
  EXPECT_EQ(headless::PixelAt(id, 2, 1), 0u);  // that row is gone
  d->MoveResize(id, 5, 6, 5, 2);
  EXPECT_EQ(headless::PixelAt(id, 2, 1), 0u);  // and comes back cleared
  int x, y, w, h;
  headless::Geometry(id, x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{5, 6, 5, 2}));
  EXPECT_EQ(headless::PixelAt(id, -1, 0), 0u);
  EXPECT_EQ(headless::PixelAt(id, 5, 0), 0u);
  EXPECT_EQ(d->GetSurface(id + 100), nullptr);
  EXPECT_EQ(d->CreateWindow(0, 0, -1, 5, "bad", {}), 0);
  d->DestroyWindow(id);
  EXPECT_EQ(d->GetSurface(id), nullptr);
  d->DestroyWindow(id);  // twice: nothing happens
}

TEST_F(HeadlessTest, WindowsListsTheShownOnesBottomToTop) {
  int a = Shown(0, 0, 10, 10);
  int b = Shown(5, 5, 10, 10);
  int hidden = d->CreateWindow(0, 0, 10, 10, "h", {});
  EXPECT_EQ(headless::Windows(), (std::vector<int>{a, b}));
  d->Raise(a);
  EXPECT_EQ(headless::Windows(), (std::vector<int>{b, a}));
  d->Show(hidden, true);
  EXPECT_EQ(headless::Windows(), (std::vector<int>{b, a, hidden}));
  d->Show(a, false);
  EXPECT_EQ(headless::Windows(), (std::vector<int>{b, hidden}));
  d->SetTitle(b, "Welcome");
  EXPECT_EQ(headless::Title(b), "Welcome");
}

TEST_F(HeadlessTest, MouseInputGoesToTheWindowUnderThePointer) {
  int back = Shown(0, 0, 100, 100);
  int front = Shown(50, 50, 100, 100);
  Drain();
  headless::MouseMove(20, 20);
  headless::MouseMove(60, 60);
  headless::MouseMove(300, 10);  // off our windows: told once, with window 0
  headless::MouseMove(310, 10);  // still off: not queued, but the pointer moves
  std::vector<Event> ev = Drain();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].window, back);
  EXPECT_EQ(ev[1].window, front);
  EXPECT_EQ(ev[1].x, 60);
  EXPECT_EQ(ev[2].window, 0);
  EXPECT_EQ(ev[2].x, 300);
  EXPECT_EQ(ev[1].y, 60);
  int px, py;
  d->GetPointer(px, py);
  EXPECT_EQ(px, 310);
  EXPECT_EQ(py, 10);
}

TEST_F(HeadlessTest, APressKeepsItsWindowUntilRelease) {
  int back = Shown(0, 0, 100, 100);
  int front = Shown(50, 50, 100, 100);
  Drain();
  headless::Click(60, 60);
  headless::MouseMove(10, 10);
  EXPECT_EQ(Types(Drain()), (std::vector<EventType>{EventType::MouseMove, EventType::MouseDown, EventType::MouseUp,
                                                    EventType::MouseMove}));
  headless::MouseDown(1);  // on `back`: it is raised and focused first
  headless::MouseMove(70, 70);
  headless::MouseUp(1);
  std::vector<Event> ev = Drain();
  ASSERT_EQ(Types(ev), (std::vector<EventType>{EventType::FocusLost, EventType::FocusGained, EventType::MouseDown,
                                               EventType::MouseMove, EventType::MouseUp}));
  EXPECT_EQ(ev[0].window, front);
  for (size_t i = 1; i < ev.size(); ++i) EXPECT_EQ(ev[i].window, back) << i;
  EXPECT_EQ(headless::Windows(), (std::vector<int>{front, back}));
  headless::MouseUp(1);  // not pressed: nothing
  EXPECT_TRUE(Drain().empty());
}

// Capture takes no grab: moves off our windows are told once (the leave); only a held button
// keeps them coming to the window it was pressed on, and the release off our windows is
// followed by the leave.
TEST_F(HeadlessTest, CaptureTakesNoGrabOnlyAHeldButtonDoes) {
  int a = Shown(0, 0, 50, 50);
  Drain();
  headless::MouseMove(10, 10);
  d->CaptureMouse(true);
  EXPECT_TRUE(headless::MouseCaptured());
  headless::MouseMove(200, 200);
  headless::MouseMove(201, 201);
  std::vector<Event> ev = Drain();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].window, 0);
  EXPECT_EQ(ev[1].x, 200);

  headless::MouseMove(10, 10);
  headless::MouseDown(1);
  headless::MouseMove(300, 300);
  headless::MouseMove(301, 301);
  headless::MouseUp(1);
  d->CaptureMouse(false);
  headless::MouseMove(302, 302);
  ev = Drain();
  ASSERT_EQ(Types(ev), (std::vector<EventType>{EventType::MouseMove, EventType::MouseDown, EventType::MouseMove,
                                               EventType::MouseMove, EventType::MouseUp, EventType::MouseMove}));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ev[i].window, a) << i;
  EXPECT_EQ(ev[3].x, 301);
  EXPECT_EQ(ev[5].window, 0) << "the release off our windows is followed by the leave";
  EXPECT_EQ(ev[5].x, 301);
}

// Buttons held since a press off our windows hold nothing for us: moves go to the window under
// the pointer and leaving our windows is told, as without buttons. A press on one of ours then
// holds the pointer for it until every button is up, as a first press does: the releases off
// our windows come to it, and the leave follows the last.
TEST_F(HeadlessTest, ButtonsPressedOffOurWindowsHoldNothingUntilAPressOnOne) {
  int a = Shown(0, 0, 50, 50);
  headless::SetFocusedWindow(0);  // another program in front
  headless::MouseMove(200, 200);
  Drain();
  headless::MouseDown(3);  // off our windows: not told
  headless::MouseMove(10, 10);
  headless::MouseMove(200, 200);
  headless::MouseMove(210, 210);
  headless::MouseMove(20, 20);
  headless::MouseDown(1);
  headless::MouseMove(300, 300);
  headless::MouseUp(1);
  headless::MouseUp(3);
  struct Seen {
    EventType type;
    int window, x;
    bool operator==(const Seen& o) const { return type == o.type && window == o.window && x == o.x; }
  };
  std::vector<Seen> seen;
  for (const Event& e : Drain()) seen.push_back(Seen{e.type, e.window, e.x});
  const std::vector<Seen> expected = {
      {EventType::MouseMove, a, 10},   {EventType::MouseMove, 0, 200},  // the leave; 210 is not told
      {EventType::MouseMove, a, 20},   {EventType::MouseDown, a, 20},  {EventType::MouseMove, a, 300},
      {EventType::MouseUp, a, 300},    {EventType::MouseUp, a, 300},   {EventType::MouseMove, 0, 300},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << i;
  EXPECT_EQ(headless::FocusedWindow(), 0) << "the desktop gives no focus for a press while another button is held";
}

TEST_F(HeadlessTest, DoubleClickMarksTheSecondPress) {
  Shown(0, 0, 50, 50);
  Drain();
  headless::DoubleClick(5, 6);
  std::vector<Event> ev = Drain();
  std::vector<int> clicks;
  for (const Event& e : ev)
    if (e.type == EventType::MouseDown) clicks.push_back(e.clicks);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
}

TEST_F(HeadlessTest, KeysGoToTheFocusedWindowOnly) {
  int a = Shown(0, 0, 50, 50);
  int tip = Shown(10, 10, 20, 10, /*popup=*/true);  // a tooltip takes no focus
  EXPECT_EQ(headless::FocusedWindow(), a);
  Drain();
  headless::Key(0x1B, display::kModShift);
  std::vector<Event> ev = Drain();
  ASSERT_EQ(Types(ev), (std::vector<EventType>{EventType::KeyDown, EventType::KeyUp}));
  EXPECT_EQ(ev[0].window, a);
  EXPECT_EQ(ev[0].vk, 0x1B);
  EXPECT_EQ(ev[0].mods, display::kModShift);
  headless::SetFocusedWindow(0);  // another application in front
  EXPECT_EQ(Types(Drain()), (std::vector<EventType>{EventType::FocusLost}));
  headless::Key('A');
  EXPECT_TRUE(Drain().empty());
  headless::SetFocusedWindow(a);
  EXPECT_EQ(Types(Drain()), (std::vector<EventType>{EventType::FocusGained}));
  (void)tip;
}

TEST_F(HeadlessTest, HeldModifiersReachLaterEvents) {
  Shown(0, 0, 50, 50);
  Drain();
  headless::KeyDown(0x11);  // VK_CONTROL
  headless::Click(5, 5);
  headless::KeyUp(0x11);
  headless::Click(6, 6);
  std::vector<unsigned> mods;
  for (const Event& e : Drain())
    if (e.type == EventType::MouseDown) mods.push_back(e.mods);
  EXPECT_EQ(mods, (std::vector<unsigned>{display::kModCtrl, 0u}));
}

TEST_F(HeadlessTest, FocusPassesOnWhenTheFocusedWindowGoes) {
  int a = Shown(0, 0, 50, 50);
  int b = Shown(0, 0, 50, 50);
  EXPECT_EQ(headless::FocusedWindow(), b);
  d->DestroyWindow(b);
  EXPECT_EQ(headless::FocusedWindow(), a);
  d->Minimize(a);
  EXPECT_TRUE(headless::IsMinimized(a));
  EXPECT_EQ(headless::FocusedWindow(), 0);
  headless::RestoreWindow(a);
  EXPECT_FALSE(headless::IsMinimized(a));
  EXPECT_EQ(headless::FocusedWindow(), a);
  std::vector<EventType> types = Types(Drain());
  EXPECT_EQ(types, (std::vector<EventType>{EventType::FocusGained, EventType::FocusLost, EventType::FocusGained,
                                           EventType::Minimized, EventType::FocusLost, EventType::Restored,
                                           EventType::FocusGained}));
}

TEST_F(HeadlessTest, CloseBoxQueuesClose) {
  int a = Shown(0, 0, 50, 50);
  Drain();
  headless::CloseBox(a);
  headless::CloseBox(a + 7);  // unknown window: nothing
  std::vector<Event> ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, EventType::Close);
  EXPECT_EQ(ev[0].window, a);
}

TEST_F(HeadlessTest, TheClockMovesOnlyWhenAskedOrAtADeadline) {
  EXPECT_EQ(d->NowMs(), 0u);
  headless::Advance(40);
  EXPECT_EQ(headless::Now(), 40u);
  d->SleepMs(5000);
  EXPECT_EQ(d->NowMs(), 5040u);
  Event e;
  // Nothing queued: the wait jumps to the deadline at once and reports it.
  EXPECT_FALSE(d->WaitEvent(e, 6000));
  EXPECT_EQ(d->NowMs(), 6000u);
  // A deadline already passed leaves the clock alone.
  EXPECT_FALSE(d->WaitEvent(e, 10));
  EXPECT_EQ(d->NowMs(), 6000u);
}

TEST_F(HeadlessTest, InputMadeDuringASleepStaysQueued) {
  int a = Shown(0, 0, 50, 50);
  Drain();
  headless::Click(1, 1);
  d->SleepMs(2000);
  Event e;
  ASSERT_TRUE(d->WaitEvent(e, 2000 + 10));
  EXPECT_EQ(e.type, EventType::MouseMove);
  EXPECT_EQ(e.window, a);
  EXPECT_EQ(e.timeMs, 0u);  // stamped when it was made
  EXPECT_EQ(d->NowMs(), 2000u);
}

TEST_F(HeadlessTest, WakeReturnsAnEmptyEvent) {
  d->Wake();
  Event e;
  e.type = EventType::Close;
  ASSERT_TRUE(d->WaitEvent(e, -1));
  EXPECT_EQ(e.type, EventType::None);
}

TEST_F(HeadlessTest, WithoutAHandlerAnEndlessWaitQuits) {
  Event e;
  ASSERT_TRUE(d->WaitEvent(e, -1));
  EXPECT_EQ(e.type, EventType::Quit);
}

TEST_F(HeadlessTest, AnEndlessRunOfTimersQuitsAfterTenMinutesOfTestTime) {
  Event e;
  int jumps = 0;
  for (; jumps < 100000; ++jumps) {
    if (d->WaitEvent(e, static_cast<int64_t>(d->NowMs()) + 40)) break;
  }
  EXPECT_EQ(e.type, EventType::Quit);
  EXPECT_EQ(jumps, 10 * 60 * 1000 / 40);
}

TEST_F(HeadlessTest, TheIdleHandlerFeedsInputUntilItIsDone) {
  int a = Shown(0, 0, 50, 50);
  Drain();
  int calls = 0;
  headless::SetIdleHandler([&] {
    ++calls;
    if (calls == 1) headless::Key('X');
    return calls < 3;
  });
  Event e;
  ASSERT_TRUE(d->WaitEvent(e, -1));
  EXPECT_EQ(e.type, EventType::KeyDown);
  EXPECT_EQ(e.window, a);
  ASSERT_TRUE(d->WaitEvent(e, -1));
  EXPECT_EQ(e.type, EventType::KeyUp);
  EXPECT_EQ(calls, 1);  // the queue was not empty
  // Second call: true but nothing queued, so with a deadline the clock jumps.
  EXPECT_FALSE(d->WaitEvent(e, 100));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(d->NowMs(), 100u);
  // Third call says it is done: the wait returns Quit, with or without a deadline.
  ASSERT_TRUE(d->WaitEvent(e, 200));
  EXPECT_EQ(e.type, EventType::Quit);
  EXPECT_EQ(d->NowMs(), 100u);
  ASSERT_TRUE(d->WaitEvent(e, -1));
  EXPECT_EQ(e.type, EventType::Quit);
}

TEST_F(HeadlessTest, CursorsAndIcons) {
  display::SystemCursor which = display::SystemCursor::Arrow;
  EXPECT_TRUE(headless::CursorIsSystem(&which));
  display::Image hand;
  hand.width = 2;
  hand.height = 1;
  hand.hotX = 1;
  hand.argb = {0xFF000000, 0x00000000};
  d->SetCursor(&hand, display::SystemCursor::Arrow);
  EXPECT_FALSE(headless::CursorIsSystem(&which));
  display::Image got;
  ASSERT_TRUE(headless::CursorImage(&got));
  EXPECT_EQ(got.argb, hand.argb);
  EXPECT_EQ(got.hotX, 1);
  d->SetCursor(nullptr, display::SystemCursor::Wait);
  EXPECT_TRUE(headless::CursorIsSystem(&which));
  EXPECT_EQ(which, display::SystemCursor::Wait);
  EXPECT_FALSE(headless::CursorImage(&got));
  int a = Shown(0, 0, 5, 5);
  EXPECT_FALSE(headless::WindowIcon(a, &got));
  d->SetIcon(a, hand);
  ASSERT_TRUE(headless::WindowIcon(a, &got));
  EXPECT_EQ(got.width, 2);
}

// Reads a PNG back with libpng as rows of 0x00RRGGBB.
bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
  return true;
}

TEST_F(HeadlessTest, SavePngWritesAWindowAndTheComposedScreen) {
  int a = Shown(10, 10, 4, 3);
  int b = Shown(12, 11, 4, 3);
  int hidden = d->CreateWindow(0, 0, 320, 240, "covers all but hidden", {});
  Fill(a, 0x00FF0000);
  Fill(b, 0x000000FF);
  Fill(hidden, 0x0000FF00);
  display::Surface* s = d->GetSurface(a);
  s->pixels[0] = 0x00123456;
  std::string dir = ::testing::TempDir();
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(headless::SavePng(a, dir + "/one.png"));
  ASSERT_TRUE(ReadPng(dir + "/one.png", w, h, px));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(px[0], 0x00123456u);
  EXPECT_EQ(px[5], 0x00FF0000u);

  ASSERT_TRUE(headless::SavePng(0, dir + "/screen.png"));
  ASSERT_TRUE(ReadPng(dir + "/screen.png", w, h, px));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 240);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  const uint32_t desktop = at(0, 0);
  EXPECT_NE(desktop, 0x0000FF00u);          // the hidden window is not drawn
  EXPECT_EQ(at(10, 10), 0x00123456u);       // a's corner
  EXPECT_EQ(at(11, 11), 0x00FF0000u);       // a alone
  EXPECT_EQ(at(12, 11), 0x000000FFu);       // b over a
  EXPECT_EQ(at(15, 13), 0x000000FFu);       // b alone
  EXPECT_EQ(at(16, 13), desktop);           // right of b
  EXPECT_EQ(at(9, 10), desktop);
  d->Raise(a);
  ASSERT_TRUE(headless::SavePng(0, dir + "/screen2.png"));
  ASSERT_TRUE(ReadPng(dir + "/screen2.png", w, h, px));
  EXPECT_EQ(at(12, 11), 0x00FF0000u);  // a over b now

  EXPECT_FALSE(headless::SavePng(a, "/nonexistent-dir/x.png"));
  EXPECT_FALSE(headless::SavePng(a + 100, dir + "/none.png"));
}

TEST_F(HeadlessTest, AWindowPartlyOffTheScreenIsClipped) {
  int a = Shown(-2, 238, 4, 4);
  Fill(a, 0x00ABCDEF);
  std::string path = ::testing::TempDir() + "/clip.png";
  ASSERT_TRUE(headless::SavePng(0, path));
  int w, h;
  std::vector<uint32_t> px;
  ASSERT_TRUE(ReadPng(path, w, h, px));
  EXPECT_EQ(px[238 * w + 0], 0x00ABCDEFu);
  EXPECT_EQ(px[239 * w + 1], 0x00ABCDEFu);
  EXPECT_NE(px[239 * w + 2], 0x00ABCDEFu);
}

TEST_F(HeadlessTest, PresentIsCounted) {
  int a = Shown(0, 0, 10, 10);
  int r[8] = {0, 0, 5, 5, 100, 100, 5, 5};
  d->Present(a, r, 2);
  d->Present(a, r, 0);
  EXPECT_EQ(headless::PresentCount(a), 1);
}

TEST(HeadlessReset, ResetDropsEverything) {
  display::UseHeadless(200, 100);
  display::Display* d = display::Current();
  int id = d->CreateWindow(0, 0, 5, 5, "x", {});
  d->Show(id, true);
  headless::Advance(10);
  display::Reset();
  display::Display* fresh = display::Current();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsHeadless());
  EXPECT_TRUE(headless::Windows().empty());
  EXPECT_EQ(headless::Now(), 0u);
  display::Reset();
}

}  // namespace
