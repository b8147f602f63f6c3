// The application object: CWinThread's loop and idle time, CWinApp's names, wait cursor
// and help, the framework's globals and AfxWinMain.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "Internal.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = NULL;
HINSTANCE g_hResource = NULL;

}  // namespace

namespace framework_test {
void DeleteTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
}
}  // namespace framework_test

// ---------------------------------------------------------------------------------------
// Exceptions out of handlers
// ---------------------------------------------------------------------------------------
namespace afx {

LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) {
  LRESULT result = 0;
  if (CWinThread* thread = AfxGetThread()) {
    result = thread->ProcessWndProcException(e, pMsg);
  } else {
    e->ReportError(MB_ICONEXCLAMATION);
    if (pMsg->message == WM_CREATE) result = -1;
    else if (pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, NULL);
  }
  e->Delete();
  return result;
}

}  // namespace afx

// ---------------------------------------------------------------------------------------
// CWinThread
// ---------------------------------------------------------------------------------------
CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(FALSE), m_nThreadID(::GetCurrentThreadId()), m_msgCur() {}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  e->ReportError(MB_ICONEXCLAMATION);
  if (pMsg != NULL) {
    if (pMsg->message == WM_CREATE) return -1;  // the window is not created
    if (pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, NULL);
  }
  return 0;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  CWnd* pMain = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(SafeHwnd(pMain), pMsg)) return TRUE;
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, NULL, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0 && afx::State().dispatchDepth == 0) framework_test::DeleteTempMaps();
  return FALSE;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG peek;
  for (;;) {
    while (bIdle && !::PeekMessageA(&peek, NULL, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&peek, NULL, 0, 0, PM_NOREMOVE));
  }
}

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

// ---------------------------------------------------------------------------------------
// CWinApp
// ---------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(NULL),
      m_hPrevInstance(NULL),
      m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(NULL),
      m_pszExeName(NULL),
      m_pszHelpFilePath(NULL),
      m_pszProfileName(NULL),
      m_pszRegistryKey(NULL),
      m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(NULL) {
  if (lpszAppName != NULL) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.c_str();
  }
  m_cmdLine.clear();
  g_pApp = this;
}

CWinApp::~CWinApp() {
  if (g_pApp == this) g_pApp = NULL;
}

CString AFXAPI AfxHelpPathFromModule(LPCTSTR lpszModulePath) {
  CString path(lpszModulePath);
  // Only a dot in the file name itself counts: a folder such as "my.app" keeps its name.
  int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  int dot = path.ReverseFind('.');
  if (dot > slash) path = path.Left(dot);
  return path + ".HLP";
}

void CWinApp::SetModuleState(HINSTANCE hInstance, LPCTSTR lpCmdLine, int nCmdShow) {
  m_hInstance = hInstance;
  m_cmdLine = lpCmdLine != NULL ? lpCmdLine : "";
  m_lpCmdLine = &m_cmdLine[0];
  m_nCmdShow = nCmdShow;

  char module[MAX_PATH + 1] = {0};
  DWORD n = ::GetModuleFileNameA(hInstance, module, MAX_PATH);
  if (n > MAX_PATH) n = MAX_PATH;
  module[n] = '\0';
  m_helpPath = (LPCTSTR)AfxHelpPathFromModule(module);
  m_pszHelpFilePath = m_helpPath.c_str();

  // The program's name: its file name without the extension.
  CString name(module);
  int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  name = name.Mid(slash + 1);
  int dot = name.ReverseFind('.');
  if (dot > 0) name = name.Left(dot);
  m_exeName = (LPCTSTR)name;
  m_pszExeName = m_exeName.c_str();
  if (m_pszAppName == NULL) {
    m_appName = m_exeName;
    m_pszAppName = m_appName.c_str();
  }
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCEA(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorA(NULL, lpszCursorName); }
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEA(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconA(NULL, lpszIconName); }

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

int CWinApp::Run() {
  if (m_pMainWnd == NULL) {
    // Nothing to run: no main window was made.
    AfxPostQuitMessage(0);
  }
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

void CWinApp::DoWaitCursor(int nCode) {
  if (nCode < 0 && m_nWaitCursorCount <= 0) {
    // An end without a begin: nothing to restore.
    m_nWaitCursorCount = 0;
    return;
  }
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount > 0) {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(NULL, IDC_WAIT));
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
  } else {
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  CWnd* pMain = AfxGetMainWnd();
  HWND hWnd = SafeHwnd(pMain);
  if (hWnd == NULL) hWnd = ::GetActiveWindow();
  afx::CallHelpViewer(hWnd, m_pszHelpFilePath, nCmd, dwData);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  CWnd* pMain = AfxGetMainWnd();
  return ::MessageBoxA(SafeHwnd(pMain), lpszPrompt, m_pszAppName != NULL ? m_pszAppName : "", nType);
}

void CWinApp::OnHelp() {
  CWnd* pWnd = AfxGetMainWnd();
  if (pWnd == NULL || pWnd->m_hWnd == NULL) pWnd = CWnd::GetActiveWindow();
  if (pWnd != NULL) pWnd->OnHelp();
  else OnHelpIndex();
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }
void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }

void CWinApp::OnAppExit() {
  if (m_pMainWnd != NULL && m_pMainWnd->m_hWnd != NULL) m_pMainWnd->SendMessage(WM_CLOSE);
  else AfxPostQuitMessage(0);
}

// ---------------------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------------------
CWinApp* AFXAPI AfxGetApp() { return g_pApp; }
CWinThread* AFXAPI AfxGetThread() { return g_pApp; }

CWnd* AFXAPI AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread != NULL ? thread->GetMainWnd() : NULL;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  if (g_pApp != NULL && g_pApp->m_hInstance != NULL) return g_pApp->m_hInstance;
  return ::GetModuleHandleA(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle() { return g_hResource != NULL ? g_hResource : AfxGetInstanceHandle(); }
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

LPCTSTR AFXAPI AfxGetAppName() {
  return g_pApp != NULL && g_pApp->m_pszAppName != NULL ? g_pApp->m_pszAppName : "";
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  if (g_pApp != NULL) return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(NULL, lpszText, "", nType);
}

BOOL AFXAPI AfxPumpMessage() {
  CWinThread* thread = AfxGetThread();
  if (thread != NULL) return thread->PumpMessage();
  MSG msg;
  if (!::GetMessageA(&msg, NULL, 0, 0)) return FALSE;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
  return TRUE;
}

void AFXAPI AfxEnableControlContainer(COccManager*) {}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (app == NULL) return FALSE;
  app->SetModuleState(hInstance, lpCmdLine, nCmdShow);
  app->m_hPrevInstance = hPrevInstance;
  return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (app == NULL || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
  int code;
  if (!app->InitApplication()) {
    code = -1;
  } else if (!app->InitInstance()) {
    if (app->m_pMainWnd != NULL && app->m_pMainWnd->m_hWnd != NULL) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  framework_test::DeleteTempMaps();
  return code;
}
