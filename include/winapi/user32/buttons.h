// user32: the "BUTTON" class (push buttons, check boxes, radio buttons and
// owner-drawn buttons) and the drawing of a button's frame.
#pragma once
// Included by winapi/user32.h.

// Button types (the low four style bits) and style flags.
#define BS_PUSHBUTTON 0x0u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_OWNERDRAW 0xBu
#define BS_TYPEMASK 0xFu
// Double clicks are notified by every type, not only radio and owner-drawn
// buttons.
#define BS_NOTIFY 0x4000u

#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_GETSTATE 0x00F2u
#define BM_SETSTATE 0x00F3u

#define BST_UNCHECKED 0x0u
#define BST_CHECKED 0x1u
#define BST_PUSHED 0x4u
#define BST_FOCUS 0x8u

// Notification codes in the high word of WM_COMMAND's wParam.
#define BN_CLICKED 0u
#define BN_DBLCLK 5u

// WM_DRAWITEM of an owner-drawn button.
#define ODT_BUTTON 4u
#define ODA_DRAWENTIRE 0x1u
#define ODS_SELECTED 0x1u
#define ODS_DISABLED 0x4u
#define ODS_FOCUS 0x10u
#define ODS_DEFAULT 0x20u
#define ODS_HOTLIGHT 0x40u

#define DFC_BUTTON 4u
#define DFCS_BUTTONPUSH 0x10u
#define DFCS_INACTIVE 0x100u
#define DFCS_PUSHED 0x200u
#define DFCS_HOT 0x1000u

// Draws a push button's face and raised (or, pushed, sunken) edge filling
// the rectangle; only DFC_BUTTON with DFCS_BUTTONPUSH is drawn, the face in
// COLOR_3DLIGHT with DFCS_HOT. FALSE for any other type.
BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
