// CFontStatic: a static text control with a font of its own, copied from the font the
// control already uses with style bits forced on or off and, optionally, another height.
#pragma once

#include "Framework.h"

class CFontStatic : public CStatic {
 public:
  // Style bits, the same values in the set and the clear mask.
  enum : DWORD { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8 };

  CFontStatic();
  virtual ~CFontStatic();

  // Stores both masks; rebuilds the font (redraw TRUE) when the window exists.
  void SetFontStyle(DWORD setMask, DWORD clearMask);
  // LOGFONT height to use (0 keeps the source font's); rebuilds like SetFontStyle.
  void SetFontHeight(int height);
  void RebuildFont(BOOL redraw);

  DWORD GetFontStyleSetMask() const { return m_styleSetMask; }
  DWORD GetFontStyleClearMask() const { return m_styleClearMask; }
  int GetFontHeight() const { return m_fontHeight; }
  // The label's own font, null while it has none.
  HFONT GetOwnFont() const { return (HFONT)m_font.GetSafeHandle(); }

 protected:
  virtual void PreSubclassWindow();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

  CFont m_font;
  DWORD m_styleSetMask;
  DWORD m_styleClearMask;
  int m_fontHeight;
};
