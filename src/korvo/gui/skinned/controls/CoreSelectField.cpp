/*
 * Adapts the shared check control to a select field, which a release can select but not clear.
 * Space and the mouse are handled by the base class. In a group, the arrow keys move the focus to
 * another member and select it, so that focus and choice travel together.
 */
#include "korvo/gui/skinned/controls/CoreSelectField.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/FocusCycle.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/WindowSequence.h"

namespace korvo::gui::skin {

namespace {

constexpr int32_t leftArrowID = -10;
constexpr int32_t rightArrowID = -11;
constexpr int32_t upArrowID = -12;
constexpr int32_t downArrowID = -13;

bool isArrowKey(int32_t key)
{
    return key == leftArrowID || key == rightArrowID || key == upArrowID || key == downArrowID;
}

}

CCoreSelectField::CCoreSelectField(ISelectField* front)
    : CCoreCheckControl(front, front->isSelected(), "selectfield", EBoxShape::round)
    , m_front(front)
{
    // Called here because the skin lookup needs this class's castKindSkin.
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

bool CCoreSelectField::ownsKey(int32_t key) const
{
    // Outside a group there is nowhere to go, so the arrow keys are not claimed.
    return isArrowKey(key) && m_front->getSelectGroupConst();
}

void CCoreSelectField::keyEvent(IKeyEvent* event)
{
    // The front's listeners may drop the window and its core.
    const P<ISelectField> front(m_front);
    const P<CCoreSelectField> self(this);
    CCoreCheckControl::keyEvent(event);
    const int32_t key = event->getKey();
    // The focus is asked for after the base class has handled the key, since its listeners may
    // have moved it.
    if (event->getAction() != keyDown || !ownsKey(key) || !front->hasFocus())
        return;
    const P<IWindowSequence> group = front->getSelectGroup();
    // Left and up set the last argument, to walk the opposite way from right and down. If the
    // window that takes the focus is no select field, the choice stays as it was.
    const P<IWindow> focused = cycleFocusFrom(front.get(), group.get(), key == leftArrowID || key == upArrowID);
    // As a desktop radio group: the choice goes with the focus, which stays
    // on this field when no other member takes it.
    if (ISelectField* const chosen = focused ? cast<ISelectField>(focused.get()) : front.get())
        chosen->setSelected(true);
}

P<ICoreSelectField> CCoreSelectFieldFactory::create(ISelectField* front, const IValueList*)
{
    return adopt(new CCoreSelectField(front));
}

}
