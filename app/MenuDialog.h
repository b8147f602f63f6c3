// The menu window: the modal dialog on template IDD_MENU with the stretched background
// picture, five icon buttons that launch through the shell, bold titles and the link label.
#pragma once

#include "Framework.h"
#include "controls/IconButton.h"
#include "controls/LinkStatic.h"
#include "dib/DibRGB24.h"

// One action button's launch through the shell.
struct LaunchCommand {
  UINT buttonId;
  LPCSTR verb;
  LPCSTR file;
  LPCSTR directory;
  DWORD pauseMs;
  LPCSTR failureMessage;
};

// The five rows, in the order of their button ids.
extern const LaunchCommand kLaunchCommands[5];
extern const char kMenuTitle[];

class CMenuDialog : public CDialog {
 public:
  explicit CMenuDialog(CWnd* pParent = NULL);
  virtual ~CMenuDialog();

  // Makes the folder of the program's own file the working directory, so that the launch
  // commands find their folders beside the program.
  void ApplyWorkingDirectoryRule();
  // Runs one row of the launch table: wait cursor, shell, failure box, pause.
  void RunLaunchCommand(const LaunchCommand& command);

  // The controls and graphic objects of the window, in the order of their construction.
  CLinkStatic m_link;
  CStatic m_titleMovies;
  CStatic m_titleTutorial;
  CStatic m_titleQuickTime;
  CStatic m_titleDirectX;
  CStatic m_titleProduct;
  CIconButton m_buttonMovies;
  CIconButton m_buttonDirectX;
  CIconButton m_buttonTutorial;
  CIconButton m_buttonQuickTime;
  CIconButton m_buttonProduct;
  CFont m_titleFont;
  CBrush m_hollowBrush;
  CDibRGB24 m_backgroundImage;
  HICON m_dialogIcon;
  // The desktop's pixels per inch, read from the screen when the window is created: the
  // sizes below, made for 96, grow with it where the platform draws at the desktop's scale.
  int m_screenDpi;
  HICON m_bannerIcon;  // the banner at the desktop's scale, where that is not 96 dpi

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual BOOL OnInitDialog();

  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnInstallProduct();
  afx_msg void OnInstallDirectX();
  afx_msg void OnInstallQuickTime();
  afx_msg void OnInstallTutorial();
  afx_msg void OnExploreMovies();
  DECLARE_MESSAGE_MAP()

 private:
  // The steps of OnCreate after the screen's device context was taken.
  int CreateGraphics(HDC screenDC, LPCREATESTRUCT lpCreateStruct);
  void DressIconButton(CIconButton& button, UINT iconId, int side);
  // A size in pixels at 96 dpi, at the desktop's scale.
  int ScaleToScreen(int pixels) const;
  // An icon resource at its own size times the desktop's scale.
  HICON LoadIconAtScreenScale(UINT iconId) const;
  // The template's banner icon at the desktop's scale (the dialog manager loads it at its own).
  void ScaleBannerToScreen();
};
