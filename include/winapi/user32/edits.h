// user32: the "EDIT" class, text the user types: one line, or several with
// ES_MULTILINE.
#pragma once
// Included by winapi/user32.h.

#define WC_EDITW u"EDIT"

#define ES_LEFT 0x0000u
#define ES_MULTILINE 0x0004u
#define ES_AUTOVSCROLL 0x0040u
#define ES_AUTOHSCROLL 0x0080u
#define ES_READONLY 0x0800u

// wParam TRUE refuses the user's typing, FALSE allows it again; the text
// can still be set. Keeps ES_READONLY in the style; answers TRUE.
#define EM_SETREADONLY 0x00CFu

// WM_COMMAND to the parent (the low word of wParam the control's id, lParam
// the control) after the text changed: on every change the user makes, and
// on WM_SETTEXT of a single-line control. WM_SETTEXT of a multi-line control
// sends none.
#define EN_CHANGE 0x0300u

// The text of a multi-line control keeps its line ends as given; the user's
// new lines are carriage-return line-feed pairs. Painting asks the parent
// with WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled): the
// DC's text and background colours it sets are the control's colours.
// WM_SETFONT and WM_GETFONT keep the font.
