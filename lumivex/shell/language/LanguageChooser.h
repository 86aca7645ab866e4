// The user's choice among the installed language packs, which the language
// manager asks for when the user wants another language: the language dialog
// over the main frame window.
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class ILanguageManager;

class ILanguageChooser : public virtual korvo::IBase {
public:
    // Shows the manager's packs with the current one marked and runs the
    // choice modally; true when the user confirmed it, with the index of the
    // chosen pack in `selectedIndex` (-1 when none is marked).
    virtual bool chooseLanguage(ILanguageManager& manager, int32_t& selectedIndex) = 0;
    // The window that owns the choice and the messages about it; null while
    // there is none.
    virtual korvo::gui::IWindow* getOwnerWindow() = 0;
};

}
