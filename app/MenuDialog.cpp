#include "MenuDialog.h"

#include "resource.h"

// The maker's support address that ends every failure message.
#define SUPPORT_ADDRESS "support@quillmoor.example"
#define FAILURE_TAIL ". If this problem continues, contact " SUPPORT_ADDRESS

const char kMenuTitle[] = "Welcome To Quillmoor";

namespace {

constexpr DWORD kInstallerPauseMs = 5000;
constexpr DWORD kMoviesPauseMs = 2000;
constexpr int kProductButtonSide = 68;
constexpr int kActionButtonSide = 44;
constexpr int kTitleFontHeight = 20;
constexpr int kDesignDpi = 96;  // the sizes in pixels here are made for it
constexpr COLORREF kLinkBackground = 0x00FFFFFF;
const char kEmptyParameters[] = "";
const char kTrackbarClass[] = "msctls_trackbar32";
constexpr int kClassNameMax = 255;

}  // namespace

const LaunchCommand kLaunchCommands[5] = {
    {IDC_BUTTON_PRODUCT, "open", "setup.exe", "Quillmoor", kInstallerPauseMs,
     "Unable to Install Quillmoor" FAILURE_TAIL},
    {IDC_BUTTON_DIRECTX, "open", "DirectX Media 6.1.exe", "DirectXMedia", kInstallerPauseMs,
     "Unable to Install DirectXMedia" FAILURE_TAIL},
    {IDC_BUTTON_QUICKTIME, "open", "QuickTimeInstaller.exe", "QuickTime", kInstallerPauseMs,
     "Unable to Install QuickTime" FAILURE_TAIL},
    {IDC_BUTTON_TUTORIAL, "open", "setup.exe", "Tutorial", kInstallerPauseMs,
     "Unable to install the Tutorial" FAILURE_TAIL},
    {IDC_BUTTON_MOVIES, "explore", "Movies", "", kMoviesPauseMs,
     "Unable to open the movies folder" FAILURE_TAIL},
};

BEGIN_MESSAGE_MAP(CMenuDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_ERASEBKGND()
  ON_WM_CREATE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_BUTTON_PRODUCT, OnInstallProduct)
  ON_BN_CLICKED(IDC_BUTTON_DIRECTX, OnInstallDirectX)
  ON_BN_CLICKED(IDC_BUTTON_QUICKTIME, OnInstallQuickTime)
  ON_BN_CLICKED(IDC_BUTTON_TUTORIAL, OnInstallTutorial)
  ON_BN_CLICKED(IDC_BUTTON_MOVIES, OnExploreMovies)
END_MESSAGE_MAP()

CMenuDialog::CMenuDialog(CWnd* pParent)
    : CDialog(IDD_MENU, pParent), m_screenDpi(kDesignDpi), m_bannerIcon(NULL) {
  m_dialogIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG));
}

CMenuDialog::~CMenuDialog() {
  if (m_bannerIcon != NULL) ::DestroyIcon(m_bannerIcon);
}

void CMenuDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_LINK, m_link);
  DDX_Control(pDX, IDC_TITLE_MOVIES, m_titleMovies);
  DDX_Control(pDX, IDC_TITLE_TUTORIAL, m_titleTutorial);
  DDX_Control(pDX, IDC_TITLE_QUICKTIME, m_titleQuickTime);
  DDX_Control(pDX, IDC_TITLE_DIRECTX, m_titleDirectX);
  DDX_Control(pDX, IDC_TITLE_PRODUCT, m_titleProduct);
  DDX_Control(pDX, IDC_BUTTON_MOVIES, m_buttonMovies);
  DDX_Control(pDX, IDC_BUTTON_DIRECTX, m_buttonDirectX);
  DDX_Control(pDX, IDC_BUTTON_TUTORIAL, m_buttonTutorial);
  DDX_Control(pDX, IDC_BUTTON_QUICKTIME, m_buttonQuickTime);
  DDX_Control(pDX, IDC_BUTTON_PRODUCT, m_buttonProduct);
}

int CMenuDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  HDC screenDC = ::GetDC(NULL);
  int result = CreateGraphics(screenDC, lpCreateStruct);
  ::ReleaseDC(NULL, screenDC);
  return result;
}

