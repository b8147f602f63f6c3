// CDialog: modal and modeless dialogs from templates, initialisation and centring, OK and
// Cancel, help; and the data exchange with DDX_Control.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Internal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_lpDialogTemplate(NULL), m_nIDHelp(0), m_pParentWnd(NULL), m_hWndTop(NULL) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
  m_pParentWnd = pParentWnd;
  m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
  if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) {
    // A modeless dialog still open: destroy it while the object is still a dialog.
    ::DestroyWindow(m_hWnd);
  }
}

namespace {

LPCVOID LoadDialogTemplate(LPCTSTR lpszTemplateName) {
  if (lpszTemplateName == NULL) return NULL;
  HINSTANCE hInst = AfxGetResourceHandle();
  HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
  if (hResource == NULL) return NULL;
  HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
  if (hTemplate == NULL) return NULL;
  return ::LockResource(hTemplate);
}

// Style and position of a dialog template, extended (DLGTEMPLATEEX) or not.
bool ReadTemplateHeader(LPCVOID lpTemplate, DWORD* style, short* x, short* y) {
  if (lpTemplate == NULL) return false;
  const BYTE* p = (const BYTE*)lpTemplate;
  WORD ver, sig;
  std::memcpy(&ver, p, 2);
  std::memcpy(&sig, p + 2, 2);
  if (ver == 1 && sig == 0xFFFF) {
    std::memcpy(style, p + 12, 4);
    std::memcpy(x, p + 18, 2);
    std::memcpy(y, p + 20, 2);
  } else {
    std::memcpy(style, p, 4);
    std::memcpy(x, p + 10, 2);
    std::memcpy(y, p + 12, 2);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
  LPCVOID lpTemplate = LoadDialogTemplate(lpszTemplateName);
  if (lpTemplate == NULL) return FALSE;
  return CreateIndirect(lpTemplate, pParentWnd);
}

// Creates the window from the template with the creation hook set for this object. An
// exception out of the creation (memory ran out) takes the hook down and passes on.
HWND CDialog::CreateHooked(LPCVOID lpDialogTemplate, HWND hWndParent) {
  AfxHookWindowCreate(this);
  HWND hWnd = NULL;
  try {
    hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), static_cast<LPCDLGTEMPLATEA>(lpDialogTemplate),
                                        hWndParent, &AfxDlgProc, 0);
  } catch (...) {
    AfxUnhookWindowCreate();
    m_lpDialogTemplate = NULL;
    throw;
  }
  AfxUnhookWindowCreate();
  m_lpDialogTemplate = NULL;
  return hWnd;
}

BOOL CDialog::CreateIndirect(LPCVOID lpDialogTemplate, CWnd* pParentWnd) {
  if (m_hWnd != NULL || lpDialogTemplate == NULL) return FALSE;
  if (pParentWnd == NULL) pParentWnd = m_pParentWnd;
  HWND hWndParent = SafeHwnd(pParentWnd);
  if (hWndParent == NULL) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != this) hWndParent = SafeHwnd(pMain);
  }
  m_lpDialogTemplate = lpDialogTemplate;
  HWND hWnd = CreateHooked(lpDialogTemplate, hWndParent);
  if (hWnd == NULL) {
    if (m_hWnd != NULL) Detach();
    return FALSE;
  }
  if (m_hWnd == NULL && !SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  return m_hWnd == hWnd;
}

INT_PTR CDialog::DoModal() {
  LPCVOID lpTemplate = LoadDialogTemplate(m_lpszTemplateName);
  if (lpTemplate == NULL || m_hWnd != NULL) return -1;

  // The owner: the parent given, else the main window (never a child, never ourselves).
  HWND hWndParent = NULL;
  if (m_pParentWnd != NULL) hWndParent = SafeHwnd(CWnd::GetSafeOwner(m_pParentWnd));
  if (hWndParent == NULL) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != this) hWndParent = SafeHwnd(CWnd::GetSafeOwner(pMain));
  }
  BOOL bEnableParent = FALSE;
  if (hWndParent != NULL && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }

  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  m_lpDialogTemplate = lpTemplate;
  HWND hWnd = NULL;
  try {
    hWnd = CreateHooked(lpTemplate, hWndParent);
    if (hWnd != NULL && m_hWnd == NULL && !SubclassWindow(hWnd)) {
      ::DestroyWindow(hWnd);
      hWnd = NULL;
    }
    if (hWnd == NULL) {
      // Refused (WM_CREATE returned -1, or no window): nothing was shown.
      if (m_hWnd != NULL) Detach();
      m_nFlags &= ~WF_CONTINUEMODAL;
      m_nModalResult = -1;
    } else if (m_nFlags & WF_CONTINUEMODAL) {
      DWORD dwFlags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
      RunModalLoop(dwFlags);
    }
  } catch (...) {
    // An exception (memory ran out) passes on to the caller with the dialog gone and the
    // owner given back, as after any other end.
    m_nModalResult = -1;
    if (m_hWnd == NULL && hWnd != NULL && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);  // never attached
    EndModal(hWndParent, bEnableParent);
    throw;
  }
  EndModal(hWndParent, bEnableParent);
  return m_nModalResult;
}

