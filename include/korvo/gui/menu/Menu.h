// A menu (the menu bar or a sub menu): a titled, ordered list of menu
// elements. Element arguments must be IMenuElement objects; anything else
// throws CCastError before the menu changes. The menu holds a reference to
// each element.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/menu/MenuElement.h"

#include <cstdint>

namespace korvo::gui {

class ICoreMenu : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
};

class IMenu : public virtual IMenuElement {
public:
    // Passed to the menu core first, when there is one.
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    virtual void addElement(IBase* element) = 0;
    // At the end when the element to insert before is null or not held here.
    virtual void insertElementBefore(IBase* before, IBase* element) = 0;
    // -1 appends.
    virtual void insertElementAt(int32_t index, IBase* element) = 0;
    virtual void removeElement(IBase* element) = 0;
    virtual void removeElementAt(int32_t index) = 0;
    virtual void removeAllElements() = 0;
    virtual int32_t getElementCount() const = 0;
    virtual PC<IMenuElement> getElementConst(int32_t index) const = 0;
    virtual P<IMenuElement> getElement(int32_t index) = 0;
    virtual P<IEnum> enumElements() = 0;
    virtual P<IConstEnum> enumElementsConst() const = 0;
    // -1 when the element is not held here.
    virtual int32_t indexOfElement(const IBase* element) const = 0;
};

}
