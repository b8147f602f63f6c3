// CIconButton: configuration, hover tracking, cursor, notifications and hooks. The drawing
// half is IconButtonDraw.cpp.
#include "IconButton.h"

#include "EnterKey.h"
#include "ResourceModule.h"

BEGIN_MESSAGE_MAP(CIconButton, CButton)
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CIconButton::CIconButton()
    : m_iconPlacement(kIconLeft),
      m_showCaption(TRUE),
      m_flatBorder(TRUE),
      m_flat(TRUE),
      m_mouseOver(FALSE),
      m_flatFocusRect(FALSE),
      m_cursor(NULL),
      m_hoverIcon(NULL),
      m_normalIcon(NULL),
      m_disabledIcon(NULL),
      m_iconHeight(0),
      m_iconWidth(0),
      m_oldBackBitmap(NULL),
      m_transparent(FALSE),
      m_isDefault(FALSE),
      m_normalBackColor(0),
      m_normalTextColor(0),
      m_hotBackColor(0),
      m_hotTextColor(0) {
  ResetNormalBackColor(FALSE);
  ResetNormalTextColor(FALSE);
  ResetHotBackColor(FALSE);
  ResetHotTextColor(FALSE);
}

CIconButton::~CIconButton() {
  if (m_backDC.GetSafeHdc() != NULL && m_oldBackBitmap != NULL) {
    ::SelectObject(m_backDC.GetSafeHdc(), m_oldBackBitmap);
    m_oldBackBitmap = NULL;
  }
  DestroyIcons();
  if (m_cursor != NULL) {
    ::DestroyCursor(m_cursor);
    m_cursor = NULL;
  }
  // The members in reverse order of declaration: bitmap, memory DC, tooltip window.
  m_backBitmap.DeleteObject();
  m_backDC.DeleteDC();
  if (::IsWindow(m_toolTip.GetSafeHwnd())) {
    m_toolTip.DestroyWindow();
  }
}

// ---------------------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------------------

void CIconButton::SetIcons(int hoverIconId, int normalIconId, int disabledIconId) {
  HINSTANCE module = controls::ResourceModule();
  HICON hover = (HICON)::LoadImageA(module, MAKEINTRESOURCE(hoverIconId & 0xFFFF), IMAGE_ICON, 0, 0,
                                    LR_DEFAULTCOLOR);
  HICON normal = NULL;
  if (normalIconId != 0) {
    normal = (HICON)::LoadImageA(module, MAKEINTRESOURCE(normalIconId & 0xFFFF), IMAGE_ICON, 0, 0,
                                 LR_DEFAULTCOLOR);
  }
  HICON disabled = NULL;
  if (disabledIconId != 0) {
    disabled = (HICON)::LoadImageA(module, MAKEINTRESOURCE(disabledIconId & 0xFFFF), IMAGE_ICON, 0, 0,
                                   LR_DEFAULTCOLOR);
  }
  SetIconHandles(hover, normal, disabled);
}

