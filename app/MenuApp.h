// The application object of the welcome menu: runs the menu dialog once, then ends.
#pragma once

#include "Framework.h"

class CMenuApp : public CWinApp {
 public:
  CMenuApp();
  virtual ~CMenuApp();

  // Runs the menu modally; returns FALSE so that the framework runs no message loop of its
  // own and the process ends when the menu closes.
  virtual BOOL InitInstance();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The program's one application object.
extern CMenuApp theApp;
