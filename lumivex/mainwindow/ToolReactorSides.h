// The three tool reactors share their operations' names. The main window
// serves finishing and picture changes once for all three, but each tool
// asks for its own panel: these bases give each getToolWindow its own name.
#pragma once

#include "lumivex/mainwindow/picture/AdvancedReactor.h"
#include "lumivex/mainwindow/picture/EffectsReactor.h"
#include "lumivex/mainwindow/picture/RedEyeReactor.h"

#include "korvo/P.h"
#include "korvo/gui/window/Window.h"

namespace lvx {

class CRedEyeReactorSide : public virtual IRedEyeReactor {
public:
    korvo::P<korvo::gui::IWindow> getToolWindow() final { return getRedEyeToolWindow(); }

protected:
    virtual korvo::P<korvo::gui::IWindow> getRedEyeToolWindow() = 0;
};

class CEffectsReactorSide : public virtual IEffectsReactor {
public:
    korvo::P<korvo::gui::IWindow> getToolWindow() final { return getEffectsToolWindow(); }

protected:
    virtual korvo::P<korvo::gui::IWindow> getEffectsToolWindow() = 0;
};

class CAdvancedReactorSide : public virtual IAdvancedReactor {
public:
    korvo::P<korvo::gui::IWindow> getToolWindow() final { return getAdvancedToolWindow(); }

protected:
    virtual korvo::P<korvo::gui::IWindow> getAdvancedToolWindow() = 0;
};

}
