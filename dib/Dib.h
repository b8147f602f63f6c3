// CDib: a device-independent bitmap held in one block, a BITMAPINFOHEADER directly followed
// by the pixel rows, so the block can be handed unchanged to the DIB functions. Abstract: the
// pixel format lives in the derived classes (CDibRGB24). Rows count from the top everywhere.
#pragma once

#include "Framework.h"

class CDib : public CObject {
  DECLARE_DYNAMIC(CDib)

 public:
  CDib();
  // Releases the block (Free).
  virtual ~CDib();

  // The virtual interface, in the order of its slots. The bodies here are the defaults of an
  // image without a pixel format: they do nothing and return 0.
  virtual COLORREF GetPixel(int x, int y);
  virtual BOOL ClampDarkLevels();
  virtual int ReservedOperation(DWORD value);
  virtual void Clear();
  virtual void FlipVertical();
  virtual void FlipHorizontal();
  virtual void Fill(COLORREF color);
  virtual void FillCheckerboard();
  // The block as a BITMAPINFO, null without an image.
  virtual BITMAPINFO* GetInfo();
  // Copies the inclusive rectangle pSrcRect of this image into the inclusive rectangle
  // pDestRect of pDest, resizing it (right and bottom name the last column and row inside;
  // null means the whole image). Both rectangles are clipped in place.
  virtual void CopyRegion(CDib* pDest, RECT* pSrcRect, RECT* pDestRect, int reserved, BOOL bNearest) = 0;
  virtual DWORD ReservedQueryA() = 0;
  virtual DWORD ReservedQueryB() = 0;
  virtual int GetImageSize() = 0;
  virtual int GetRowBytes() = 0;
  virtual int Paint(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) = 0;
  virtual int Draw(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) = 0;
  virtual int PaintRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                          int cxSrc, int cySrc, UINT colorUse, DWORD rop) = 0;
  virtual int DrawRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                         int cxSrc, int cySrc, UINT colorUse, DWORD rop) = 0;
  // Address of the first byte of row y (0: the top row), null without an image or outside
  // 0 to height - 1.
  virtual BYTE* GetRowAddress(int y) = 0;
  virtual BOOL Create(int width, int height) = 0;
  // Address of the first pixel byte (the bottom row), null without an image.
  virtual BYTE* GetBits() = 0;

  // The header's fields; -1 without an image.
  int GetWidth() const;
  int GetHeight() const;
  int GetBitCount() const;
  // Releases the block; the object then holds no image.
  void Free();

 protected:
  BITMAPINFO* m_pBlock;  // the image block, or null while the object holds no image

 private:
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;
};
