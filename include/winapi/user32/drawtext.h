// user32: text in a rectangle.
#pragma once
// Included by winapi/user32.h.

#define DT_LEFT 0x0u
#define DT_CENTER 0x1u
#define DT_RIGHT 0x2u
#define DT_VCENTER 0x4u
#define DT_BOTTOM 0x8u
#define DT_SINGLELINE 0x20u
#define DT_CALCRECT 0x400u
#define DT_NOPREFIX 0x800u

// Draws the text (count -1: up to its terminator) in the rectangle with the
// DC's font, text colour and background mode, aligned by the flags; lines
// break only at line feeds (a CR LF pair is one break) unless
// DT_SINGLELINE. DT_VCENTER and DT_BOTTOM place a text of one line. Unless
// DT_NOPREFIX, "&&" shows one ampersand and "&" underlines the next
// character. With DT_CALCRECT nothing is drawn: the rectangle's right and
// bottom are set to the text's extent. Answers the text's height, 0 on
// failure.
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
