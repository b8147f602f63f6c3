// CColorStatic: colour resolution, the colour request, blinking and the set-up hooks.
#include "ColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CFontStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

const DWORD kTopByteMask = 0xFF000000;
const DWORD kColorMask = 0x00FFFFFF;

}  // namespace

CColorStatic::CColorStatic() : CColorStatic(kBlinkTimerId) {}

CColorStatic::CColorStatic(UINT_PTR blinkTimerId)
    : m_blinkTimer(0),
      m_blinkPhase(0),
      m_blinkInterval(kDefaultBlinkInterval),
      m_blinkText(FALSE),
      m_blinkBackground(FALSE),
      m_textColor(kDefaultColor),
      m_textBlinkColors{kDefaultColor, kDefaultColor},
      m_backgroundColor(kDefaultColor),
      m_backgroundBlinkColors{kDefaultColor, kDefaultColor},
      m_blinkTimerId(blinkTimerId) {}

CColorStatic::~CColorStatic() { m_brush.DeleteObject(); }

bool CColorStatic::ResolveColor(DWORD value, COLORREF* color) {
  const DWORD top = value & kTopByteMask;
  if (top == kDefaultColor) {
    return false;
  }
  if (top == kSystemColorFlag) {
    *color = ::GetSysColor((int)(value & kColorMask));
  } else {
    *color = value & kColorMask;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------

void CColorStatic::SetTextColor(DWORD color) {
  m_textColor = color;
  Repaint();
}

void CColorStatic::SetBackgroundColor(DWORD color) {
  m_backgroundColor = color;
  Repaint();
}

void CColorStatic::SetBlinkText(BOOL blink) {
  m_blinkText = blink;
  if (GetSafeHwnd() == NULL) {
    return;
  }
  if (m_blinkText || m_blinkBackground) {
    StartBlink();
  } else {
    StopBlink();
  }
  Repaint();
}

void CColorStatic::SetBlinkBackground(BOOL blink) {
  m_blinkBackground = blink;
  if (GetSafeHwnd() == NULL) {
    return;
  }
  if (m_blinkText || m_blinkBackground) {
    StartBlink();
  } else {
    StopBlink();
  }
  Repaint();
}

void CColorStatic::SetTextBlinkColors(DWORD phase0, DWORD phase1) {
  m_textBlinkColors[0] = phase0;
  m_textBlinkColors[1] = phase1;
  Repaint();
}

void CColorStatic::SetBackgroundBlinkColors(DWORD phase0, DWORD phase1) {
  m_backgroundBlinkColors[0] = phase0;
  m_backgroundBlinkColors[1] = phase1;
  Repaint();
}

void CColorStatic::SetBlinkInterval(UINT milliseconds) {
  m_blinkInterval = milliseconds;
  if (GetSafeHwnd() != NULL && m_blinkTimer != 0) {
    // Setting a timer id the window already uses replaces that timer.
    m_blinkTimer = (UINT)::SetTimer(m_hWnd, m_blinkTimer, m_blinkInterval, NULL);
  }
}

// ---------------------------------------------------------------------------------------
// Blinking
// ---------------------------------------------------------------------------------------

void CColorStatic::StartBlink() {
  if (m_blinkTimer == 0 && (m_blinkText || m_blinkBackground)) {
    m_blinkTimer = (UINT)::SetTimer(m_hWnd, m_blinkTimerId, m_blinkInterval, NULL);
  }
}

void CColorStatic::StopBlink() {
  if (m_blinkTimer != 0) {
    ::KillTimer(m_hWnd, m_blinkTimer);
  }
  m_blinkTimer = 0;
  m_blinkPhase = 0;
}

void CColorStatic::OnTimer(UINT_PTR nIDEvent) {
  if (m_blinkTimer == 0 || nIDEvent != m_blinkTimer) {
    CFontStatic::OnTimer(nIDEvent);
    return;
  }
  if (m_blinkText || m_blinkBackground) {
    m_blinkPhase = m_blinkPhase == 0 ? 1 : 0;
    ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
}

void CColorStatic::OnDestroy() {
  ::KillTimer(m_hWnd, m_blinkTimer);
  m_blinkTimer = 0;
  m_blinkPhase = 0;
  CFontStatic::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT nCtlColor) {
  const UINT phase = m_blinkPhase != 0 ? 1 : 0;
  const DWORD textValue = m_blinkText ? m_textBlinkColors[phase] : m_textColor;
  const DWORD backValue = m_blinkBackground ? m_backgroundBlinkColors[phase] : m_backgroundColor;

  COLORREF text = 0;
  COLORREF back = 0;
  const bool hasText = ResolveColor(textValue, &text);
  const bool hasBack = ResolveColor(backValue, &back);

  if (!hasText) {
    if (!hasBack) {
      return NULL;
    }
    text = ::GetSysColor(nCtlColor == CTLCOLOR_BTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
  } else if (!hasBack) {
    switch (nCtlColor) {
      case CTLCOLOR_EDIT:
      case CTLCOLOR_LISTBOX:
        back = ::GetSysColor(COLOR_WINDOW);
        break;
      case CTLCOLOR_SCROLLBAR:
        return NULL;
      default:
        back = ::GetSysColor(COLOR_BTNFACE);
        break;
    }
  }

  pDC->SetTextColor(text);
  pDC->SetBkColor(back);
  pDC->SetBkMode(TRANSPARENT);

  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(back);
  return (HBRUSH)m_brush.GetSafeHandle();
}

HBRUSH CColorStatic::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  CWnd* control = (pWnd != NULL && pWnd->GetSafeHwnd() == m_hWnd) ? pWnd : this;
  return CFontStatic::OnCtlColor(pDC, control, nCtlColor);
}

// ---------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------

void CColorStatic::PreSubclassWindow() {
  StartBlink();
  CFontStatic::PreSubclassWindow();
}

int CColorStatic::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFontStatic::OnCreate(lpCreateStruct) == -1) {
    return -1;
  }
  StartBlink();
  return 0;
}

void CColorStatic::Repaint() {
  if (GetSafeHwnd() != NULL) {
    ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
}
