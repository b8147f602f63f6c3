// What a screen reader is told about a window's controls, from the live windows: roles, names
// from texts and from the labels beside a button without text, descriptions, a link found by
// the address its tooltip shows, what is left out, the reading order, and the actions.
#include <string>
#include <vector>

#include "Fixture.h"
#include "access/Accessible.h"
#include "user/Hooks.h"

namespace {

using namespace dlgtest;

class AccessibleTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    top = Parent(100, 100, 400, 260);
  }
  HWND Child(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | style, x, y, w, h, top,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(c, nullptr);
    return c;
  }
  // A tooltip of the window with one tool for `control`.
  void Tip(HWND control, const char* text) {
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, top, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = control;
    ti.uId = 7;
    ti.rect = RECT{0, 0, 10, 10};
    ti.lpszText = const_cast<char*>(text);
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  const a11y::Node* Find(const std::vector<a11y::Node>& nodes, HWND hwnd) {
    for (const a11y::Node& n : nodes)
      if (n.hwnd == hwnd) return &n;
    return nullptr;
  }
  HWND top = nullptr;
};

TEST_F(AccessibleTest, NamesDescriptionsAndRelationsComeFromTheWindows) {
  const DWORD shown = WS_VISIBLE;
  HWND icon = Child("Button", "", shown | WS_TABSTOP | BS_OWNERDRAW, 10, 10, 10, 40, 40);
  HWND title = Child("Static", "Title &One", shown, 11, 60, 8, 100, 14);
  HWND line1 = Child("Static", "first line", shown, 12, 60, 24, 150, 10);
  HWND line2 = Child("Static", " second \t line ", shown, 13, 60, 36, 150, 10);
  HWND save = Child("Button", "&Save && Quit", shown | WS_TABSTOP | BS_PUSHBUTTON, 20, 10, 80, 60, 20);
  HWND saveText = Child("Static", "Stores the work", shown, 21, 80, 82, 150, 10);
  HWND plain = Child("Static", "A&B", shown | SS_NOPREFIX, 30, 10, 120, 60, 10);
  HWND link = Child("Static", "x.example", shown | SS_NOTIFY | WS_TABSTOP, 40, 10, 150, 60, 10);
  HWND hint = Child("Static", "not a link", shown | SS_NOTIFY | WS_TABSTOP, 41, 10, 170, 60, 10);
  Child("Button", "Hidden", WS_TABSTOP | BS_PUSHBUTTON, 50, 200, 10, 40, 40);
  Child("Static", "", shown | SS_ICON, 60, 300, 10, 32, 32);
  Tip(link, "https://x.example/");
  Tip(hint, "just a hint");

  std::vector<a11y::Node> nodes = a11y::DescribeChildren(top);
  std::vector<HWND> order;
  for (const a11y::Node& n : nodes) order.push_back(n.hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{title, icon, line1, line2, save, saveText, plain, link, hint}))
      << "reading order, the hidden button and the icon left out";

  const a11y::Node* n = Find(nodes, icon);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->role, a11y::Role::PushButton);
  EXPECT_EQ(n->name, "Title One");
  EXPECT_EQ(n->description, "first line second line");
  EXPECT_EQ(n->labelledBy, title);
  EXPECT_EQ(n->describedBy, (std::vector<HWND>{line1, line2}));
  EXPECT_TRUE(n->focusable);
  EXPECT_EQ(Find(nodes, title)->labelFor, icon);
  EXPECT_EQ(Find(nodes, line2)->descriptionFor, icon);

  n = Find(nodes, save);
  EXPECT_EQ(n->name, "Save & Quit") << "its own text, mnemonics read";
  EXPECT_EQ(n->description, "Stores the work");
  EXPECT_EQ(n->labelledBy, nullptr);
  EXPECT_EQ(Find(nodes, saveText)->descriptionFor, save);

  n = Find(nodes, plain);
  EXPECT_EQ(n->role, a11y::Role::Label);
  EXPECT_EQ(n->name, "A&B") << "SS_NOPREFIX: no mnemonics";
  EXPECT_EQ(n->labelFor, nullptr);
  EXPECT_EQ(n->descriptionFor, nullptr);

  n = Find(nodes, link);
  EXPECT_EQ(n->role, a11y::Role::Link);
  EXPECT_EQ(n->name, "x.example");
  EXPECT_EQ(n->address, "https://x.example/");
  EXPECT_TRUE(n->focusable);
  EXPECT_EQ(Find(nodes, hint)->role, a11y::Role::Label) << "a tooltip that is no address makes no link";

  EXPECT_EQ(a11y::DescribeTop(top).name, "parent");
  EXPECT_EQ(a11y::DescribeChild(top, save).name, "Save & Quit");
  EXPECT_EQ(a11y::DescribeChild(top, nullptr).hwnd, nullptr);
}

// A message box is an alert, described by its text (the box's control 0xFFFF), so that a
// reader says what went wrong when it comes up; the window is a dialog otherwise.
TEST_F(AccessibleTest, AMessageBoxIsAnAlertDescribedByItsText) {
  EXPECT_EQ(a11y::DescribeTop(top).role, a11y::Role::Dialog);
  EXPECT_EQ(a11y::DescribeTop(top).description, "");
  Child("Static", "Unable to &go on", WS_VISIBLE, 0xFFFF, 10, 10, 200, 20);
  Child("Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 10, 40, 60, 20);
  const a11y::Node box = a11y::DescribeTop(top);
  EXPECT_EQ(box.role, a11y::Role::Alert);
  EXPECT_EQ(box.name, "parent");
  EXPECT_EQ(box.description, "Unable to go on");
  EXPECT_EQ(a11y::RowOf(a11y::Role::Alert).atspi, 2u);
  EXPECT_EQ(a11y::RowOf(a11y::Role::Alert).msaa, 0x08);
}

// Actions are posted: the reader's call returns before the click runs in the window's loop.
TEST_F(AccessibleTest, ActionsClickAsTheMouseDoes) {
  HWND button = Child("Button", "Go", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 10, 10, 60, 20);
  HWND link = Child("Static", "site", WS_VISIBLE | SS_NOTIFY | WS_TABSTOP, 40, 10, 50, 60, 10);
  HWND off = Child("Button", "Off", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 50, 10, 80, 60, 20);
  Tip(link, "http://site.example");
  auto commands = [] {
    std::vector<std::pair<int, int>> seen;
    for (const Logged& l : ParentLog())
      if (l.msg == WM_COMMAND) seen.emplace_back(LOWORD(l.wParam), HIWORD(l.wParam));
    return seen;
  };

  ParentLog().clear();
  EXPECT_TRUE(a11y::DoAction(a11y::DescribeChild(top, button)));
  EXPECT_TRUE(commands().empty()) << "nothing runs inside the call";
  Pump();
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{20, BN_CLICKED}}));

  ParentLog().clear();
  EXPECT_TRUE(a11y::DoAction(a11y::DescribeChild(top, link)));
  Pump();
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{40, STN_CLICKED}}));

  ParentLog().clear();
  EXPECT_FALSE(a11y::DoAction(a11y::DescribeChild(top, off)));
  EXPECT_FALSE(a11y::DescribeChild(top, off).focusable);
  Pump();
  EXPECT_TRUE(commands().empty());
  EXPECT_STREQ(a11y::ActionName(a11y::DescribeChild(top, link)), "click");
}

}  // namespace
