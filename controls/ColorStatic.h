// CColorStatic: a font label with its own text and background colours, each of which can
// alternate between two colours on a window timer (blinking). It does not paint: it hands
// the static control its colours and a brush when the control asks its parent for them.
//
// Colour values are resolved by their top byte at each use: 0x80 is a system colour (the
// low 24 bits are the GetSysColor index), 0xFF the default colour chosen by control type,
// any other top byte is dropped and the low 24 bits are the COLORREF.
#pragma once

#include "FontStatic.h"

class CColorStatic : public CFontStatic {
 public:
  static constexpr DWORD kDefaultColor = 0xFF000000;
  static constexpr DWORD kSystemColorFlag = 0x80000000;
  static constexpr UINT kDefaultBlinkInterval = 1000;
  static constexpr UINT_PTR kBlinkTimerId = 1;

  CColorStatic();
  virtual ~CColorStatic();

  void SetTextColor(DWORD color);
  void SetBackgroundColor(DWORD color);

  // Blinking. A switch turned on while the window exists starts the timer at once; both
  // switches off stop it and go back to phase 0.
  void SetBlinkText(BOOL blink);
  void SetBlinkBackground(BOOL blink);
  void SetTextBlinkColors(DWORD phase0, DWORD phase1);
  void SetBackgroundBlinkColors(DWORD phase0, DWORD phase1);
  // A running blink timer is restarted with the new period.
  void SetBlinkInterval(UINT milliseconds);

  DWORD GetTextColor() const { return m_textColor; }
  DWORD GetBackgroundColor() const { return m_backgroundColor; }
  UINT GetBlinkTimer() const { return m_blinkTimer; }
  UINT GetBlinkPhase() const { return m_blinkPhase; }
  UINT GetBlinkInterval() const { return m_blinkInterval; }
  BOOL GetBlinkText() const { return m_blinkText; }
  BOOL GetBlinkBackground() const { return m_blinkBackground; }
  // The brush last handed out, null while none.
  HBRUSH GetBrush() const { return (HBRUSH)m_brush.GetSafeHandle(); }

  // Resolves a colour value; returns false for the default colour.
  static bool ResolveColor(DWORD value, COLORREF* color);

 protected:
  // A derived label that uses timer id kBlinkTimerId for something else asks for another id.
  explicit CColorStatic(UINT_PTR blinkTimerId);

  virtual void PreSubclassWindow();
  void StartBlink();

  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

  UINT m_blinkTimer;
  UINT m_blinkPhase;
  UINT m_blinkInterval;
  BOOL m_blinkText;
  BOOL m_blinkBackground;
  DWORD m_textColor;
  DWORD m_textBlinkColors[2];
  DWORD m_backgroundColor;
  DWORD m_backgroundBlinkColors[2];
  CBrush m_brush;

 private:
  void StopBlink();
  void Repaint();

  const UINT_PTR m_blinkTimerId;
};
