/*
 * Connects a select field to the shared check control, whose checked flag serves as the selection.
 * Releasing selects an unselected field through its front and leaves a selected one as it is.
 */
#include "korvo/gui/skinned/CoreSelectField.h"

#include "korvo/Cast.h"

namespace korvo::gui::skin {

CCoreSelectField::CCoreSelectField(ISelectField* front)
    : CCoreCheckControl(front, front->isSelected(), "selectfield", EBoxShape::round)
    , m_front(front)
{
    // A virtual call made from here reaches castKindSkin; from the base constructor it would not.
    start();
}

void CCoreSelectField::setSelected(bool selected)
{
    setCheckedFlag(selected);
}

bool CCoreSelectField::isSelected() const
{
    return getCheckedFlag();
}

P<IStateSkin> CCoreSelectField::castKindSkin(ISkin* skin) const
{
    return P<IStateSkin>(cast<ISelectFieldSkin>(skin));
}

void CCoreSelectField::released()
{
    if (!getCheckedFlag())
        m_front->setSelected(true);
}

P<ICoreSelectField> CCoreSelectFieldFactory::create(ISelectField* front, const IValueList*)
{
    return adopt(new CCoreSelectField(front));
}

}
