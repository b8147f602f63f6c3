// CString, and the rectangle operations of CRect that are more than one line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "Framework.h"

namespace {

// Runs an allocating string operation, turning an allocation failure into the framework's
// memory exception.
template <class F>
void Guard(F f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  } catch (const std::length_error&) {
    AfxThrowMemoryException();
  }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool InSet(char c, LPCTSTR set) { return set != NULL && c != '\0' && std::strchr(set, c) != NULL; }

}  // namespace

CString::CString(LPCTSTR lpsz) {
  if (lpsz != NULL && !IS_INTRESOURCE(lpsz)) Guard([&] { m_str = lpsz; });
}

CString::CString(LPCTSTR lpch, int nLength) {
  if (lpch != NULL && nLength > 0) Guard([&] { m_str.assign(lpch, (size_t)nLength); });
}

CString::CString(TCHAR ch, int nRepeat) {
  if (nRepeat > 0) Guard([&] { m_str.assign((size_t)nRepeat, ch); });
}

CString& CString::operator=(const CString& s) {
  if (this != &s) Guard([&] { m_str = s.m_str; });
  return *this;
}

CString& CString::operator=(LPCTSTR lpsz) {
  if (lpsz == NULL || IS_INTRESOURCE(lpsz)) {
    m_str.clear();
  } else {
    Guard([&] { m_str.assign(std::string(lpsz)); });  // lpsz may point into m_str
  }
  return *this;
}

CString& CString::operator=(TCHAR ch) {
  Guard([&] { m_str.assign(1, ch); });
  return *this;
}

TCHAR CString::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetLength()) return '\0';
  return m_str[(size_t)nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch) {
  if (nIndex >= 0 && nIndex < GetLength()) m_str[(size_t)nIndex] = ch;
}

CString& CString::operator+=(const CString& s) {
  Guard([&] { m_str += std::string(s.m_str); });
  return *this;
}

CString& CString::operator+=(LPCTSTR lpsz) {
  if (lpsz != NULL) Guard([&] { m_str += std::string(lpsz); });
  return *this;
}

CString& CString::operator+=(TCHAR ch) {
  Guard([&] { m_str += ch; });
  return *this;
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCTSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCTSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, TCHAR b) { CString r(a); r += b; return r; }
CString operator+(TCHAR a, const CString& b) { CString r(a); r += b; return r; }

