// CIconButton: drawing. Every call paints the whole button: background (a colour or the
// snapshot of the parent), the state frame, the icon, the caption and the focus rectangle or
// mark.
#include "IconButton.h"

namespace {

const COLORREF kOuterFrameColor = RGB(0, 0, 0);
const int kFocusInset = 3;
// The keyboard's focus mark of a flat button: a solid frame this wide, this far inside the
// edge (where the hover frame goes, so that both show).
const int kFocusMarkInset = 1;
const int kFocusMarkWidth = 2;
const int kIconMargin = 3;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Centring moves only the left (or top) edge; the right and bottom edges stay.
void CentreHorizontally(RECT& r, int cx) { r.left += (r.right - cx - r.left) / 2; }
void CentreVertically(RECT& r, int cy) { r.top += (r.bottom - cy - r.top) / 2; }

// The raised 3D edges of a non-flat button: four one-pixel pens, each drawing two lines.
void DrawRaisedEdges(CDC* pDC, const RECT& r) {
  struct Edge {
    int color;
    int startX, startY, midX, midY, endX, endY;
  };
  const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  const Edge edges[] = {
      {COLOR_BTNHIGHLIGHT, l, b - 1, l, t, rr, t},
      {COLOR_3DLIGHT, l + 1, b - 1, l + 1, t + 1, rr, t + 1},
      {COLOR_3DDKSHADOW, l, b - 1, rr - 1, b - 1, rr - 1, t - 1},
      {COLOR_BTNSHADOW, l + 1, b - 2, rr - 2, b - 2, rr - 2, t},
  };
  for (const Edge& e : edges) {
    CPen pen(PS_SOLID, 0, ::GetSysColor(e.color));
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(e.startX, e.startY);
    pDC->LineTo(e.midX, e.midY);
    pDC->LineTo(e.endX, e.endY);
    pDC->SelectObject(oldPen);
  }
}

// A dotted focus rectangle all but vanishes on the pale picture the flat buttons stand on;
// a solid frame of the selection colour, two pixels wide, stands out on it at every scale.
void DrawFocusMark(CDC* pDC, const RECT& itemRect) {
  CBrush mark(::GetSysColor(COLOR_HIGHLIGHT));
  RECT frame = itemRect;
  ::InflateRect(&frame, -kFocusMarkInset, -kFocusMarkInset);
  for (int i = 0; i < kFocusMarkWidth && !::IsRectEmpty(&frame); ++i) {
    pDC->FrameRect(&frame, &mark);
    ::InflateRect(&frame, -1, -1);
  }
}

}  // namespace

void CIconButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const BOOL pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) ? TRUE : FALSE;
  const BOOL focused = (lpDrawItemStruct->itemState & ODS_FOCUS) ? TRUE : FALSE;
  const BOOL disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) ? TRUE : FALSE;
  // The focus shows only while the window shows the keyboard's focus cues.
  const BOOL focusShown = (focused && !(lpDrawItemStruct->itemState & ODS_NOFOCUSRECT)) ? TRUE : FALSE;
  const RECT itemRect = lpDrawItemStruct->rcItem;
  RECT r = itemRect;
  pDC->SetBkMode(TRANSPARENT);

  // The parent shares these pixels (it does not clip its children): a first snapshot is
  // taken before anything of the button is drawn over them.
  if (m_transparent == 1) {
    TakeBackgroundSnapshot();
  }

  // Outer frame of a non-flat button that has the focus or is the default one.
  if (!m_flat && (focused || IsDefaultButton() == 1)) {
    CBrush black(kOuterFrameColor);
    pDC->FrameRect(&r, &black);
    ::InflateRect(&r, -1, -1);
  }

  // Background.
  const BOOL hot = (m_mouseOver == 1 || pressed);
  if (m_transparent == 1) {
    PaintParentBackground(pDC);
  } else {
    CBrush back(hot ? GetHotBackColor() : GetNormalBackColor());
    pDC->FillRect(&r, &back);
  }

  // State frame.
  if (pressed) {
    if (m_flat == 1) {
      if (m_flatBorder == 1) {
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      }
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(&r, &shadow);
    }
  } else {
    if (m_flat == 1) {
      if (m_mouseOver == 1 && m_flatBorder == 1) {
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      }
    } else {
      DrawRaisedEdges(pDC, r);
    }
  }

  // Caption text and icon.
  CString caption;
  GetWindowText(caption);
  if (!m_showCaption) {
    caption.Empty();
  }
  RECT captionRect = itemRect;
  if (m_hoverIcon != NULL) {
    DrawIconImage(pDC, caption, itemRect, captionRect, pressed, disabled);
  }

  if (!caption.IsEmpty()) {
    if (pressed) {
      ::OffsetRect(&captionRect, 1, 1);
    }
    if (m_mouseOver != 1 && !pressed) {
      pDC->SetTextColor(GetNormalTextColor());
      pDC->SetBkColor(GetNormalBackColor());
    } else {
      pDC->SetTextColor(GetHotTextColor());
      pDC->SetBkColor(GetHotBackColor());
    }
    const RECT available = captionRect;
    ::DrawTextA(pDC->GetSafeHdc(), caption, -1, &captionRect, DT_CALCRECT | DT_SINGLELINE);
    ::OffsetRect(&captionRect, (Width(available) - Width(captionRect)) / 2,
                 (Height(available) - Height(captionRect)) / 2);
    pDC->SetBkMode(TRANSPARENT);
    ::DrawStateA(pDC->GetSafeHdc(), NULL, NULL, (LPARAM)(LPCSTR)caption, 0, captionRect.left,
                 captionRect.top, Width(captionRect), Height(captionRect),
                 DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL));
  }

  // Focus rectangle, inside the (possibly shrunk) working rectangle; a flat button without
  // one shows the focus mark instead.
  if ((!m_flat || (m_flat == 1 && m_flatFocusRect == 1)) && focusShown) {
    RECT focusRect = r;
    ::InflateRect(&focusRect, -kFocusInset, -kFocusInset);
    pDC->DrawFocusRect(&focusRect);
  } else if (focusShown) {
    DrawFocusMark(pDC, itemRect);
  }
}

