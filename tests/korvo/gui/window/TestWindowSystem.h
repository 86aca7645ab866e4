// A window system for tests of the table: it holds no factories, has nothing
// to offer and counts how many of its kind are alive.
#pragma once

#include "korvo/Errors.h"
#include "korvo/gui/window/WindowSystem.h"

namespace korvotest {

// Methods that hand out an object answer with an empty reference, except getCoreWindowFactory and
// enumCoreWindowFactories, which throw. Adding a factory drops it, so a later find still gives
// nothing and a remove answers false.
class CTestWindowSystem : public korvo::CObject, public korvo::gui::IWindowSystem {
public:
    // Being inline, this is one counter for every source file that includes the header. It is a
    // plain int, so create and destroy these objects on one thread at a time.
    static inline int alive = 0;

    CTestWindowSystem() { ++alive; }
    ~CTestWindowSystem() override { --alive; }

    void addCoreWindowFactory(const korvo::String&, korvo::P<korvo::IBase>) override {}
    bool removeCoreWindowFactory(const korvo::String&, const korvo::IBase*) override { return false; }
    // Throws with the id asked for, where findCoreWindowFactory reports the same absence by an
    // empty reference.
    korvo::P<korvo::IBase> getCoreWindowFactory(const korvo::String& id) override
    {
        throw korvo::CNoSuchObjectError(id);
    }
    korvo::P<korvo::IBase> findCoreWindowFactory(const korvo::String&) override { return {}; }
    korvo::P<korvo::IEnum> enumCoreWindowFactories(const korvo::String&) override
    {
        throw korvo::CMethodNotImplementedError(korvo::String::fromLatin1Literal("enumCoreWindowFactories"));
    }
    korvo::P<korvo::gui::IMouseCursor> getStandardCursor(int32_t) override { return {}; }
    korvo::P<korvo::gui::IFont> getDefaultFont() override { return {}; }
    korvo::P<korvo::gui::IDragDropOperation> createDragDropOperation(korvo::IMultiFormatData*, int32_t,
                                                                     int32_t) override
    {
        return {};
    }
    korvo::CSize getScreenSize() override { return {}; }
    korvo::CPoint getCursorPosition() override { return {}; }
    korvo::CRect getWorkArea() override { return {}; }
    korvo::P<korvo::gui::IImageDraw> createImageDraw(korvo::CSize) override { return {}; }
};

}