void CDialog::EndModal(HWND hWndParent, BOOL bEnableParent) {
  // Hide before re-enabling the owner, so that activation goes straight back to it.
  if (m_hWnd != NULL)
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd && m_hWnd != NULL) ::SetActiveWindow(hWndParent);
  if (m_hWnd != NULL) DestroyWindow();
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  else m_nModalResult = nResult;
  if (m_hWnd != NULL) ::EndDialog(m_hWnd, nResult);
}

// ---------------------------------------------------------------------------------------
// Initialisation and centring
// ---------------------------------------------------------------------------------------
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
  if (pDlg == NULL) return TRUE;
  if (pDlg->m_bInHandleInitDialog) {
    pDlg->m_lInitDialogResult = pDlg->OnInitDialog();
    pDlg->m_bInitDialogDone = TRUE;
    return pDlg->m_lInitDialogResult;
  }
  // The dialog manager called us without going through the window procedure.
  CRect before;
  ::GetWindowRect(hWnd, &before);
  DWORD styleBefore = pDlg->GetStyle();
  BOOL result = pDlg->OnInitDialog();
  if (pDlg->m_hWnd == hWnd) pDlg->PostInitDialog(before, styleBefore);
  return result;
}

LRESULT CDialog::HandleInitDialog(WPARAM wParam, LPARAM lParam) {
  CRect before;
  GetWindowRect(&before);
  DWORD styleBefore = GetStyle();
  m_bInitDialogDone = FALSE;
  m_bInHandleInitDialog = TRUE;
  LRESULT result = Default();  // the dialog manager's handling calls our dialog procedure
  m_bInHandleInitDialog = FALSE;
  if (m_bInitDialogDone) result = m_lInitDialogResult;
  else result = OnInitDialog();
  m_bInitDialogDone = FALSE;
  if (m_hWnd != NULL) PostInitDialog(before, styleBefore);
  return result;
}

void CDialog::PostInitDialog(const RECT& rectOld, DWORD dwStyleOld) {
  // Centred only when the dialog was hidden, is still hidden and a popup, did not move
  // during OnInitDialog, and its template asks for it.
  if (dwStyleOld & WS_VISIBLE) return;
  if (GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
  CRect now;
  GetWindowRect(&now);
  if (now.left != rectOld.left || now.top != rectOld.top) return;
  if (!CheckAutoCenter()) return;
  CenterWindow();
}

BOOL CDialog::CheckAutoCenter() {
  DWORD style = 0;
  short x = 0, y = 0;
  if (!ReadTemplateHeader(m_lpDialogTemplate, &style, &x, &y)) return TRUE;
  if (style & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)) return FALSE;
  return x == 0 && y == 0;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;  // the dialog manager gives the focus to the first tab stop
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// ---------------------------------------------------------------------------------------
// Messages, commands and help
// ---------------------------------------------------------------------------------------
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // F1 asks the application for help on this dialog.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && ::GetKeyState(VK_SHIFT) >= 0 &&
      ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0 &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == NULL || pMain->m_hWnd == NULL) pMain = this;
    pMain->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
  }
  if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_F1) return TRUE;
  // Keyboard and mouse input goes through the dialog manager's navigation.
  bool key = pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x0109;
  bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
  if (!key && !mouse) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Only commands (not control notifications, not system commands) go further.
  if ((nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID == 0 || nID >= 0xF000) return FALSE;
  CWnd* pOwner = GetParent();
  if (pOwner != NULL && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinThread* pThread = AfxGetThread();
  if (pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0 && m_nIDHelp != 0) lParam = (LPARAM)(HID_BASE_RESOURCE + m_nIDHelp);
  if (lParam == 0) return FALSE;
  if (CWinApp* app = AfxGetApp()) app->WinHelp((DWORD_PTR)lParam, HELP_CONTEXT);
  return TRUE;
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)SafeHwnd(pWndCtrl), 1);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// ---------------------------------------------------------------------------------------
// Data exchange
// ---------------------------------------------------------------------------------------
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = NULL;
  if (m_pDlgWnd != NULL) m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
  if (hWndCtrl == NULL) Fail();  // no such control in the dialog
  m_idLastControl = (UINT)nIDC;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() { AfxThrowUserException(); }

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != NULL) return;  // already bound: left alone
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) pDX->Fail();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int n = ::GetWindowTextLengthA(hWndCtrl);
    LPTSTR buf = value.GetBuffer(n > 0 ? n : 0);
    int got = n > 0 ? ::GetWindowTextA(hWndCtrl, buf, n + 1) : 0;
    value.ReleaseBuffer(got > 0 ? got : 0);
  } else {
    ::SetWindowTextA(hWndCtrl, value);
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    char buf[64] = {0};
    ::GetWindowTextA(hWndCtrl, buf, (int)sizeof buf);
    char* end = NULL;
    long v = std::strtol(buf, &end, 10);
    if (end == buf || *end != '\0') pDX->Fail();
    value = (int)v;
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    ::SetWindowTextA(hWndCtrl, buf);
  }
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
  else ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
}