void CIconButton::DrawIconImage(CDC* pDC, const CString& caption, const RECT& itemRect, RECT& captionRect,
                                BOOL pressed, BOOL disabled) {
  RECT iconRect = itemRect;
  const int cx = m_iconWidth;
  const int cy = m_iconHeight;
  const bool hasCaption = !caption.IsEmpty();

  switch (m_iconPlacement) {
    case kIconLeft:
      if (hasCaption) {
        iconRect.left += kIconMargin;
        captionRect.left += cx + kIconMargin;
      } else {
        CentreHorizontally(iconRect, cx);
      }
      CentreVertically(iconRect, cy);
      break;
    case kIconAbove:
      CentreHorizontally(iconRect, cx);
      if (hasCaption) {
        captionRect.top += cy;
      } else {
        CentreVertically(iconRect, cy);
      }
      break;
    case kIconRight:
      if (hasCaption) {
        captionRect.right = (captionRect.right - captionRect.left) - cx - kIconMargin;
        captionRect.left = kIconMargin;
        RECT client;
        GetClientRect(&client);
        iconRect.left = client.right - cx - kIconMargin;
        CentreVertically(iconRect, cy);
      } else {
        CentreHorizontally(iconRect, cx);
      }
      break;
    default:
      break;
  }

  if (pressed) {
    ::OffsetRect(&iconRect, 1, 1);
  }

  HICON icon = (m_mouseOver == 1 || pressed) ? m_hoverIcon : m_normalIcon;
  if (disabled && m_disabledIcon != NULL) {
    icon = m_disabledIcon;
  }
  const UINT state = (disabled && m_disabledIcon == NULL) ? DSS_DISABLED : DSS_NORMAL;
  ::DrawStateA(pDC->GetSafeHdc(), NULL, NULL, (LPARAM)icon, 0, iconRect.left, iconRect.top, Width(iconRect),
               Height(iconRect), DST_ICON | state);
}

void CIconButton::PaintParentBackground(CDC* pDC) {
  TakeBackgroundSnapshot();
  if (m_backDC.GetSafeHdc() != NULL) {
    RECT client;
    GetClientRect(&client);
    ::BitBlt(pDC->GetSafeHdc(), 0, 0, Width(client), Height(client), m_backDC.GetSafeHdc(), 0, 0, SRCCOPY);
  }
}

void CIconButton::TakeBackgroundSnapshot() {
  if (m_backDC.GetSafeHdc() != NULL) {
    return;
  }
  CWnd* parent = GetParent();
  if (parent == NULL) {
    return;
  }
  CClientDC parentDC(parent);

  RECT client;
  GetClientRect(&client);
  RECT place;
  GetWindowRect(&place);
  parent->ScreenToClient(&place);
  const int width = Width(client);
  const int height = Height(client);

  if (!m_backDC.CreateCompatibleDC(&parentDC)) {
    return;
  }
  if (!m_backBitmap.CreateCompatibleBitmap(&parentDC, width, height)) {
    // No bitmap, no snapshot: the next drawing tries again.
    m_backDC.DeleteDC();
    return;
  }
  m_oldBackBitmap = (HBITMAP)::SelectObject(m_backDC.GetSafeHdc(), m_backBitmap.GetSafeHandle());
  ::BitBlt(m_backDC.GetSafeHdc(), 0, 0, width, height, parentDC.GetSafeHdc(), place.left, place.top, SRCCOPY);
}
