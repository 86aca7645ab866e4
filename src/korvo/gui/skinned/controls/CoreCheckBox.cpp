/*
 * Ties the shared check control to a check box: it starts from the front's flag, takes check box
 * skins, and turns each release into a request to the front for the opposite flag.
 */
#include "korvo/gui/skinned/controls/CoreCheckBox.h"

#include "korvo/Cast.h"

namespace korvo::gui::skin {

CCoreCheckBox::CCoreCheckBox(ICheckBox* front)
    : CCoreCheckControl(front, front->isChecked(), "checkbox", EBoxShape::square)
    , m_front(front)
{
    start();
}

void CCoreCheckBox::setChecked(bool checked)
{
    setCheckedFlag(checked);
}

bool CCoreCheckBox::isChecked() const
{
    return getCheckedFlag();
}

void CCoreCheckBox::addKeptStateListener(ICheckBoxStateListener*)
{
}

void CCoreCheckBox::addStateListener(ICheckBoxStateListener*)
{
}

bool CCoreCheckBox::removeStateListener(ICheckBoxStateListener*)
{
    return false;
}

P<IStateSkin> CCoreCheckBox::castKindSkin(ISkin* skin) const
{
    return P<IStateSkin>(cast<ICheckBoxSkin>(skin));
}

void CCoreCheckBox::released()
{
    // Asks the front instead of changing the flag here; the flag follows when setChecked is
    // called.
    m_front->setChecked(!getCheckedFlag());
}

P<ICoreCheckBox> CCoreCheckBoxFactory::create(ICheckBox* front, const IValueList*)
{
    return adopt(new CCoreCheckBox(front));
}

}
