// Identifiers of the menu's resources (menu.rc) and of the dialog's controls.
#ifndef WELCOME_APP_RESOURCE_H
#define WELCOME_APP_RESOURCE_H

// Dialog template
#define IDD_MENU 102

// Icons
#define IDI_SMALL_APP 107        // 16x16 and 32x32, 16 colours: the window's small icon
#define IDI_DIALOG 128           // 32x32, 16 colours: the dialog's (minimised and drag) icon
#define IDI_LARGE_APP 130        // 64x64, 256 colours
#define IDI_MEDIA_RUNTIME 132    // 40x40: button 1002, DirectX Media
#define IDI_MOVIE_PLAYER 133     // 40x40: button 1004, QuickTime
#define IDI_TUTORIAL 134         // 40x40: button 1006, the tutorial
#define IDI_PRODUCT 135          // 64x64: button 1000, the product installer
#define IDI_MOVIES_FOLDER 136    // 40x40: button 1007, the movies folder
#define IDI_BANNER 137           // 184x32: the banner at the top left
#define IDI_SMALL_256 193        // 16x16, 256 colours

// Bitmap and cursor
#define IDB_BACKGROUND 129       // 640x430, 24 bits: the background picture
#define IDC_HAND_CURSOR 233      // 32x32, monochrome, hot spot (5, 1)

// Version record
#define IDR_VERSION 1

// Controls
#define IDC_BUTTON_PRODUCT 1000
#define IDC_BUTTON_DIRECTX 1002
#define IDC_TITLE_PRODUCT 1003
#define IDC_BUTTON_QUICKTIME 1004
#define IDC_LINK 1005
#define IDC_BUTTON_TUTORIAL 1006
#define IDC_BUTTON_MOVIES 1007
#define IDC_TITLE_DIRECTX 1008
#define IDC_TITLE_QUICKTIME 1009
#define IDC_TITLE_TUTORIAL 1010
#define IDC_TITLE_MOVIES 1011

#endif  // WELCOME_APP_RESOURCE_H
