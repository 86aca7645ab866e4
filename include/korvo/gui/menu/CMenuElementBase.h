// The base of every menu element: the enabled flag, the user data, the
// parent menu (not retained) and the core, with the core life cycle the
// element kinds refine through the protected operations.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/menu/Menu.h"
#include "korvo/gui/menu/MenuElement.h"

namespace korvo::gui {

class CMenuElementBase : public CObject, public virtual IMenuElement {
public:
    CMenuElementBase() = default;
    CMenuElementBase(const CMenuElementBase&) = delete;
    CMenuElementBase& operator=(const CMenuElementBase&) = delete;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    PC<IMenu> getParentMenuConst() const override;
    P<IMenu> getParentMenu() override;
    void setUserData(IBase* userData) override;
    P<IBase> getUserData() const override;
    void setParentMenu(IMenu* menu) override;
    void clearParentMenu(IMenu* menu) override;
    void removeFromParentMenu() override;
    bool hasCore() const override;
    void releaseCore() override;
    void ensureCore() override;
    PC<ICoreMenuElement> getCoreConst() const override;
    P<ICoreMenuElement> getCore() override;

protected:
    // Makes the core, then the cores below, when there is none and the
    // chain up to a window with a core is complete.
    virtual void doEnsureCore();
    // Releases the cores below, then the element's own.
    virtual void doReleaseCore();
    // Asks the kind's factory and keeps the result with setCore.
    virtual void createCore() = 0;
    virtual void destroyCore();
    virtual bool canCreateCore() const;
    virtual void releaseChildCores();
    virtual void createChildCores();

    void setCore(ICoreMenuElement* core);
    // The factory the default window system holds under the key, as T.
    template <class T>
    static P<T> getCoreFactory(const char* key);

private:
    static P<IBase> getCoreMenuFactory(const char* key);

    bool m_enabled = true;
    IMenu* m_parentMenu = nullptr;
    P<IBase> m_userData;
    P<ICoreMenuElement> m_core;
};

template <class T>
P<T> CMenuElementBase::getCoreFactory(const char* key)
{
    const P<IBase> factory = getCoreMenuFactory(key);
    return P<T>(mustCast<T>(factory.get()));
}

}
