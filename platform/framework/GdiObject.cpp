// CGdiObject and its kinds: pens, brushes, fonts, bitmaps and regions.
#include <cstring>
#include <new>

#include "Internal.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace afx {
namespace {

TempMap<HGDIOBJ, CGdiObject>& TempGdi() {
  static TempMap<HGDIOBJ, CGdiObject> map;
  return map;
}

}  // namespace

template <>
void TempMap<HGDIOBJ, CGdiObject>::Release(CGdiObject* p) {
  p->Detach();  // a temporary object never deletes the platform's object
  delete p;
}

void PurgeDeadGdiObjects() {
  TempGdi().Purge([](HGDIOBJ h, CGdiObject* p) { return p->m_hObject != h || ::GetObjectType(h) == 0; });
}

int TempGdiCount() { return TempGdi().Count(); }

// The platform's GDI handles that CGdiObject objects hold now, temporary ones included. A
// handle is counted when a wrapper takes it (Attach, AttachNew, FromHandle) and no longer
// when the wrapper lets it go (Detach, and so DeleteObject and the destructor).
int g_heldGdiHandles = 0;

int HeldGdiHandles() { return g_heldGdiHandles; }

}  // namespace afx

namespace framework_test {
int TempGdiObjects() { return afx::TempGdiCount(); }
int LiveGdiObjectWrappers() { return afx::HeldGdiHandles(); }
}  // namespace framework_test

CGdiObject::~CGdiObject() { DeleteObject(); }

HGDIOBJ CGdiObject::GetSafeHandle() const {
  const CGdiObject* self = this;
  asm volatile("" : "+r"(self));
  return self == nullptr ? NULL : self->m_hObject;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (hObject == NULL) return NULL;
  auto& temps = afx::TempGdi();
  if (CGdiObject* p = temps.Find(hObject)) {
    if (p->m_hObject == hObject) return p;
    temps.Remove(hObject);
    p->Detach();
    delete p;
  }
  // The temporary object has the class of the handle's kind, so that the typed
  // FromHandle functions return objects of their own class.
  CGdiObject* p = NULL;
  try {
    switch (::GetObjectType(hObject)) {
      case OBJ_PEN: p = new CPen; break;
      case OBJ_BRUSH: p = new CBrush; break;
      case OBJ_FONT: p = new CFont; break;
      case OBJ_BITMAP: p = new CBitmap; break;
      case OBJ_REGION: p = new CRgn; break;
      default: p = new CGdiObject; break;
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  p->m_hObject = hObject;
  ++afx::g_heldGdiHandles;
  temps.Add(hObject, p);
  return p;
}

void PASCAL CGdiObject::DeleteTempMap() { afx::TempGdi().Clear(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == NULL || m_hObject != NULL) return FALSE;
  m_hObject = hObject;
  ++afx::g_heldGdiHandles;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h != NULL) --afx::g_heldGdiHandles;
  m_hObject = NULL;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == NULL) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  if (m_hObject == NULL) return 0;
  return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const { return m_hObject != NULL ? (UINT)::GetObjectType(m_hObject) : 0; }

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

// Takes a newly made object; a wrapper that already holds one refuses it and the new object
// is deleted rather than lost.
BOOL CGdiObject::AttachNew(HGDIOBJ hObject) {
  if (hObject == NULL) return FALSE;
  if (m_hObject != NULL) {
    ::DeleteObject(hObject);
    return FALSE;
  }
  m_hObject = hObject;
  ++afx::g_heldGdiHandles;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Pens and brushes
// ---------------------------------------------------------------------------------------
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return AttachNew(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) {
  if (lpLogPen == NULL) return FALSE;
  return AttachNew(::CreatePen((int)lpLogPen->lopnStyle, lpLogPen->lopnWidth.x, lpLogPen->lopnColor));
}

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return AttachNew(::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
  if (lpLogBrush == NULL) return FALSE;
  return AttachNew(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

// ---------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
  if (lpLogFont == NULL) return FALSE;
  return AttachNew(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfEscapement = nEscapement;
  lf.lfOrientation = nOrientation;
  lf.lfWeight = nWeight;
  lf.lfItalic = bItalic;
  lf.lfUnderline = bUnderline;
  lf.lfStrikeOut = cStrikeOut;
  lf.lfCharSet = nCharSet;
  lf.lfOutPrecision = nOutPrecision;
  lf.lfClipPrecision = nClipPrecision;
  lf.lfQuality = nQuality;
  lf.lfPitchAndFamily = nPitchAndFamily;
  if (lpszFacename != NULL) {
    std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpszFaceName != NULL) {
    std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  int dpi = 96;
  if (pDC != NULL && pDC->m_hAttribDC != NULL) {
    int caps = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSY);
    if (caps > 0) dpi = caps;
  }
  lf.lfHeight = -::MulDiv(nPointSize, dpi, 720);
  return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------------------
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  return AttachNew(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return AttachNew(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  if (pDC == NULL) return FALSE;
  return AttachNew(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
