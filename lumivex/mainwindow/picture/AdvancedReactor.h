// What the colour-correction tool calls back in the main window: its end,
// changed colour-tune values and the tool's own window group. GUI thread
// only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class IAdvancedReactor : public virtual korvo::IBase {
public:
    // The argument is not used.
    virtual void onToolFinished(int32_t result) = 0;
    // The colour-tune values changed: the main window renders the picture
    // again and shows it.
    virtual void onImageChanged() = 0;
    // The group "toolAdvanced" (a new reference).
    virtual korvo::P<korvo::gui::IWindow> getToolWindow() = 0;
};

}