int CString::Compare(LPCTSTR lpsz) const {
  int c = std::strcmp(m_str.c_str(), lpsz != NULL ? lpsz : "");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCTSTR lpsz) const {
  const unsigned char* a = (const unsigned char*)m_str.c_str();
  const unsigned char* b = (const unsigned char*)(lpsz != NULL ? lpsz : "");
  for (;; ++a, ++b) {
    int ca = std::tolower(*a), cb = std::tolower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

CString CString::Mid(int nFirst, int nCount) const {
  nFirst = Clamp(nFirst, 0, GetLength());
  nCount = Clamp(nCount, 0, GetLength() - nFirst);
  return CString(m_str.c_str() + nFirst, nCount);
}

CString CString::Left(int nCount) const { return CString(m_str.c_str(), Clamp(nCount, 0, GetLength())); }

CString CString::Right(int nCount) const {
  nCount = Clamp(nCount, 0, GetLength());
  return CString(m_str.c_str() + GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const {
  int n = 0;
  while (n < GetLength() && InSet(m_str[(size_t)n], lpszCharSet)) ++n;
  return Left(n);
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const {
  int n = 0;
  while (n < GetLength() && !InSet(m_str[(size_t)n], lpszCharSet)) ++n;
  return Left(n);
}

CString& CString::MakeUpper() {
  for (char& c : m_str) c = (char)std::toupper((unsigned char)c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_str) c = (char)std::tolower((unsigned char)c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
  int n = 0;
  for (char& c : m_str) {
    if (c == chOld) { c = chNew; ++n; }
  }
  return n;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew) {
  if (lpszOld == NULL || *lpszOld == '\0') return 0;
  std::string from(lpszOld), to(lpszNew != NULL ? lpszNew : "");
  int n = 0;
  Guard([&] {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = m_str.find(from, pos)) != std::string::npos; pos = hit + from.size(), ++n) {
      out.append(m_str, pos, hit - pos);
      out += to;
    }
    out.append(m_str, pos, std::string::npos);
    m_str.swap(out);
  });
  return n;
}

int CString::Remove(TCHAR ch) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return (int)(before - m_str.size());
}

int CString::Insert(int nIndex, TCHAR ch) {
  nIndex = Clamp(nIndex, 0, GetLength());
  Guard([&] { m_str.insert((size_t)nIndex, 1, ch); });
  return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR psz) {
  nIndex = Clamp(nIndex, 0, GetLength());
  if (psz != NULL) Guard([&] { m_str.insert((size_t)nIndex, std::string(psz)); });
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  nIndex = Clamp(nIndex, 0, GetLength());
  nCount = Clamp(nCount, 0, GetLength() - nIndex);
  m_str.erase((size_t)nIndex, (size_t)nCount);
  return GetLength();
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
  if (lpszFormat == NULL) { m_str.clear(); return; }
  va_list copy;
  va_copy(copy, argList);
  int n = std::vsnprintf(NULL, 0, lpszFormat, copy);
  va_end(copy);
  if (n < 0) { m_str.clear(); return; }
  std::string out;
  Guard([&] { out.resize((size_t)n + 1); });
  std::vsnprintf(&out[0], (size_t)n + 1, lpszFormat, argList);
  out.resize((size_t)n);
  m_str.swap(out);
}

void CString::Format(LPCTSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::AppendFormat(LPCTSTR lpszFormat, ...) {
  CString tail;
  va_list args;
  va_start(args, lpszFormat);
  tail.FormatV(lpszFormat, args);
  va_end(args);
  *this += tail;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && std::isspace((unsigned char)m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(TCHAR chTarget) {
  size_t i = 0;
  while (i < m_str.size() && m_str[i] == chTarget) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(LPCTSTR lpszTargets) {
  size_t i = 0;
  while (i < m_str.size() && InSet(m_str[i], lpszTargets)) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && std::isspace((unsigned char)m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(TCHAR chTarget) {
  size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] == chTarget) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(LPCTSTR lpszTargets) {
  size_t n = m_str.size();
  while (n > 0 && InSet(m_str[n - 1], lpszTargets)) --n;
  m_str.resize(n);
  return *this;
}

int CString::Find(TCHAR ch, int nStart) const {
  if (nStart < 0 || nStart >= GetLength() || ch == '\0') return -1;
  size_t pos = m_str.find(ch, (size_t)nStart);
  return pos == std::string::npos ? -1 : (int)pos;
}

int CString::Find(LPCTSTR lpszSub, int nStart) const {
  if (lpszSub == NULL || nStart < 0 || nStart > GetLength()) return -1;
  size_t pos = m_str.find(lpszSub, (size_t)nStart);
  return pos == std::string::npos ? -1 : (int)pos;
}

int CString::ReverseFind(TCHAR ch) const {
  if (ch == '\0') return -1;
  size_t pos = m_str.rfind(ch);
  return pos == std::string::npos ? -1 : (int)pos;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const {
  if (lpszCharSet == NULL || *lpszCharSet == '\0') return -1;
  size_t pos = m_str.find_first_of(lpszCharSet);
  return pos == std::string::npos ? -1 : (int)pos;
}

LPTSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) Guard([&] { m_str.resize((size_t)nMinBufLength, '\0'); });
  return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    nNewLength = (int)strnlen(m_str.c_str(), m_str.size());
  }
  m_str.resize((size_t)Clamp(nNewLength, 0, GetLength()));
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  Guard([&] { m_str.resize((size_t)nNewLength, '\0'); });
  return &m_str[0];
}

// ---------------------------------------------------------------------------------------
// CRect
// ---------------------------------------------------------------------------------------
void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
  *this = r;
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  CRect ra(a), rb(b);
  if (ra.IsRectEmpty()) {
    if (rb.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    *this = rb;
    return TRUE;
  }
  if (rb.IsRectEmpty()) { *this = ra; return TRUE; }
  SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
          std::max(ra.bottom, rb.bottom));
  return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT a, LPCRECT b) {
  CRect r(a), cut;
  if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
  if (!cut.IntersectRect(a, b)) { *this = r; return TRUE; }
  // Only a cut that spans the whole width or height shrinks the rectangle.
  if (cut.left == r.left && cut.right == r.right) {
    if (cut.top == r.top) r.top = cut.bottom;
    else if (cut.bottom == r.bottom) r.bottom = cut.top;
  } else if (cut.top == r.top && cut.bottom == r.bottom) {
    if (cut.left == r.left) r.left = cut.right;
    else if (cut.right == r.right) r.right = cut.left;
  }
  if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
  *this = r;
  return TRUE;
}
