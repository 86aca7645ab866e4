#include "lumivex/shell/ProgressWindow.h"

#include "korvo/Object.h"

namespace lvx {

korvo::P<IProgressWindowFactory> progressWindowFactory;

namespace {

class CUnseenProgressWindow : public korvo::CObject, public IProgressWindow {
public:
    void setVisible(bool) override {}
    void setProgress(double) override {}
    bool isCancelRequested() override { return false; }
};

}

korvo::P<IProgressWindow> createProgressWindow(const korvo::String& title, const korvo::String& text, bool secondBar,
                                               korvo::gui::IWindow* owner)
{
    if (const korvo::P<IProgressWindowFactory> factory = progressWindowFactory) {
        if (korvo::P<IProgressWindow> window = factory->createProgressWindow(title, text, secondBar, owner))
            return window;
    }
    return korvo::adopt<IProgressWindow>(new CUnseenProgressWindow);
}

}
