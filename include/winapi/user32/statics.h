// user32: the "STATIC" class, a text the program sets and the user reads.
#pragma once
// Included by winapi/user32.h.

#define WC_STATICW u"STATIC"

// The alignment is the style's type (SS_TYPEMASK). SS_LEFT, SS_CENTER and
// SS_RIGHT wrap the text at spaces and tabs to the client width; a word
// wider than the client width takes a line of its own. SS_LEFTNOWORDWRAP
// breaks lines only at line feeds and carriage returns (a pair counts as
// one break). A style change shows at the next paint.
#define SS_LEFT 0x00000000u
#define SS_CENTER 0x00000001u
#define SS_RIGHT 0x00000002u
#define SS_LEFTNOWORDWRAP 0x0000000Cu
#define SS_TYPEMASK 0x0000001Fu
// Without SS_NOPREFIX an "&" is not shown and "&&" shows one "&".
#define SS_NOPREFIX 0x00000080u
// The parent hears of clicks: WM_COMMAND with STN_CLICKED on the release of
// the left button, STN_DBLCLK on a double click.
#define SS_NOTIFY 0x00000100u

#define STN_CLICKED 0
#define STN_DBLCLK 1

// Painting asks the parent with WM_CTLCOLORSTATIC (wParam the paint DC,
// lParam the control): a brush answered fills the background and the text
// colour set on the DC draws the text; without an answer the text is
// COLOR_WINDOWTEXT (COLOR_GRAYTEXT when disabled) on COLOR_BTNFACE.
// WM_SETFONT and WM_GETFONT keep the font (null: the DC's default font).
