// The base of the menu bar and of sub menus: the title and the element list,
// which holds each element with a reference. The elements' cores follow the
// menu's: made after it, in list order, and released before it, last first.
#pragma once

#include "korvo/Array.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/menu/CMenuElementBase.h"
#include "korvo/gui/menu/Menu.h"

#include <cstdint>

namespace korvo::gui {

class CMenuBase : public CMenuElementBase, public virtual IMenu {
public:
    explicit CMenuBase(const String& text);
    // Releases the cores and leaves every element without a parent menu.
    ~CMenuBase() override;

    void setText(const String& text) override;
    String getText() const override;
    // An element this menu holds already moves to the new place.
    void addElement(IBase* element) override;
    void insertElementBefore(IBase* before, IBase* element) override;
    void insertElementAt(int32_t index, IBase* element) override;
    void removeElement(IBase* element) override;
    void removeElementAt(int32_t index) override;
    void removeAllElements() override;
    int32_t getElementCount() const override;
    PC<IMenuElement> getElementConst(int32_t index) const override;
    P<IMenuElement> getElement(int32_t index) override;
    P<IEnum> enumElements() override;
    P<IConstEnum> enumElementsConst() const override;
    int32_t indexOfElement(const IBase* element) const override;

protected:
    void destroyCore() override;
    void releaseChildCores() override;
    void createChildCores() override;
    // For createCore: the new core, as the element core and the menu core.
    void setMenuCore(ICoreMenu* core);

private:
    String m_text;
    P<IArray> m_elements;
    P<ICoreMenu> m_menuCore;
};

}
