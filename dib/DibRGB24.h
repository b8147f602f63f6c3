// CDibRGB24: the device-independent bitmap with 3-byte pixels (blue, green, red), stored
// bottom-up with rows padded to 4 bytes, and the scaled copy of a rectangle into another image.
#pragma once

#include "Dib.h"

class CDibRGB24 : public CDib {
  DECLARE_DYNAMIC(CDibRGB24)

 public:
  CDibRGB24();
  virtual ~CDibRGB24();

  // Reads pixel (x, y) as a COLORREF (top byte 0); 0 outside the image.
  virtual COLORREF GetPixel(int x, int y) override;
  // Raises blue and red to at least 8 and green to at least 4; always TRUE.
  virtual BOOL ClampDarkLevels() override;
  virtual void Clear() override;
  virtual void FlipVertical() override;
  virtual void FlipHorizontal() override;
  // Every pixel becomes the colour (its top byte ignored).
  virtual void Fill(COLORREF color) override;
  // Sixteen bands along the longer side, white (255) and light grey (200), white at (0, 0).
  virtual void FillCheckerboard() override;
  virtual void CopyRegion(CDib* pDest, RECT* pSrcRect, RECT* pDestRect, int reserved, BOOL bNearest) override;
  virtual DWORD ReservedQueryA() override;
  virtual DWORD ReservedQueryB() override;
  virtual int GetImageSize() override;
  virtual int GetRowBytes() override;
  virtual int Paint(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) override;
  virtual int Draw(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) override;
  virtual int PaintRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                          int cxSrc, int cySrc, UINT colorUse, DWORD rop) override;
  // Draws the source region (xSrc, ySrc measured the Windows way for bottom-up images) one to
  // one through SetDIBitsToDevice or stretched through StretchDIBits, in COLORONCOLOR mode.
  virtual int DrawRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                         int cxSrc, int cySrc, UINT colorUse, DWORD rop) override;
  virtual BYTE* GetRowAddress(int y) override;
  // Allocates the block for width x height pixels (not cleared), releasing any image held.
  // FALSE, with the object empty, for sizes of zero or less, for sizes whose block does not fit
  // 32-bit arithmetic, and when memory runs out.
  virtual BOOL Create(int width, int height) override;
  virtual BYTE* GetBits() override;

 protected:
  // The halves of CopyRegion; the rectangles are clipped and not empty.
  void CopyNearestTo24(CDib* pDest, RECT* pSrcRect, RECT* pDestRect);
  void CopyNearestTo32(CDib* pDest, RECT* pSrcRect, RECT* pDestRect);
  BOOL ReduceInto(RECT* pSrcRect, CDibRGB24* pTarget);

 private:
  template <int kDestBytes>
  void CopyNearest(CDib* pDest, const RECT& src, const RECT& dest);
  BOOL ReduceInBands(const RECT& src, CDibRGB24* pTarget);
  BOOL ReduceByColumns(const RECT& src, CDibRGB24* pTarget);
  void Halve(const RECT& src, CDibRGB24* pTarget);
};
