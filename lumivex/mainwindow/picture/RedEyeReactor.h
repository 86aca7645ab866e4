// What the red-eye tool calls back in the main window: its end, a changed
// picture, fitting the picture into the view, and the tool's own window
// group. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class IRedEyeReactor : public virtual korvo::IBase {
public:
    // The argument is not used.
    virtual void onToolFinished(int32_t result) = 0;
    // The working picture changed: the main window shows it again.
    virtual void onImageChanged() = 0;
    // Fits the whole picture into the view.
    virtual void zoomAll() = 0;
    // The group "toolRedEyeRemover" (a new reference).
    virtual korvo::P<korvo::gui::IWindow> getToolWindow() = 0;
};

}
