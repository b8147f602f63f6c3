// CLinkStatic: a colour label that behaves as a web link. It keeps an address, shows it in
// a tooltip, draws its text underlined in blue (orange while the pointer is over it), shows
// the hand cursor and asks the shell to "open" the address when clicked. It is a tab stop:
// Enter or Space opens the address as a click does, and while it has the focus and the
// window shows the keyboard's focus cues it draws a focus mark around itself.
#pragma once

#include "ColorStatic.h"

class CLinkStatic : public CColorStatic {
 public:
  static constexpr DWORD kNormalTextColor = 0x00FF0000;  // blue
  static constexpr DWORD kHoverTextColor = 0x000080FF;   // orange
  static constexpr UINT_PTR kHoverPollTimerId = 1;
  static constexpr UINT kHoverPollMs = 40;
  // The blink timer of a link keeps apart from the hover poll.
  static constexpr UINT_PTR kLinkBlinkTimerId = 2;
  static constexpr UINT_PTR kToolId = 1;
  static constexpr int kHandCursorId = 233;

  CLinkStatic();
  virtual ~CLinkStatic();

  void SetAddress(LPCTSTR address);
  const CString& GetAddress() const { return m_address; }
  void OpenAddress();

  BOOL IsHovered() const { return m_hover; }
  HCURSOR GetCursorHandle() const { return m_cursor; }
  CToolTipCtrl& GetToolTip() { return m_toolTip; }

  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  virtual void PreSubclassWindow();

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnClicked();
  afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CString m_address;
  CToolTipCtrl m_toolTip;
  HCURSOR m_cursor;
  BOOL m_hover;

 private:
  BOOL FocusShown();
  RECT FocusMarkRect();  // in the parent's client area
  void RedrawFocusMark();
};
