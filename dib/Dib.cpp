#include "Dib.h"

#include "DibAlloc.h"

IMPLEMENT_DYNAMIC(CDib, CObject)

CDib::CDib() : m_pBlock(nullptr) {}

CDib::~CDib() { Free(); }

COLORREF CDib::GetPixel(int, int) { return 0; }
BOOL CDib::ClampDarkLevels() { return FALSE; }
int CDib::ReservedOperation(DWORD) { return 0; }
void CDib::Clear() {}
void CDib::FlipVertical() {}
void CDib::FlipHorizontal() {}
void CDib::Fill(COLORREF) {}
void CDib::FillCheckerboard() {}
BITMAPINFO* CDib::GetInfo() { return m_pBlock; }

int CDib::GetWidth() const { return m_pBlock ? m_pBlock->bmiHeader.biWidth : -1; }
int CDib::GetHeight() const { return m_pBlock ? m_pBlock->bmiHeader.biHeight : -1; }
int CDib::GetBitCount() const { return m_pBlock ? static_cast<int>(m_pBlock->bmiHeader.biBitCount) : -1; }

void CDib::Free() {
  dib_internal::FreeBlock(m_pBlock);
  m_pBlock = nullptr;
}
