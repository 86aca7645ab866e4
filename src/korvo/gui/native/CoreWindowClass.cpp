/*
 * Registers window classes with DefWindowProcW as their procedure; a window of such a class
 * behaves plainly until CCoreWindow's constructor puts its own procedure in place.
 */
#include "korvo/gui/native/CoreWindowClass.h"

namespace korvo::gui::win32 {

void registerCoreWindowClass(const char16_t* className, UINT classStyle, EClassBackground background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows expects a system colour given as a class brush to be its index plus one.
    if (background == EClassBackground::threeDFace)
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DFACE + 1));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

}
