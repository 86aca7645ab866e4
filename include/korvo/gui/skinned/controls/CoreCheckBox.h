// The skinned check box core and its factory: a release of the left button
// over the enabled control toggles the front's checked state. The front
// keeps and calls its own state listeners, so the core ignores their
// registrations.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/skinned/controls/CoreCheckControl.h"
#include "korvo/gui/widgets/CheckBox.h"

namespace korvo::gui::skin {

class CCoreCheckBox : public CCoreCheckControl, public virtual ICoreCheckBox {
public:
    // The front is not retained: it owns the core.
    explicit CCoreCheckBox(ICheckBox* front);

    void setChecked(bool checked) override;
    bool isChecked() const override;
    void addKeptStateListener(ICheckBoxStateListener* listener) override;
    void addStateListener(ICheckBoxStateListener* listener) override;
    // Answers false: the core keeps no listeners.
    bool removeStateListener(ICheckBoxStateListener* listener) override;

protected:
    P<IStateSkin> castKindSkin(ISkin* skin) const override;
    void released() override;

private:
    ICheckBox* m_front;
};

class CCoreCheckBoxFactory : public CObject, public virtual ICoreCheckBoxFactory {
public:
    // The properties are not used.
    P<ICoreCheckBox> create(ICheckBox* front, const IValueList* properties) override;
};

}
