// CLinkStatic: address, tooltip, hover colours, cursor and the click.
#include "LinkStatic.h"

#include "EnterKey.h"
#include "ResourceModule.h"

BEGIN_MESSAGE_MAP(CLinkStatic, CColorStatic)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const char kWebPrefix[] = "www";
const char kAddressPrefix[] = "http://";
const char kOpenVerb[] = "open";
// The focus mark: a one-pixel frame of the selection colour around the label, one pixel away
// from it. The label's own rectangle is as tall as its text, so the frame stands outside it,
// on the parent, which does not clip its children.
const int kFocusMarkGap = 1;
const int kFocusMarkWidth = 1;

}  // namespace

CLinkStatic::CLinkStatic() : CColorStatic(kLinkBlinkTimerId), m_cursor(NULL), m_hover(FALSE) {
  SetTextColor(kNormalTextColor);
  SetFontStyle(kStyleUnderline, 0);
  m_cursor = ::LoadCursorA(controls::ResourceModule(), MAKEINTRESOURCE(kHandCursorId));
}

CLinkStatic::~CLinkStatic() {
  if (::IsWindow(m_toolTip.GetSafeHwnd())) {
    m_toolTip.DestroyWindow();
  }
}

void CLinkStatic::SetAddress(LPCTSTR address) {
  m_address = address != NULL ? address : "";
  if (std::strncmp((LPCTSTR)m_address, kWebPrefix, 3) == 0) {
    m_address = CString(kAddressPrefix) + m_address;
  }
  if (GetSafeHwnd() != NULL && m_toolTip.GetSafeHwnd() != NULL) {
    m_toolTip.UpdateTipText((LPCTSTR)m_address, this, kToolId);
  }
}

void CLinkStatic::OpenAddress() {
  ::ShellExecuteA(NULL, kOpenVerb, (LPCTSTR)m_address, NULL, NULL, SW_SHOW);
}

void CLinkStatic::PreSubclassWindow() {
  // Under SS_NOTIFY the static gets the mouse and reports clicks to its parent; as a tab stop
  // the dialog's Tab reaches it where it stands among the controls.
  ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | SS_NOTIFY | WS_TABSTOP);

  RECT client;
  GetClientRect(&client);
  m_toolTip.Create(this);

  CString text = m_address;
  if (text.IsEmpty()) {
    GetWindowText(text);
  }
  if (m_toolTip.GetSafeHwnd() != NULL) {
    m_toolTip.AddTool(this, (LPCTSTR)text, &client, kToolId);
  }
  SetAddress(text);

  CColorStatic::PreSubclassWindow();
}

BOOL CLinkStatic::PreTranslateMessage(MSG* pMsg) {
  if (m_toolTip.GetSafeHwnd() != NULL) {
    m_toolTip.RelayEvent(pMsg);
  }
  return CColorStatic::PreTranslateMessage(pMsg);
}

void CLinkStatic::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_hover) {
    m_hover = TRUE;
    SetTextColor(kHoverTextColor);
    ::SetTimer(m_hWnd, kHoverPollTimerId, kHoverPollMs, NULL);
  }
  CColorStatic::OnMouseMove(nFlags, point);
}

void CLinkStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHoverPollTimerId) {
    // Where the pointer was when the tick was retrieved.
    const DWORD pos = ::GetMessagePos();
    POINT point = {(SHORT)LOWORD(pos), (SHORT)HIWORD(pos)};
    ::ScreenToClient(m_hWnd, &point);
    RECT client;
    GetClientRect(&client);
    if (!::PtInRect(&client, point)) {
      m_hover = FALSE;
      ::KillTimer(m_hWnd, kHoverPollTimerId);
      SetTextColor(kNormalTextColor);
    }
  }
  CColorStatic::OnTimer(nIDEvent);
}

BOOL CLinkStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_cursor != NULL) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  return FALSE;
}

void CLinkStatic::OnClicked() { OpenAddress(); }

// ---------------------------------------------------------------------------------------
// The keyboard
// ---------------------------------------------------------------------------------------

// Enter is the link's own key while it has the focus (the dialog would press its default
// button); Space and the others go to the dialog as they do for any label.
LRESULT CLinkStatic::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  return controls::WithEnterWanted(Default(), lParam);
}

void CLinkStatic::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A key held down opens the address once.
  if ((nChar == VK_RETURN || nChar == VK_SPACE) && !(nFlags & KF_REPEAT)) {
    OpenAddress();
    return;
  }
  Default();
}

void CLinkStatic::OnSetFocus(CWnd* pOldWnd) {
  Default();
  RedrawFocusMark();
}

void CLinkStatic::OnKillFocus(CWnd* pNewWnd) {
  Default();
  RedrawFocusMark();
}

LRESULT CLinkStatic::OnUpdateUIState(WPARAM wParam, LPARAM lParam) {
  LRESULT result = Default();
  if (::GetFocus() == m_hWnd) RedrawFocusMark();
  return result;
}

BOOL CLinkStatic::FocusShown() {
  return ::GetFocus() == m_hWnd && !(SendMessage(WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

RECT CLinkStatic::FocusMarkRect() {
  RECT rect;
  GetWindowRect(&rect);
  ::MapWindowPoints(NULL, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
  ::InflateRect(&rect, kFocusMarkGap + kFocusMarkWidth, kFocusMarkGap + kFocusMarkWidth);
  return rect;
}

// The parent draws its picture again where the mark is or was, then the label and its mark.
void CLinkStatic::RedrawFocusMark() {
  HWND parent = ::GetParent(m_hWnd);
  if (parent == NULL) return;
  RECT rect = FocusMarkRect();
  ::RedrawWindow(parent, &rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CLinkStatic::OnPaint() {
  Default();
  CWnd* parent = GetParent();
  if (parent == NULL || !FocusShown()) return;
  CClientDC dc(parent);
  RECT frame = FocusMarkRect();
  CBrush mark(::GetSysColor(COLOR_HIGHLIGHT));
  for (int i = 0; i < kFocusMarkWidth; ++i) {
    dc.FrameRect(&frame, &mark);
    ::InflateRect(&frame, -1, -1);
  }
}
