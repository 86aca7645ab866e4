// A window system puts the toolkit's windows on screen: for every kind of
// window it holds a core factory under that kind's key (GuiKeys.h), which a
// front window looks up when it needs its core. Several factories may be
// registered under one key; the first registered is the one handed out.
// Factories are kept as IBase; the caller casts to the kind's factory type.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace korvo::gui {

class IWindowSystem : public virtual IBase {
public:
    virtual void addCoreWindowFactory(const String& id, P<IBase> factory) = 0;
    // Whether the factory was registered under the id.
    virtual bool removeCoreWindowFactory(const String& id, const IBase* factory) = 0;
    // The first factory under the id; CNoSuchObjectError when there is none.
    virtual P<IBase> getCoreWindowFactory(const String& id) = 0;
    // The first factory under the id, or null.
    virtual P<IBase> findCoreWindowFactory(const String& id) = 0;
    virtual P<IEnum> enumCoreWindowFactories(const String& id) = 0;
};

}
