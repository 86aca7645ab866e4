// comctl32: the "msctls_progress32" class, a bar filled in proportion to
// its position in its range.
#pragma once
// Included by winapi/comctl32.h.

#define PROGRESS_CLASSW u"msctls_progress32"

// The range starts as 0 to 100 and the position as 0. A position is kept
// within the range; a range whose maximum is not above its minimum shows an
// empty bar.
//
// PBM_SETRANGE: the low and high word of lParam (16-bit, unsigned) are the
// minimum and maximum. Answers the previous range in the same form.
#define PBM_SETRANGE (WM_USER + 1)
// wParam the position (signed 32-bit); answers the previous position.
#define PBM_SETPOS (WM_USER + 2)
// wParam the minimum, lParam the maximum (signed 32-bit); answers the
// previous range as PBM_SETRANGE does.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETPOS (WM_USER + 8)
