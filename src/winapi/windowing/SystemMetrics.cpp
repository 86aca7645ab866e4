// Fixed tables of metrics and colours, and the display's screen.
#include "winapi/user32.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowGeometry.h"

#include <array>
#include <utility>

namespace {

// The screen size reported while no display answers.
constexpr int defaultScreenWidth = 1024;
constexpr int defaultScreenHeight = 768;

// Sizes of the classic look at 96 dots per inch.
constexpr std::pair<int, int> fixedMetrics[] = {
    {SM_CXVSCROLL, 17},     {SM_CYHSCROLL, 17},     {SM_CYCAPTION, 19},        {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},     {SM_CYDLGFRAME, 3},        {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},      {SM_CXICON, 32},        {SM_CYICON, 32},           {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},        {SM_MOUSEPRESENT, 1},      {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},     {SM_SWAPBUTTON, 0},     {SM_CXMIN, 112},           {SM_CYMIN, 27},
    {SM_CXSIZE, 18},        {SM_CYSIZE, 18},        {SM_CXFRAME, 4},           {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112},   {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},       {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75}, {SM_CMOUSEBUTTONS, 5},     {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},         {SM_CXSMICON, 16},      {SM_CYSMICON, 16},         {SM_CYSMCAPTION, 15},
    {SM_CXDRAG, 4},         {SM_CYDRAG, 4},         {SM_MOUSEWHEELPRESENT, 1}, {SM_CMONITORS, 1},
    {SM_CXPADDEDBORDER, 0},
};

// The standard colours, 0x00BBGGRR, by index.
constexpr std::array<DWORD, 31> systemColours = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

// The work area is the part of the screen that maximised windows may fill.
struct ScreenAndWorkArea {
    RECT screen;
    RECT workArea;
};

// The display's screen and work area, or a default screen without a display.
ScreenAndWorkArea screenAndWorkArea()
{
    ScreenAndWorkArea rects{};
    if (!winapi::display::screenRects(rects.screen, rects.workArea)) {
        rects.screen = RECT{0, 0, defaultScreenWidth, defaultScreenHeight};
        // Without a display nothing takes space from the screen, so both rectangles are equal.
        rects.workArea = rects.screen;
    }
    return rects;
}

}

// Metrics that depend on the screen are asked of the display at each call; the others come from
// the fixed table. An unknown index gives 0, which is also the real value of some metrics, such as
// SM_SWAPBUTTON.
int WINAPI GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    // The virtual screen is the one screen, in line with SM_CMONITORS being 1, and so its origin
    // below is 0.
    case SM_CXVIRTUALSCREEN:
        return winapi::width(screenAndWorkArea().screen);
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return winapi::height(screenAndWorkArea().screen);
    // Both give the plain work area; no caption or frame is taken off or added.
    case SM_CXMAXIMIZED:
    case SM_CXFULLSCREEN:
        return winapi::width(screenAndWorkArea().workArea);
    case SM_CYMAXIMIZED:
    case SM_CYFULLSCREEN:
        return winapi::height(screenAndWorkArea().workArea);
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    default:
        break;
    }
    // A linear search, so the table's order does not matter.
    for (const auto& [metric, value] : fixedMetrics) {
        if (metric == index)
            return value;
    }
    return 0;
}

// Answers two queries and refuses other actions with ERROR_INVALID_PARAMETER. The second and
// fourth arguments are ignored.
BOOL WINAPI SystemParametersInfoW(UINT action, UINT, LPVOID parameter, UINT)
{
    // Both supported actions write through the pointer, so null is refused before the action is
    // looked at.
    if (!parameter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (action) {
    // The caller must pass room for a RECT here, and for a UINT in the next case; the action alone
    // decides the type written.
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(parameter) = screenAndWorkArea().workArea;
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(parameter) = 3;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

DWORD WINAPI GetSysColor(int index)
{
    // Indexes 0 to 30 exist. Others give 0, which a caller cannot tell from black.
    if (index < 0 || index >= static_cast<int>(systemColours.size()))
        return 0;
    // Red is the low byte: index 13 holds 0xFF9933, that is red 0x33, green 0x99, blue 0xFF.
    return systemColours[static_cast<size_t>(index)];
}
