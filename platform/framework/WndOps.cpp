// CWnd: creation and destruction, the modal loop, data exchange, help, and the wrappers
// over the window functions.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Internal.h"

using afx::State;

// ---------------------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------------------
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::set<std::string> names;
  char name[128];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground,
                (void*)hIcon);
  auto it = names.insert(name).first;
  WNDCLASSA wc{};
  if (!::GetClassInfoA(AfxGetInstanceHandle(), it->c_str(), &wc)) {
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = it->c_str();
    ::RegisterClassA(&wc);
  }
  return it->c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == NULL) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW), NULL, NULL);
  }
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, SafeHwnd(pParentWnd),
                  (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, SafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != NULL) return FALSE;  // one window per object
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = NULL;
  try {
    hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                             cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  } catch (...) {
    AfxUnhookWindowCreate();  // memory ran out: the hook goes and the exception passes on
    throw;
  }
  AfxUnhookWindowCreate();
  if (hWnd == NULL) {
    if (m_hWnd != NULL) Detach();
    return FALSE;
  }
  if (m_hWnd == NULL) {
    // The hook did not reach this window: attach it now.
    BOOL attached = FALSE;
    try {
      attached = SubclassWindow(hWnd);
    } catch (...) {
      if (m_hWnd == NULL && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
      throw;
    }
    if (!attached) {
      ::DestroyWindow(hWnd);
      return FALSE;
    }
  }
  return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == NULL) return FALSE;
  HWND hWnd = m_hWnd;
  BOOL permanent = FromHandlePermanent(hWnd) == this;
  BOOL result = ::DestroyWindow(hWnd);
  if (!permanent) {
    m_hWnd = NULL;  // a temporary object: only forget the handle
  } else if (m_hWnd == hWnd && !::IsWindow(hWnd)) {
    Detach();  // WM_NCDESTROY did not come through our procedure
  }
  afx::PurgeDeadTemporaries();
  return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PreSubclassWindow() {}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// The modal loop
