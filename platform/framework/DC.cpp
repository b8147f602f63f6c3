// CDC and the window device contexts (client, window, paint).
#include <new>

#include "Internal.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

namespace afx {
namespace {

TempMap<HDC, CDC>& TempDCs() {
  static TempMap<HDC, CDC> map;
  return map;
}

}  // namespace

template <>
void TempMap<HDC, CDC>::Release(CDC* p) {
  p->Detach();  // a temporary object never deletes the platform's DC
  delete p;
}

void PurgeDeadDCs() {
  TempDCs().Purge([](HDC h, CDC* p) { return p->m_hDC != h || ::GetObjectType(h) == 0; });
}

int TempDCCount() { return TempDCs().Count(); }

}  // namespace afx

namespace framework_test {
int TempDCObjects() { return afx::TempDCCount(); }
}  // namespace framework_test

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL) {}

CDC::~CDC() {
  if (m_hDC != NULL) ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const {
  const CDC* self = this;
  asm volatile("" : "+r"(self));
  return self == nullptr ? NULL : self->m_hDC;
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CDC* PASCAL CDC::FromHandle(HDC hDC) {
  if (hDC == NULL) return NULL;
  auto& temps = afx::TempDCs();
  if (CDC* p = temps.Find(hDC)) {
    if (p->m_hDC == hDC) return p;
    temps.Remove(hDC);
    p->Detach();
    delete p;
  }
  CDC* p = NULL;
  try {
    p = new CDC;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  p->m_hDC = p->m_hAttribDC = hDC;
  temps.Add(hDC, p);
  return p;
}

void PASCAL CDC::DeleteTempMap() { afx::TempDCs().Clear(); }

BOOL CDC::Attach(HDC hDC) {
  if (hDC == NULL || m_hDC != NULL) return FALSE;
  m_hDC = hDC;
  SetAttribDC(hDC);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  ReleaseAttribDC();
  ReleaseOutputDC();
  return hDC;
}

void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = NULL; }
void CDC::ReleaseOutputDC() { m_hDC = NULL; }

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL));
}

BOOL CDC::DeleteDC() {
  if (m_hDC == NULL) return FALSE;
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() {
  int saved = 0;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) saved = ::SaveDC(m_hDC);
  if (m_hAttribDC != NULL) saved = ::SaveDC(m_hAttribDC);
  return saved;
}

BOOL CDC::RestoreDC(int nSavedDC) {
  BOOL ok = TRUE;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) ok = ::RestoreDC(m_hDC, nSavedDC);
  if (m_hAttribDC != NULL) ok = ::RestoreDC(m_hAttribDC, nSavedDC) && ok;
  return ok;
}

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// ---------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  if (hObject == NULL) return NULL;
  HGDIOBJ hOld = NULL;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) hOld = ::SelectObject(m_hDC, hObject);
  if (m_hAttribDC != NULL) hOld = ::SelectObject(m_hAttribDC, hObject);
  return hOld == HGDI_ERROR ? NULL : hOld;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(SelectObject(SafeHandle(pObject)));
}
CPen* CDC::SelectObject(CPen* pPen) { return static_cast<CPen*>(SelectObject((CGdiObject*)pPen)); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return static_cast<CBrush*>(SelectObject((CGdiObject*)pBrush)); }
CFont* CDC::SelectObject(CFont* pFont) { return static_cast<CFont*>(SelectObject((CGdiObject*)pFont)); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return static_cast<CBitmap*>(SelectObject((CGdiObject*)pBitmap)); }

CGdiObject* CDC::SelectStockObject(int nIndex) { return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex))); }

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hAttribDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hAttribDC, OBJ_BRUSH));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hAttribDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// ---------------------------------------------------------------------------------------
// Attributes: set on the output handle and, where it is a separate one, the attribute handle
// ---------------------------------------------------------------------------------------
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }

COLORREF CDC::SetBkColor(COLORREF crColor) {
  COLORREF old = CLR_INVALID;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) old = ::SetBkColor(m_hDC, crColor);
  if (m_hAttribDC != NULL) old = ::SetBkColor(m_hAttribDC, crColor);
  return old;
}

int CDC::SetBkMode(int nBkMode) {
  int old = 0;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) old = ::SetBkMode(m_hDC, nBkMode);
  if (m_hAttribDC != NULL) old = ::SetBkMode(m_hAttribDC, nBkMode);
  return old;
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
  COLORREF old = CLR_INVALID;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) old = ::SetTextColor(m_hDC, crColor);
  if (m_hAttribDC != NULL) old = ::SetTextColor(m_hAttribDC, crColor);
  return old;
}

int CDC::SetStretchBltMode(int nStretchMode) {
  int old = 0;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) old = ::SetStretchBltMode(m_hDC, nStretchMode);
  if (m_hAttribDC != NULL) old = ::SetStretchBltMode(m_hAttribDC, nStretchMode);
  return old;
}

int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }

int CDC::SetROP2(int nDrawMode) {
  int old = 0;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) old = ::SetROP2(m_hDC, nDrawMode);
  if (m_hAttribDC != NULL) old = ::SetROP2(m_hAttribDC, nDrawMode);
  return old;
}

CPoint CDC::GetViewportOrg() const {
  POINT pt{0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &pt);
  return pt;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  if (m_hDC != m_hAttribDC && m_hDC != NULL) ::SetViewportOrgEx(m_hDC, x, y, &old);
  if (m_hAttribDC != NULL) ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{0, 0};
  if (m_hDC != m_hAttribDC && m_hDC != NULL) ::SetWindowOrgEx(m_hDC, x, y, &old);
  if (m_hAttribDC != NULL) ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
  return old;
}

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  int r = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) r = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != NULL) r = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
  return r;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  int r = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL) r = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != NULL) r = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
  return r;
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------
CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  if (m_hDC != m_hAttribDC && m_hDC != NULL) ::MoveToEx(m_hDC, x, y, &old);
  if (m_hAttribDC != NULL) ::MoveToEx(m_hAttribDC, x, y, &old);
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  if (m_hAttribDC != NULL && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, NULL);
  return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)SafeHandle(pBrush)); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)SafeHandle(pBrush)); }
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // A negative extent reaches back from (x, y): (x + cx, y, -1, cy) is the column x + cx - 1.
  CRect rect(x, y, x + cx, y + cy);
  rect.NormalizeRect();
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, (HBITMAP)SafeHandle(pBitmap), nFlags, (HBRUSH)SafeHandle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, hIcon, nFlags, (HBRUSH)SafeHandle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                      nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
  return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, (HBRUSH)SafeHandle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_COMPLEX);
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, lpDrawProc, lData, nFlags, (HBRUSH)SafeHandle(pBrush));
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
}
BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCTSTR)str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, (LPCTSTR)str, (UINT)str.GetLength(), lpDxWidths);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent((LPCTSTR)str, str.GetLength()); }
BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, SafeHdc(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, SafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

// ---------------------------------------------------------------------------------------
// Window device contexts
// ---------------------------------------------------------------------------------------
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) {
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

CClientDC::~CClientDC() {
  if (m_hDC != NULL) ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) {
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}

CWindowDC::~CWindowDC() {
  if (m_hDC != NULL) ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(SafeHwnd(pWnd)) {
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() {
  if (m_hDC != NULL) {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
  }
}
