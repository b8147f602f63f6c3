// CLinkStatic: address, tooltip, hover colours, cursor and the click.
#include "LinkStatic.h"

#include "ResourceModule.h"

BEGIN_MESSAGE_MAP(CLinkStatic, CColorStatic)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

const char kWebPrefix[] = "www";
const char kAddressPrefix[] = "http://";
const char kOpenVerb[] = "open";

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
  // Under SS_NOTIFY the static gets the mouse and reports clicks to its parent.
  ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | SS_NOTIFY);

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