// ---------------------------------------------------------------------------------------
namespace {

BOOL IsIdleMessage(const MSG& msg) {
  static POINT lastMouse{-1, -1};
  if (msg.message == WM_MOUSEMOVE) {
    POINT now{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    bool same = now.x == lastMouse.x && now.y == lastMouse.y;
    lastMouse = now;
    return !same;
  }
  return msg.message != WM_PAINT && msg.message != 0x0118;
}

}  // namespace

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0 && m_hWnd != NULL && ::IsWindow(m_hWnd); }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd != NULL) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG msg{};
  while (ContinueModal()) {
    // Idle: show the window once the queue is empty, and free the temporary objects.
    while (bIdle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, 0, (LPARAM)m_hWnd);
      if (lIdleCount == 0 && State().dispatchDepth == 0) framework_test::DeleteTempMaps();
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0, lIdleCount++)) bIdle = FALSE;
      if (!ContinueModal()) goto ExitModal;
    }
    do {
      if (!::GetMessageA(&msg, NULL, 0, 0)) {
        // The quit request belongs to the outer loop: post it again and stop.
        AfxPostQuitMessage((int)msg.wParam);
        goto ExitModal;
      }
      if (!WalkPreTranslateTree(m_hWnd, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
      if (bShowIdle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!ContinueModal()) goto ExitModal;
      if (IsIdleMessage(msg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
  }
ExitModal:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

// ---------------------------------------------------------------------------------------
// Data exchange
// ---------------------------------------------------------------------------------------
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // Notifications from the controls are not dispatched while the exchange runs.
  struct Lockout {
    explicit Lockout(HWND h) : old(State().hLockoutNotifyWindow) { State().hLockoutNotifyWindow = h; }
    ~Lockout() { State().hLockoutNotifyWindow = old; }
    HWND old;
  } lockout(m_hWnd);
  try {
    DoDataExchange(&dx);
    return TRUE;
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
}

// ---------------------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------------------
void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  CWinApp* app = AfxGetApp();
  CWnd* top = GetTopLevelParent();
  afx::CallHelpViewer(top != NULL ? top->m_hWnd : m_hWnd, app != NULL ? app->m_pszHelpFilePath : NULL, nCmd,
                      dwData);
}

void CWnd::OnHelp() {
  // The first window from the active one up its parents that knows its help context answers.
  HWND hWnd = ::GetActiveWindow();
  if (hWnd == NULL) {
    CWnd* top = GetTopLevelParent();
    hWnd = top != NULL ? top->m_hWnd : m_hWnd;
  }
  for (; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    if (::SendMessageA(hWnd, WM_COMMANDHELP, 0, 0) != 0) return;
  }
  if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_FINDER);
}

// ---------------------------------------------------------------------------------------
// Styles and relatives
// ---------------------------------------------------------------------------------------
DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }

namespace {

BOOL ModifyStyleWord(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = (DWORD)::GetWindowLongA(hWnd, index);
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongA(hWnd, index, (LONG)newStyle);
  if (nFlags != 0)
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

}  // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleWord(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleWord(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, nID); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, SafeHwnd(pWndNewParent))); }
CWnd* CWnd::GetOwner() const { return m_hWndOwner != NULL ? FromHandle(m_hWndOwner) : GetParent(); }
void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = SafeHwnd(pOwnerWnd); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }

namespace {

HWND ParentOrOwner(HWND hWnd) {
  if ((DWORD)::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

CWnd* CWnd::GetTopLevelParent() const {
  if (SafeHwnd(this) == NULL) return NULL;
  HWND hWnd = m_hWnd;
  for (HWND h; (h = ParentOrOwner(hWnd)) != NULL && h != hWnd;) hWnd = h;
  return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (SafeHwnd(this) == NULL) return NULL;
  HWND hWnd = m_hWnd;
  for (HWND h; (h = ::GetWindow(hWnd, GW_OWNER)) != NULL && h != hWnd;) hWnd = h;
  return FromHandle(hWnd);
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND hWnd = SafeHwnd(pParent);
  if (hWnd == NULL) {
    CWnd* pMain = AfxGetMainWnd();
    hWnd = SafeHwnd(pMain);
  }
  // A popup is never owned by a child window.
  while (hWnd != NULL && ((DWORD)::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  if (pWndTop != NULL) *pWndTop = NULL;
  return FromHandle(hWnd);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, SafeHwnd(pWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
  if (phWnd != NULL) *phWnd = ::GetDlgItem(m_hWnd, nID);
}
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

// ---------------------------------------------------------------------------------------
// Text and fonts
// ---------------------------------------------------------------------------------------
void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  if (n < 0) n = 0;
  LPTSTR buf = rString.GetBuffer(n);
  int got = n > 0 ? ::GetWindowTextA(m_hWnd, buf, n + 1) : 0;
  rString.ReleaseBuffer(got > 0 ? got : 0);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return (int)::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND hItem = ::GetDlgItem(m_hWnd, nID);
  if (hItem == NULL) return 0;
  CWnd* pItem = FromHandle(hItem);
  pItem->GetWindowText(rString);
  return rString.GetLength();
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  CString text;
  GetDlgItemText(nID, text);
  text.Trim();
  char* end = NULL;
  long long v = bSigned ? std::strtoll(text, &end, 10) : (long long)std::strtoull(text, &end, 10);
  BOOL ok = !text.IsEmpty() && end != NULL && *end == '\0';
  if (lpTrans != NULL) *lpTrans = ok;
  return ok ? (UINT)v : 0;
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  char buf[32];
  if (bSigned) std::snprintf(buf, sizeof buf, "%d", (int)nValue);
  else std::snprintf(buf, sizeof buf, "%u", nValue);
  SetDlgItemText(nID, buf);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  return (UINT)::SendDlgItemMessageA(m_hWnd, nIDButton, BM_GETCHECK, 0, 0);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)SafeHandle(pFont), bRedraw);
}
CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }

// ---------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  POINT pts[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  ::ClientToScreen(m_hWnd, &pts[0]);
  ::ClientToScreen(m_hWnd, &pts[1]);
  *lpRect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  POINT pts[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  ::ScreenToClient(m_hWnd, &pts[0]);
  ::ScreenToClient(m_hWnd, &pts[1]);
  *lpRect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  POINT pts[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), pts, 2);
  *lpRect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, SafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = SafeHwnd(pAlternateOwner);
  if (hWndCenter == NULL) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != NULL) {
      DWORD centerStyle = (DWORD)::GetWindowLongA(hWndCenter, GWL_STYLE);
      if (!(centerStyle & WS_VISIBLE) || ::IsIconic(hWndCenter)) hWndCenter = NULL;
    }
  }
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  if (!(dwStyle & WS_CHILD)) {
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0))
      rcArea.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (hWndCenter == NULL) rcCenter = rcArea;
    else ::GetWindowRect(hWndCenter, &rcCenter);
  } else {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    if (hWndCenter == NULL) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    POINT c[2] = {{rcCenter.left, rcCenter.top}, {rcCenter.right, rcCenter.bottom}};
    ::MapWindowPoints(hWndCenter, hWndParent, c, 2);
    rcCenter.SetRect(c[0], c[1]);
    POINT d[2] = {{rcDlg.left, rcDlg.top}, {rcDlg.right, rcDlg.bottom}};
    ::MapWindowPoints(NULL, hWndParent, d, 2);
    rcDlg.SetRect(d[0], d[1]);
  }
  int w = rcDlg.Width(), h = rcDlg.Height();
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - w / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
  // Keep the window inside the area.
  if (xLeft + w > rcArea.right) xLeft = rcArea.right - w;
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + h > rcArea.bottom) yTop = rcArea.bottom - h;
  if (yTop < rcArea.top) yTop = rcArea.top;
  SetWindowPos(NULL, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------
// State and painting
// ---------------------------------------------------------------------------------------
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return (GetStyle() & WS_MAXIMIZE) != 0; }
BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate != NULL ? (HRGN)prgnUpdate->m_hObject : NULL, flags);
}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC != NULL ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }

// ---------------------------------------------------------------------------------------
// Messages, timers and input
// ---------------------------------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* PASCAL CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return (HICON)::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return (HICON)::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0);
}
BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, SafeHwnd(pWndCtl), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, SafeHwnd(pWndCtl), bPrevious));
}
int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  if (lpszCaption == NULL) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(GetSafeHwnd(), lpszText, lpszCaption, nType);
}
