// Alt and a letter on a frame with a menu bar. The toolkit's menu texts are
// shown literally and carry no mnemonic, so the first letter of a menu's
// title stands in for it, as the answer to WM_MENUCHAR.
#pragma once

#include "winapi/user32.h"

namespace korvo::gui::win32 {

// The answer to WM_MENUCHAR for the bar: MNC_SELECT with the position of the
// first enabled entry whose title begins with the character (case ignored),
// else MNC_IGNORE.
LRESULT menuBarEntryForCharacter(HMENU bar, char16_t character);

}
