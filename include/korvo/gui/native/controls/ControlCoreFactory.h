// The factory of a native control kind: one template over the kind's
// factory interface and its core class, which has the static create of
// ControlCreation.h. The window system is not retained; it holds the
// factory.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/native/Win32WindowSystem.h"

namespace korvo::gui::win32 {

namespace detail {

template <class Method>
struct SFactoryCreate;

template <class Factory, class CoreInterface, class Front>
struct SFactoryCreate<P<CoreInterface> (Factory::*)(Front*, const IValueList*)> {
    using CoreInterfaceType = CoreInterface;
    using FrontType = Front;
};

}

template <class Factory, class Core>
class TControlCoreFactory : public CObject, public virtual Factory {
    using Create = detail::SFactoryCreate<decltype(&Factory::create)>;

public:
    explicit TControlCoreFactory(IWin32WindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

    // The properties are not used by native cores.
    P<typename Create::CoreInterfaceType> create(typename Create::FrontType* front, const IValueList*) override
    {
        return Core::create(front, m_windowSystem);
    }

private:
    IWin32WindowSystem* m_windowSystem;
};

}