int CMenuDialog::CreateGraphics(HDC screenDC, LPCREATESTRUCT lpCreateStruct) {
  CBitmap bitmap;  // deleted on every way out; its pixels live on in the image
  BITMAP bitmapInfo;
  memset(&bitmapInfo, 0, sizeof(bitmapInfo));
  LOGFONT titleFont;
  memset(&titleFont, 0, sizeof(titleFont));

  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  int dpi = ::GetDeviceCaps(screenDC, LOGPIXELSY);
  m_screenDpi = dpi > 0 ? dpi : kDesignDpi;
  if (!bitmap.LoadBitmap(IDB_BACKGROUND)) return -1;
  bitmap.GetBitmap(&bitmapInfo);
  if (!m_backgroundImage.Create(bitmapInfo.bmWidth, bitmapInfo.bmHeight)) return -1;
  if (::GetDIBits(screenDC, (HBITMAP)bitmap.GetSafeHandle(), 0, m_backgroundImage.GetHeight(),
                  m_backgroundImage.GetBits(), m_backgroundImage.GetInfo(), DIB_RGB_COLORS) == 0)
    return -1;
  if (!m_hollowBrush.CreateStockObject(NULL_BRUSH)) return -1;

  titleFont.lfHeight = ScaleToScreen(kTitleFontHeight);
  titleFont.lfWeight = FW_BOLD;
  strncpy(titleFont.lfFaceName, "Tahoma", LF_FACESIZE - 1);
  m_titleFont.Attach(::CreateFontIndirectA(&titleFont));  // a failure leaves the font empty
  return 0;
}

BOOL CMenuDialog::OnInitDialog() {
  CDialog::OnInitDialog();

  HICON smallIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_SMALL_APP));
  SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);

  ApplyWorkingDirectoryRule();

  DressIconButton(m_buttonProduct, IDI_PRODUCT, kProductButtonSide);
  DressIconButton(m_buttonDirectX, IDI_MEDIA_RUNTIME, kActionButtonSide);
  DressIconButton(m_buttonQuickTime, IDI_MOVIE_PLAYER, kActionButtonSide);
  DressIconButton(m_buttonTutorial, IDI_TUTORIAL, kActionButtonSide);
  DressIconButton(m_buttonMovies, IDI_MOVIES_FOLDER, kActionButtonSide);
  ScaleBannerToScreen();

  CStatic* titles[] = {&m_titleProduct, &m_titleDirectX, &m_titleQuickTime, &m_titleTutorial, &m_titleMovies};
  for (CStatic* title : titles)
    title->SendMessage(WM_SETFONT, (WPARAM)m_titleFont.GetSafeHandle(), TRUE);

  m_link.SetBackgroundColor(kLinkBackground);
  // The template's order is the Tab order: "Close", then down the page the shown buttons and
  // the link (which makes itself a tab stop). "Close" comes first, so the dialog manager gives
  // it the focus, as the first tab stop: Enter at the start closes rather than starts an
  // installer, and the first Tab goes to the top of the page. Read as a cycle, "Close" is the
  // last stop, after the page's content, where a dialog's commands go.
  return TRUE;
}

void CMenuDialog::DressIconButton(CIconButton& button, UINT iconId, int side) {
  if (m_screenDpi == kDesignDpi) {
    button.SetIcons(iconId, iconId, 0);
  } else {
    button.SetIconHandles(LoadIconAtScreenScale(iconId), LoadIconAtScreenScale(iconId), NULL);
  }
  button.SetFlatBorder(TRUE);
  button.SetTransparent(FALSE);
  button.SetCursorResource(IDC_HAND_CURSOR);
  button.SetWindowText("");

  CRect rect;
  button.GetWindowRect(&rect);
  ScreenToClient(&rect);
  button.MoveWindow(rect.left, rect.top, ScaleToScreen(side), ScaleToScreen(side), TRUE);
}

int CMenuDialog::ScaleToScreen(int pixels) const { return ::MulDiv(pixels, m_screenDpi, kDesignDpi); }

