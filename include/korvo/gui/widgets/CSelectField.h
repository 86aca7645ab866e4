// The select field front: a radio-style choice. It keeps its selected
// state, its select group and its callbacks; selecting it deselects the
// selected fields of its group before its own callbacks run.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/CTextDisplay.h"
#include "korvo/gui/widgets/SelectField.h"
#include "korvo/gui/window/WindowSequence.h"

namespace korvo::gui {

class CSelectField : public CTextDisplay, public virtual ISelectField {
public:
    CSelectField(const IValueList* properties, IWindowSystem* windowSystem);
    // As above, then setup with the text, parent, group and parameters.
    CSelectField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                 const IValueList* properties, IWindowSystem* windowSystem);
    ~CSelectField() override;
    CSelectField(const CSelectField&) = delete;
    CSelectField& operator=(const CSelectField&) = delete;

    void setSelectGroup(IWindowSequence* group) override;
    P<IWindowSequence> getSelectGroup() override;
    P<IWindowSequence> getSelectGroupConst() const override;
    void setSelected(bool selected) override;
    bool isSelected() const override;
    CCallbackRecord*& getCallbacks() override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    // Deselects every selected select field of the group but this one.
    void deselectOthers();

    P<ICoreSelectField> m_core;
    P<IWindowSequence> m_selectGroup;
    bool m_bSelected = false;
    CCallbackRecord* m_callbacks = nullptr;
};

}
