// The test program's application object: it records the help requests and the commands
// that reach it through command routing.
#pragma once

#include <vector>

#include "Framework.h"

#define ID_TEST_APP_COMMAND 0x8123

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("FrameworkTest") {}
  void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override {
    helpCalls.push_back({dwData, nCmd});
  }
  afx_msg void OnAppCommand() { ++appCommands; }
  void Reset() {
    helpCalls.clear();
    appCommands = 0;
    m_pMainWnd = NULL;
  }

  struct HelpCall {
    DWORD_PTR data;
    UINT cmd;
  };
  std::vector<HelpCall> helpCalls;
  int appCommands = 0;

  DECLARE_MESSAGE_MAP()
};

extern CTestApp theApp;