HICON CMenuDialog::LoadIconAtScreenScale(UINT iconId) const {
  HINSTANCE module = AfxGetResourceHandle();
  HICON icon = (HICON)::LoadImageA(module, MAKEINTRESOURCE(iconId), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  if (icon == NULL || m_screenDpi == kDesignDpi) return icon;
  // Its own size from its mask, which holds the AND and XOR halves where there is no colour.
  ICONINFO info;
  memset(&info, 0, sizeof(info));
  BITMAP mask;
  memset(&mask, 0, sizeof(mask));
  if (::GetIconInfo(icon, &info)) {
    ::GetObjectA(info.hbmMask, sizeof(mask), &mask);
    if (info.hbmColor == NULL) mask.bmHeight /= 2;
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
  }
  if (mask.bmWidth <= 0 || mask.bmHeight <= 0) return icon;
  HICON scaled = (HICON)::LoadImageA(module, MAKEINTRESOURCE(iconId), IMAGE_ICON, ScaleToScreen(mask.bmWidth),
                                     ScaleToScreen(mask.bmHeight), LR_DEFAULTCOLOR);
  if (scaled == NULL) return icon;
  ::DestroyIcon(icon);
  return scaled;
}

void CMenuDialog::ScaleBannerToScreen() {
  if (m_screenDpi == kDesignDpi) return;
  for (CWnd* child = GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) {
    char className[kClassNameMax + 1] = "";
    ::GetClassNameA(child->GetSafeHwnd(), className, kClassNameMax);
    if (strcmp(className, "Static") != 0 || (child->GetStyle() & SS_TYPEMASK) != SS_ICON) continue;
    HICON icon = LoadIconAtScreenScale(IDI_BANNER);
    if (icon == NULL) return;
    child->SendMessage(STM_SETICON, (WPARAM)icon, 0);
    if (m_bannerIcon != NULL) ::DestroyIcon(m_bannerIcon);
    m_bannerIcon = icon;
    ICONINFO info;
    memset(&info, 0, sizeof(info));
    if (::GetIconInfo(icon, &info)) {
      child->SetWindowPos(NULL, 0, 0, (int)info.xHotspot * 2, (int)info.yHotspot * 2,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
      if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    }
    return;
  }
}

void CMenuDialog::ApplyWorkingDirectoryRule() {
  CString folder = AfxGetApp()->m_pszHelpFilePath;
  int separator = folder.ReverseFind('\\');
  if (separator >= 0) folder = folder.Left(separator);
  ::SetCurrentDirectoryA(folder);
}

void CMenuDialog::RunLaunchCommand(const LaunchCommand& command) {
  CWinApp* app = AfxGetApp();
  app->BeginWaitCursor();
  try {
    HINSTANCE result = ::ShellExecuteA(NULL, command.verb, command.file, kEmptyParameters, command.directory,
                                       SW_SHOWNORMAL);
    if (static_cast<int32_t>(reinterpret_cast<intptr_t>(result)) <= 32)
      ::MessageBoxA(NULL, command.failureMessage, kMenuTitle, MB_OK | MB_ICONERROR);
    ::Sleep(command.pauseMs);
  } catch (...) {
    app->EndWaitCursor();  // memory ran out inside the box: the wait cursor goes all the same
    throw;
  }
  app->EndWaitCursor();
}

void CMenuDialog::OnInstallProduct() { RunLaunchCommand(kLaunchCommands[0]); }
void CMenuDialog::OnInstallDirectX() { RunLaunchCommand(kLaunchCommands[1]); }
void CMenuDialog::OnInstallQuickTime() { RunLaunchCommand(kLaunchCommands[2]); }
void CMenuDialog::OnInstallTutorial() { RunLaunchCommand(kLaunchCommands[3]); }
void CMenuDialog::OnExploreMovies() { RunLaunchCommand(kLaunchCommands[4]); }

BOOL CMenuDialog::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  m_backgroundImage.Draw(pDC, client.left, client.top, client.Width(), client.Height(), DIB_RGB_COLORS, SRCCOPY);
  return TRUE;
}

HBRUSH CMenuDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd == &m_link) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);

  if (nCtlColor == CTLCOLOR_BTN) {
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)m_hollowBrush.GetSafeHandle();
  }
  if (nCtlColor == CTLCOLOR_STATIC) {
    char className[kClassNameMax + 1] = "";
    ::GetClassNameA(pWnd->GetSafeHwnd(), className, kClassNameMax);
    if (strcmp(className, kTrackbarClass) == 0) return CDialog::OnCtlColor(pDC, pWnd, CTLCOLOR_STATIC);
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)m_hollowBrush.GetSafeHandle();
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CMenuDialog::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
  int iconWidth = ::GetSystemMetrics(SM_CXICON);
  int iconHeight = ::GetSystemMetrics(SM_CYICON);
  CRect client;
  GetClientRect(&client);
  int x = (client.Width() - iconWidth + 1) / 2;
  int y = (client.Height() - iconHeight + 1) / 2;
  dc.DrawIcon(x, y, m_dialogIcon);
}

HCURSOR CMenuDialog::OnQueryDragIcon() { return (HCURSOR)m_dialogIcon; }