void CIconButton::SetIconHandles(HICON hoverIcon, HICON normalIcon, HICON disabledIcon) {
  DestroyIcons();

  m_hoverIcon = hoverIcon;
  m_normalIcon = normalIcon != NULL ? normalIcon : hoverIcon;
  m_disabledIcon = disabledIcon;

  // An icon's hot spot is its centre, so twice the hot spot is its size (odd sizes lose one).
  ICONINFO info;
  std::memset(&info, 0, sizeof(info));
  if (m_hoverIcon != NULL) {
    ::GetIconInfo(m_hoverIcon, &info);
  }
  m_iconWidth = (BYTE)((info.xHotspot * 2) & 0xFF);
  m_iconHeight = (BYTE)((info.yHotspot * 2) & 0xFF);
  if (info.hbmMask != NULL) {
    ::DeleteObject(info.hbmMask);
  }
  if (info.hbmColor != NULL) {
    ::DeleteObject(info.hbmColor);
  }

  if (GetSafeHwnd() != NULL) {
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

BOOL CIconButton::SetCursorResource(int cursorId) {
  if (m_cursor != NULL) {
    ::DestroyCursor(m_cursor);
    m_cursor = NULL;
  }
  if (cursorId == -1) {
    return TRUE;
  }
  m_cursor = (HCURSOR)::LoadImageA(controls::ResourceModule(), MAKEINTRESOURCE(cursorId & 0xFFFF),
                                   IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
  return m_cursor != NULL ? TRUE : FALSE;
}

void CIconButton::SetFlatBorder(BOOL flatBorder) { m_flatBorder = flatBorder; }

void CIconButton::SetTransparent(BOOL repaint) {
  m_transparent = TRUE;
  DropSnapshot();
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::ResetNormalBackColor(BOOL repaint) {
  m_normalBackColor = ::GetSysColor(COLOR_BTNFACE);
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::ResetNormalTextColor(BOOL repaint) {
  m_normalTextColor = ::GetSysColor(COLOR_BTNTEXT);
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::ResetHotBackColor(BOOL repaint) {
  m_hotBackColor = ::GetSysColor(COLOR_BTNFACE);
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::ResetHotTextColor(BOOL repaint) {
  m_hotTextColor = ::GetSysColor(COLOR_BTNTEXT);
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::SetIconPlacement(int placement, BOOL repaint) {
  m_iconPlacement = placement;
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::SetShowCaption(BOOL showCaption, BOOL repaint) {
  m_showCaption = showCaption;
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::SetFlat(BOOL flat, BOOL repaint) {
  m_flat = flat;
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::SetFlatFocusRect(BOOL flatFocusRect, BOOL repaint) {
  m_flatFocusRect = flatFocusRect;
  if (repaint == 1) {
    InvalidateButton();
  }
}

void CIconButton::EnsureToolTip() {
  if (m_toolTip.GetSafeHwnd() != NULL) {
    return;
  }
  if (m_toolTip.Create(this)) {
    m_toolTip.Activate(FALSE);
  }
}

// ---------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------

void CIconButton::PreSubclassWindow() {
  // The default flag must be read before BM_SETSTYLE replaces the button type.
  UINT style = (UINT)::GetWindowLongA(m_hWnd, GWL_STYLE) & 0xFF;
  if (style & BS_DEFPUSHBUTTON) {
    m_isDefault = TRUE;
  }
  SendMessage(BM_SETSTYLE, (WPARAM)(style | BS_OWNERDRAW), (LPARAM)TRUE);
  CButton::PreSubclassWindow();
}

BOOL CIconButton::PreTranslateMessage(MSG* pMsg) {
  EnsureToolTip();
  if (m_toolTip.GetSafeHwnd() != NULL) {
    m_toolTip.RelayEvent(pMsg);
  }
  return CButton::PreTranslateMessage(pMsg);
}

LRESULT CIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The second press of a double-click counts as an ordinary press.
  if (message == WM_LBUTTONDBLCLK) {
    message = WM_LBUTTONDOWN;
  }
  return CButton::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// The hover state machine
// ---------------------------------------------------------------------------------------

void CIconButton::OnMouseMove(UINT nFlags, CPoint point) {
  Default();

  // A pointer that arrives with the left button held does not light a resting button.
  if ((nFlags & MK_LBUTTON) && !m_mouseOver) {
    return;
  }
  if (!m_flat) {
    return;
  }

  HWND active = ::GetActiveWindow();
  CWnd* owner = GetOwner();
  HWND capture = ::GetCapture();
  if (capture != m_hWnd && active != NULL && owner != NULL) {
    m_mouseOver = TRUE;
    ::SetCapture(m_hWnd);
    // The capture hears no move once the pointer is over another program's window (no mouse
    // button is down): the leave notification tells of that.
    TrackLeave();
    InvalidateButton();
    return;
  }

  POINT screen = {point.x, point.y};
  ::ClientToScreen(m_hWnd, &screen);
  HWND under = ::WindowFromPoint(screen);
  if (under == NULL || under == m_hWnd) {
    return;
  }
  if (m_mouseOver) {
    m_mouseOver = FALSE;
    InvalidateButton();
  }
  if (!(nFlags & MK_LBUTTON)) {
    ::ReleaseCapture();
  }
}

// The pointer left the button without a move reaching it (or after one). Off the button and
// with the left button up, it darkens and lets the capture go as the move outside does; a
// press in progress keeps its capture, so the click can still end on the button.
LRESULT CIconButton::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  if (!m_flat || !m_mouseOver) {
    return 0;
  }
  POINT screen = {0, 0};
  ::GetCursorPos(&screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    return 0;
  }
  m_mouseOver = FALSE;
  InvalidateButton();
  if (::GetKeyState(VK_LBUTTON) >= 0) {
    ::ReleaseCapture();
  }
  return 0;
}

void CIconButton::OnCaptureChanged(CWnd* pWnd) {
  if (m_mouseOver) {
    // Released only while it is still ours: a capture that another window has just taken
    // stays with that window.
    if (::GetCapture() == m_hWnd) {
      ::ReleaseCapture();
    }
    InvalidateButton();
  }
  CButton::OnCaptureChanged(pWnd);
}

void CIconButton::OnKillFocus(CWnd* pNewWnd) {
  if (m_flat && m_mouseOver) {
    m_mouseOver = FALSE;
    InvalidateButton();
  } else if (!(SendMessage(WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    InvalidateButton();  // the focus cues show: the focus mark goes
  }
  // The system's button keeps its own record of the focus, which its drawing is told of
  // (ODS_FOCUS): without its handling the focus mark would stay after the focus left.
  Default();
}

// Enter is the button's own key while it has the focus: the system's dialog manager gives an
// owner-drawn button no push-button dialog code (DLGC_BUTTON alone), and Enter would press the
// dialog's default button instead. The click is told to the parent as the dialog manager
// tells it for a push button.
LRESULT CIconButton::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  return controls::WithEnterWanted(Default(), lParam);
}

void CIconButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_RETURN) {
    Default();
    return;
  }
  // A key held down clicks once.
  HWND parent = ::GetParent(m_hWnd);
  if (!(nFlags & KF_REPEAT) && parent != NULL && ::IsWindowEnabled(m_hWnd)) {
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), BN_CLICKED), (LPARAM)m_hWnd);
  }
}

BOOL CIconButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_cursor != NULL) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

HBRUSH CIconButton::CtlColor(CDC* pDC, UINT nCtlColor) { return (HBRUSH)::GetStockObject(NULL_BRUSH); }

void CIconButton::OnSysColorChange() {
  CButton::OnSysColorChange();
  // The next drawing takes a new snapshot; the DC goes first, then its bitmap.
  m_backDC.DeleteDC();
  m_backBitmap.DeleteObject();
  m_oldBackBitmap = NULL;
}

void CIconButton::OnLButtonDown(UINT nFlags, CPoint point) {
  NotifyParent(WM_ICONBUTTON_PRESSED);
  Default();
}

void CIconButton::OnLButtonUp(UINT nFlags, CPoint point) {
  NotifyParent(WM_ICONBUTTON_RELEASED);
  Default();
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

void CIconButton::TrackLeave() {
  TRACKMOUSEEVENT track;
  std::memset(&track, 0, sizeof(track));
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&track);
}

void CIconButton::InvalidateButton() {
  if (GetSafeHwnd() != NULL) {
    ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
}

void CIconButton::NotifyParent(UINT message) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent != NULL) {
    ::SendMessageA(parent, message, (WPARAM)this, 0);
  }
}

void CIconButton::DestroyIcons() {
  if (m_hoverIcon != NULL) {
    ::DestroyIcon(m_hoverIcon);
  }
  if (m_normalIcon != NULL && m_normalIcon != m_hoverIcon) {
    ::DestroyIcon(m_normalIcon);
  }
  if (m_disabledIcon != NULL && m_disabledIcon != m_hoverIcon && m_disabledIcon != m_normalIcon) {
    ::DestroyIcon(m_disabledIcon);
  }
  m_hoverIcon = NULL;
  m_normalIcon = NULL;
  m_disabledIcon = NULL;
}

void CIconButton::DropSnapshot() {
  if (m_backDC.GetSafeHdc() != NULL && m_oldBackBitmap != NULL) {
    ::SelectObject(m_backDC.GetSafeHdc(), m_oldBackBitmap);
  }
  m_oldBackBitmap = NULL;
  m_backBitmap.DeleteObject();
  m_backDC.DeleteDC();
}
