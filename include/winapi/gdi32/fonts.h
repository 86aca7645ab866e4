// gdi32: fonts and text, drawn with Pango.
//
// A font is found by its face name among the fonts installed (the closest
// family when there is no such face). A negative lfHeight is the em height,
// a positive one the cell height (ascent + descent), 0 a cell of 16 pixels;
// either is limited to 32767 pixels. lfWidth, escapement and orientation
// are ignored. Text is drawn in one line (line breaks are not interpreted),
// grey anti-aliased unless the font asks for NONANTIALIASED_QUALITY.
#pragma once

// Included by winapi/gdi32.h.

#define LF_FACESIZE 32

#define FW_NORMAL 400
#define FW_BOLD 700

#define DEFAULT_CHARSET 1
#define OUT_TT_PRECIS 4
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define SYSTEM_FONT 13

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The face name is read up to its terminator or its 32nd character.
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
// The metrics of the DC's font, in pixels.
BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The family of the DC's font as found; with a null buffer its length plus
// one. Otherwise the characters copied (at most count − 1, terminated).
int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR face);
// The width of the text and the font's cell height.
BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// The cell's top-left at the point, in the text colour; in OPAQUE mode the
// cell is filled with the background colour first.
BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
