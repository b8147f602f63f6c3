#include "MenuApp.h"

#include "MenuDialog.h"

BEGIN_MESSAGE_MAP(CMenuApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CMenuApp::CMenuApp() {}

CMenuApp::~CMenuApp() {}

BOOL CMenuApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();

  CMenuDialog dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}

CMenuApp theApp;
