/*
 * Prefers the default window system and falls back to the caller's own when there is none.
 */
#include "korvo/gui/native/BufferingWindowSystem.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo::gui::win32 {

IWin32WindowSystem* bufferingWindowSystem(IWin32WindowSystem* own)
{
    IWin32WindowSystem* preferred = mustCast<IWin32WindowSystem>(defaultWindowSystem.get());
    return preferred ? preferred : own;
}

}
