// The skinned select field core and its factory: a release of the left
// button over the enabled, unselected control (or Space while it has the
// focus) selects the front, which deselects the rest of its group; a click
// never deselects it. The arrow keys move the focus round the group: Left
// and Up to the previous field that can take it, Right and Down to the
// next; they select nothing.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/skinned/controls/CoreCheckControl.h"
#include "korvo/gui/widgets/SelectField.h"

namespace korvo::gui::skin {

class CCoreSelectField : public CCoreCheckControl, public virtual ICoreSelectField {
public:
    // The front is not retained: it owns the core.
    explicit CCoreSelectField(ISelectField* front);

    void setSelected(bool selected) override;
    bool isSelected() const override;
    void keyEvent(IKeyEvent* event) override;

protected:
    P<IStateSkin> castKindSkin(ISkin* skin) const override;
    void released() override;
    // The arrow keys, while the field is in a group.
    bool ownsKey(int32_t key) const override;

private:
    ISelectField* m_front;
};

class CCoreSelectFieldFactory : public CObject, public virtual ICoreSelectFieldFactory {
public:
    // The properties are not used.
    P<ICoreSelectField> create(ISelectField* front, const IValueList* properties) override;
};

}
