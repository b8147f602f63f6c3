// CFontStatic: the font rebuild and the set-up hooks.
#include "FontStatic.h"

BEGIN_MESSAGE_MAP(CFontStatic, CStatic)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

const LONG kWeightBold = FW_BOLD;
const LONG kWeightNormal = FW_NORMAL;

void ApplySetMask(LOGFONTA& lf, DWORD mask) {
  if (mask & CFontStatic::kStyleBold) lf.lfWeight = kWeightBold;
  if (mask & CFontStatic::kStyleItalic) lf.lfItalic = 1;
  if (mask & CFontStatic::kStyleUnderline) lf.lfUnderline = 1;
  if (mask & CFontStatic::kStyleStrikeOut) lf.lfStrikeOut = 1;
}

void ApplyClearMask(LOGFONTA& lf, DWORD mask) {
  if (mask & CFontStatic::kStyleBold) lf.lfWeight = kWeightNormal;
  if (mask & CFontStatic::kStyleItalic) lf.lfItalic = 0;
  if (mask & CFontStatic::kStyleUnderline) lf.lfUnderline = 0;
  if (mask & CFontStatic::kStyleStrikeOut) lf.lfStrikeOut = 0;
}

}  // namespace

CFontStatic::CFontStatic() : m_styleSetMask(0), m_styleClearMask(0), m_fontHeight(0) {}

CFontStatic::~CFontStatic() { m_font.DeleteObject(); }

void CFontStatic::SetFontStyle(DWORD setMask, DWORD clearMask) {
  m_styleSetMask = setMask;
  m_styleClearMask = clearMask;
  if (GetSafeHwnd() != NULL) {
    RebuildFont(TRUE);
  }
}

void CFontStatic::SetFontHeight(int height) {
  m_fontHeight = height;
  if (GetSafeHwnd() != NULL) {
    RebuildFont(TRUE);
  }
}

void CFontStatic::RebuildFont(BOOL redraw) {
  if (GetSafeHwnd() == NULL) {
    return;
  }
  if (m_styleSetMask == 0 && m_styleClearMask == 0 && m_fontHeight == 0) {
    if (m_font.GetSafeHandle() != NULL) {
      SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), (LPARAM)redraw);
    }
    return;
  }

  // The source: the label's own font once it has one, else the window's font.
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  if (m_font.GetSafeHandle() != NULL) {
    ::GetObjectA(m_font.GetSafeHandle(), sizeof(lf), &lf);
    m_font.DeleteObject();
  } else {
    HFONT windowFont = (HFONT)SendMessage(WM_GETFONT, 0, 0);
    if (windowFont == NULL || ::GetObjectA(windowFont, sizeof(lf), &lf) != (int)sizeof(lf)) {
      return;
    }
  }

  ApplySetMask(lf, m_styleSetMask);
  ApplyClearMask(lf, m_styleClearMask);
  if (m_fontHeight != 0) {
    lf.lfHeight = m_fontHeight;
  }

  m_font.CreateFontIndirect(&lf);
  SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), (LPARAM)redraw);
}

void CFontStatic::PreSubclassWindow() {
  RebuildFont(FALSE);
  CStatic::PreSubclassWindow();
}

int CFontStatic::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatic::OnCreate(lpCreateStruct) == -1) {
    return -1;
  }
  RebuildFont(FALSE);
  return 0;
}
