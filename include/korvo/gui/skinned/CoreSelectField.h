// The skinned select field core and its factory: a release of the left
// button over the enabled, unselected control selects the front, which
// deselects the rest of its group; a click never deselects it.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/skinned/CoreCheckControl.h"
#include "korvo/gui/widgets/SelectField.h"

namespace korvo::gui::skin {

class CCoreSelectField : public CCoreCheckControl, public virtual ICoreSelectField {
public:
    // The front is not retained: it owns the core.
    explicit CCoreSelectField(ISelectField* front);

    void setSelected(bool selected) override;
    bool isSelected() const override;

protected:
    P<IStateSkin> castKindSkin(ISkin* skin) const override;
    void released() override;

private:
    ISelectField* m_front;
};

class CCoreSelectFieldFactory : public CObject, public virtual ICoreSelectFieldFactory {
public:
    // The properties are not used.
    P<ICoreSelectField> create(ISelectField* front, const IValueList* properties) override;
};

}
