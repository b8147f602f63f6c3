// CIconButton: an owner-drawn push button that shows an icon (and its caption), lights up
// while the pointer is over it, shows a cursor of its own and can paint a snapshot of its
// parent's background under itself. It tells its parent of presses and releases with two
// private messages.
#pragma once

#include "Framework.h"

// Sent (SendMessage) to the parent when the left mouse button goes down / up on the button,
// before the standard button handling runs. wParam: the sending CIconButton*; lParam: 0.
#define WM_ICONBUTTON_PRESSED 0x8D37
#define WM_ICONBUTTON_RELEASED 0x8D38

class CIconButton : public CButton {
 public:
  // Where the icon sits relative to the caption (m_iconPlacement).
  enum { kIconLeft = 0, kIconAbove = 1, kIconRight = 2 };

  CIconButton();
  virtual ~CIconButton();

  // Configuration, on a button bound to its window.
  void SetIcons(int hoverIconId, int normalIconId, int disabledIconId);
  void SetIconHandles(HICON hoverIcon, HICON normalIcon, HICON disabledIcon);
  BOOL SetCursorResource(int cursorId);
  void SetFlatBorder(BOOL flatBorder);
  void SetTransparent(BOOL repaint);

  void ResetNormalBackColor(BOOL repaint);
  void ResetNormalTextColor(BOOL repaint);
  void ResetHotBackColor(BOOL repaint);
  void ResetHotTextColor(BOOL repaint);

  COLORREF GetNormalBackColor() const { return m_normalBackColor; }
  COLORREF GetNormalTextColor() const { return m_normalTextColor; }
  COLORREF GetHotBackColor() const { return m_hotBackColor; }
  COLORREF GetHotTextColor() const { return m_hotTextColor; }
  BOOL IsDefaultButton() const { return m_isDefault; }

  // The look switches the constructor sets; each repaints when repaint is exactly 1.
  void SetIconPlacement(int placement, BOOL repaint);
  void SetShowCaption(BOOL showCaption, BOOL repaint);
  void SetFlat(BOOL flat, BOOL repaint);
  void SetFlatFocusRect(BOOL flatFocusRect, BOOL repaint);

  // State, for whoever drives or inspects the button.
  BOOL IsMouseOver() const { return m_mouseOver; }
  BOOL HasBackgroundSnapshot() const { return m_backDC.GetSafeHdc() != NULL; }
  HICON GetHoverIcon() const { return m_hoverIcon; }
  HICON GetNormalIcon() const { return m_normalIcon; }
  HICON GetDisabledIcon() const { return m_disabledIcon; }
  HCURSOR GetCursorHandle() const { return m_cursor; }
  int GetIconWidth() const { return m_iconWidth; }
  int GetIconHeight() const { return m_iconHeight; }

  // Drawing (IconButtonDraw.cpp).
  void DrawIconImage(CDC* pDC, const CString& caption, const RECT& itemRect, RECT& captionRect,
                     BOOL pressed, BOOL disabled);
  void PaintParentBackground(CDC* pDC);
  void EnsureToolTip();

  // Framework hooks.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  virtual void PreSubclassWindow();
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnSysColorChange();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  void InvalidateButton();
  void TrackLeave();
  void NotifyParent(UINT message);
  void DestroyIcons();
  void DropSnapshot();
  void TakeBackgroundSnapshot();

  int m_iconPlacement;
  BOOL m_showCaption;
  BOOL m_flatBorder;
  BOOL m_flat;
  BOOL m_mouseOver;
  BOOL m_flatFocusRect;
  HCURSOR m_cursor;
  CToolTipCtrl m_toolTip;
  HICON m_hoverIcon;
  HICON m_normalIcon;
  HICON m_disabledIcon;
  BYTE m_iconHeight;
  BYTE m_iconWidth;
  CDC m_backDC;
  CBitmap m_backBitmap;
  HBITMAP m_oldBackBitmap;
  BOOL m_transparent;
  BOOL m_isDefault;
  COLORREF m_normalBackColor;
  COLORREF m_normalTextColor;
  COLORREF m_hotBackColor;
  COLORREF m_hotTextColor;
};
