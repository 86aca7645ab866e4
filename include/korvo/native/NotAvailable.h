// What the native window system answers for a service it does not carry
// yet: CError "Not available yet." (key "korvo.gui.win32.notAvailableYet").
#pragma once

namespace korvo::gui::win32 {

[[noreturn]] void throwNotAvailable();

}
