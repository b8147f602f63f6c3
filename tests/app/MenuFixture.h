// Runs the real menu dialog modally on the headless display and lets a test act inside its
// loop: each step runs when the loop falls idle, as a user would act on a shown window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Framework.h"
#include "MenuDialog.h"
#include "Testing.h"

struct ShellCall {
  std::string verb, file, parameters, directory;
  bool parametersNull = false;
  INT show = -1;
};

struct BoxCall {
  std::string text, caption;
  UINT type = 0;
};

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs DoModal; `steps` run one per idle moment of the loop; the last step should end the
  // dialog (Close). Returns DoModal's result.
  INT_PTR RunMenu(CMenuDialog& dlg, std::vector<std::function<void()>> steps);
  // Posts the click notification of a button to the dialog, as the button sends it.
  static void PostClick(CMenuDialog& dlg, int id);
  static void PressClose(CMenuDialog& dlg);

  // What the shell, the box and the pause were asked, in order ("shell", "box", "sleep N").
  std::vector<std::string> m_events;
  std::vector<ShellCall> m_shellCalls;
  std::vector<BoxCall> m_boxCalls;
  std::vector<DWORD> m_sleeps;
  intptr_t m_shellResult = 42;
  std::function<void()> m_onBox;  // runs inside the box, as a user acting while it is open
};
