/*
 * Draws a progress bar and answers its PBM_ messages. progressProcedure offers a message to
 * handleControlFont first, then routes it to setRange, setPosition or paintProgress, which share
 * one Progress per window held in progressStates. A change stores the new values and invalidates
 * the window; the bar itself is drawn when WM_PAINT arrives and works out the filled width from
 * the stored state.
 */
#include "winapi/windowing/controls/ProgressControl.h"

#include "winapi/comctl32.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"
#include "winapi/windowing/controls/ControlStates.h"

#include <algorithm>
#include <cstdint>

namespace winapi {

namespace {

struct Progress {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

ControlStates<Progress>& progressStates()
{
    static auto* states = new ControlStates<Progress>;
    return *states;
}

// Each bound keeps just its low 16 bits here, the minimum in the low word: a maximum of 70000 is
// answered as 4464.
LPARAM packedRange(const Progress& progress)
{
    return MAKELPARAM(progress.minimum, progress.maximum);
}

// Sets the range, keeps the position within it and answers the previous
// range.
LRESULT setRange(HWND window, int minimum, int maximum)
{
    Progress& progress = progressStates().of(window);
    const LRESULT previous = packedRange(progress);
    progress.minimum = minimum;
    progress.maximum = maximum;
    // std::clamp needs a lower bound no greater than the upper one, hence the inner max. A
    // reversed range of 50 to 10 pins the position to 50.
    progress.position = std::clamp(progress.position, minimum, std::max(minimum, maximum));
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

LRESULT setPosition(HWND window, int position)
{
    Progress& progress = progressStates().of(window);
    const int previous = progress.position;
    progress.position = std::clamp(position, progress.minimum, std::max(progress.minimum, progress.maximum));
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

// The filled part's width in `inner` pixels.
int filledWidth(const Progress& progress, int inner)
{
    if (progress.maximum <= progress.minimum || inner <= 0)
        return 0;
    // 64-bit arithmetic, since the span of two ints and the product below can overflow an int.
    // Range 0 to 100, position 33 and 198 pixels give 6534 / 100, so 65 pixels.
    const auto span = static_cast<int64_t>(progress.maximum) - progress.minimum;
    const auto done = static_cast<int64_t>(progress.position) - progress.minimum;
    return static_cast<int>(done * inner / span);
}

// A one-pixel shadow frame around the face, and the done part in the
// highlight colour from the left.
void paintProgress(HWND window)
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    frameWithColour(dc, client, GetSysColor(COLOR_BTNSHADOW));
    // The max calls keep the rectangle from turning inside out in a tiny window: a client width of
    // 1 gives an inner width of 0, and filledWidth then answers 0.
    const RECT inner{1, 1, std::max<LONG>(1, client.right - 1), std::max<LONG>(1, client.bottom - 1)};
    fillWithColour(dc, inner, GetSysColor(COLOR_BTNFACE));
    const int done = filledWidth(progressStates().of(window), static_cast<int>(inner.right - inner.left));
    if (done > 0)
        fillWithColour(dc, RECT{inner.left, inner.top, inner.left + done, inner.bottom},
                       GetSysColor(COLOR_HIGHLIGHT));
    EndPaint(window, &paint);
}

LRESULT progressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    switch (message) {
    case PBM_SETRANGE:
        return setRange(window, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return setRange(window, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_SETPOS:
        return setPosition(window, static_cast<int>(wParam));
    case PBM_GETPOS:
        return progressStates().of(window).position;
    case WM_PAINT:
        paintProgress(window);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCDESTROY:
        // The state goes with the window, so a later window that gets the same handle value does
        // not inherit it.
        progressStates().drop(window);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addProgressClass(WindowTable& table)
{
    table.addSystemClass(PROGRESS_CLASSW, progressProcedure, 0);
}

}
