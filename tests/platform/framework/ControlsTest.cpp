// The control wrappers: buttons, statics and the tooltip.
#include "WindowFixture.h"

namespace {

class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = CWnd::FromHandle(MakeTopLevel());
  }
  CWnd* parent = nullptr;
};

TEST_F(ControlsTest, ButtonStyleAndState) {
  CButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(5, 5, 60, 30), parent, 11));
  EXPECT_EQ(button.GetButtonStyle(), (UINT)BS_DEFPUSHBUTTON);
  button.SetButtonStyle(BS_OWNERDRAW, FALSE);
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_OWNERDRAW);
  EXPECT_EQ(button.GetState() & BST_PUSHED, 0u);
  button.SetState(TRUE);
  EXPECT_NE(button.GetState() & BST_PUSHED, 0u);
  button.SetState(FALSE);
  EXPECT_EQ(button.GetState() & BST_PUSHED, 0u);
  CString text;
  button.GetWindowText(text);
  EXPECT_STREQ(text, "Go");
}

TEST_F(ControlsTest, StaticIcon) {
  CStatic label;
  ASSERT_TRUE(label.Create("", WS_CHILD | SS_ICON, CRect(0, 0, 32, 32), parent));
  HICON icon = ::LoadIconA(NULL, IDI_APPLICATION);
  label.SetIcon(icon);
  EXPECT_EQ(label.GetIcon(), icon);
}

TEST_F(ControlsTest, ToolTipToolsWithAnIdAndARectangleAreNotSubclassed) {
  CStatic label;
  ASSERT_TRUE(label.Create("www.example", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), parent, 12));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&label));
  EXPECT_EQ(tip.GetOwner(), &label);
  EXPECT_TRUE(tip.GetStyle() & WS_POPUP);
  CRect rc(0, 0, 80, 16);
  EXPECT_TRUE(tip.AddTool(&label, "http://www.example", &rc, 1));
  EXPECT_EQ(tip.GetToolCount(), 1);
  TOOLINFO ti;
  ASSERT_TRUE(tip.GetToolInfo(ti, &label, 1));
  EXPECT_EQ(ti.uFlags & TTF_SUBCLASS, 0u);
  EXPECT_EQ(ti.hwnd, label.m_hWnd);
  EXPECT_EQ(ti.uId, 1u);
  EXPECT_EQ(CRect(ti.rect), rc);
  CString text;
  tip.GetText(text, &label, 1);
  EXPECT_STREQ(text, "http://www.example");
  tip.UpdateTipText("changed", &label, 1);
  tip.GetText(text, &label, 1);
  EXPECT_STREQ(text, "changed");
  tip.Activate(FALSE);
  MSG msg{label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, {3, 3}};
  tip.RelayEvent(&msg);
  tip.DelTool(&label, 1);
  EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(ControlsTest, ToolTipWithoutAWindowDoesNothing) {
  CToolTipCtrl tip;
  CStatic label;
  EXPECT_FALSE(tip.AddTool(&label, "x", NULL, 1));
  tip.UpdateTipText("y", &label, 1);
  tip.Activate(TRUE);
  EXPECT_EQ(tip.GetToolCount(), 0);
}

}  // namespace
