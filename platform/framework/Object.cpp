// CObject and run-time classes, the memory archive, and the exceptions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Framework.h"

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() {
  if (m_pfnCreateObject == NULL) return NULL;
  return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (pBaseClass == NULL) return FALSE;
  for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR) {
  // Classes are not registered by name in this framework.
  return NULL;
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  if (pObject != NULL && pObject->IsKindOf(pClass)) return pObject;
  return NULL;
}

void AFXAPI AfxAssertFailedLine(const char* file, int line) {
  std::fprintf(stderr, "framework assertion failed: %s:%d\n", file, line);
  std::abort();
}

// ---------------------------------------------------------------------------------------
// CArchive
// ---------------------------------------------------------------------------------------
CArchive::CArchive(UINT nMode) : m_nMode(nMode) {}

CArchive::CArchive(UINT nMode, const void* data, UINT size) : m_nMode(nMode) {
  if (data != NULL && size > 0) m_data.assign((const BYTE*)data, (const BYTE*)data + size);
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (!IsLoading() || lpBuf == NULL) return 0;
  size_t left = m_data.size() - m_pos;
  UINT n = (UINT)(nMax < left ? nMax : left);
  if (n > 0) std::memcpy(lpBuf, m_data.data() + m_pos, n);
  m_pos += n;
  return n;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (!IsStoring() || lpBuf == NULL || nMax == 0) return;
  try {
    m_data.insert(m_data.end(), (const BYTE*)lpBuf, (const BYTE*)lpBuf + nMax);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

void CArchive::ReadOrThrow(void* p, UINT n) {
  if (Read(p, n) != n) AfxThrowNotSupportedException();
}

CArchive& operator<<(CArchive& ar, const CString& s) {
  DWORD n = (DWORD)s.GetLength();
  ar << n;
  ar.Write((LPCTSTR)s, n);
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& s) {
  DWORD n = 0;
  ar >> n;
  if (n > ar.m_data.size() - ar.m_pos) AfxThrowNotSupportedException();
  LPTSTR p = s.GetBuffer((int)n);
  ar.Read(p, n);
  s.ReleaseBuffer((int)n);
  return ar;
}

// ---------------------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != NULL) *pnHelpContext = 0;
  if (lpszError != NULL && nMaxError > 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT) {
  char text[256];
  if (!GetErrorMessage(text, sizeof text)) std::snprintf(text, sizeof text, "%s", "An unknown error has occurred.");
  return AfxMessageBox(text, nType);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != NULL) *pnHelpContext = 0;
  if (lpszError == NULL || nMaxError == 0) return FALSE;
  std::snprintf(lpszError, nMaxError, "%s", Describe());
  return TRUE;
}

// The memory and resource exceptions are preallocated (their Delete() does nothing), so
// that an exhausted heap can still be reported.
void AFXAPI AfxThrowMemoryException() {
  static CMemoryException s_memory(FALSE);
  throw &s_memory;
}

void AFXAPI AfxThrowResourceException() {
  static CResourceException s_resource(FALSE);
  throw &s_resource;
}

void AFXAPI AfxThrowNotSupportedException() {
  static CNotSupportedException s_notSupported(FALSE);
  throw &s_notSupported;
}

void AFXAPI AfxThrowInvalidArgException() {
  static CInvalidArgException s_invalidArg(FALSE);
  throw &s_invalidArg;
}

void AFXAPI AfxThrowUserException() {
  static CUserException s_user(FALSE);
  throw &s_user;
}
