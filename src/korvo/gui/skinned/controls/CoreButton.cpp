/*
 * Keeps a skinned button's state in step with its mouse, keyboard and enabled setting, and tells
 * listeners about presses. Mouse events go through followMouse, which remembers the mouse's state
 * and passes it to moveToState while the button is enabled; moveToState then switches the skin's
 * layers from the old state to the new. A press, from the mouse or a key, runs the listeners and
 * then the callbacks. Without a button skin, plain colours show the state instead.
 */
#include "korvo/gui/skinned/controls/CoreButton.h"

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/skinned/LayerList.h"
#include "korvo/gui/skinned/PlainColors.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/VirtualWindowParent.h"

namespace korvo::gui::skin {

namespace {

constexpr int32_t spaceKey = 32;
constexpr int32_t enterKey = -1;

}

CCoreButton::CCoreButton(IButton* button) : CCoreWindow(button), m_button(button)
{
    // The skin ID and the first state are set before lookupSkin, so that a showState during the
    // lookup would find them ready.
    setDefaultSkinID(String::fromLatin1Literal("button"));
    m_currentState = isEnabled() ? buttonStateNormal : buttonStateDisabled;
    lookupSkin(false);
    // Takes over the listeners the front had before this core was made.
    m_buttonListeners.addAll(button->getButtonListeners());
    updateEventFlags();
}

void CCoreButton::addKeptButtonListener(IButtonListener* listener)
{
    m_buttonListeners.addKept(listener);
}

void CCoreButton::addButtonListener(IButtonListener* listener)
{
    m_buttonListeners.add(listener);
}

bool CCoreButton::removeButtonListener(IButtonListener* listener)
{
    return m_buttonListeners.remove(listener);
}

uint32_t CCoreButton::computeEventFlags() const
{
    return CCoreWindow::computeEventFlags() | virtualEventMouseButton | virtualEventMouseCross | virtualEventFocus;
}

void CCoreButton::paintWithoutSkin(IDraw* draw)
{
    const CSize size = getSize();
    draw->setColor(m_currentState == buttonStateDown ? plain::lightGrey : plain::white);
    draw->fillRect({0, 0, size.width, size.height});
    draw->setColor(m_currentState == buttonStateDisabled ? plain::lightGrey : plain::black);
    if (const P<IFont> font = getFont())
        draw->setFont(font);
    const String text = getText();
    const CSize extent = draw->getTextExtent(text);
    // Halves the free room: a text 41 wide in a button 100 wide starts at 29. A text wider than
    // the button starts at a negative offset and sticks out on both sides.
    draw->drawText({(size.width - extent.width) / 2, (size.height - extent.height) / 2}, text);
    switch (m_currentState) {
    case buttonStateHover:
    case buttonStateDown:
        draw->setColor(plain::white);
        break;
    case buttonStateDisabled:
        draw->setColor(plain::grey);
        break;
    default:
        draw->setColor(plain::black);
        break;
    }
    draw->drawRect({0, 0, size.width, size.height});
}

void CCoreButton::setEnabled(bool enabled)
{
    CCoreWindow::setEnabled(enabled);
    // The mouse's state is tracked while the button is disabled too, so enabling it under a
    // resting mouse goes straight to the matching state.
    moveToState(enabled ? m_mouseState : buttonStateDisabled);
}

SLayoutSize CCoreButton::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    const CSize extent = getHostTextExtent(getText(), PFrail<IFont>(), 0);
    // Leaves 4 pixels beyond the text each way: a text of 50 by 14 asks for 54 by 18.
    return {extent.width + 4, extent.height + 4, true, true};
}

void CCoreButton::loadSkinLayers()
{
    m_buttonSkin = P<IButtonSkin>(cast<IButtonSkin>(getSkin().get()));
    CLayerManager& layers = getLayerManager();
    // Cleared before the test for a skin, so that no layer of a former skin stays behind when the
    // new one is no button skin.
    layers.clearLayers();
    if (!m_buttonSkin)
        return;
    // The layer manager gets the layers of each state and each pair up front, and switchState
    // later picks among them. The loops rely on the states being numbered without gaps from normal
    // to disabled.
    for (int32_t from = buttonStateNormal; from <= buttonStateDisabled; ++from) {
        addLayers(layers, m_buttonSkin->getStateLayers(from));
        for (int32_t to = buttonStateNormal; to <= buttonStateDisabled; ++to)
            addLayers(layers, m_buttonSkin->getTransitionLayers(from, to));
    }
}

void CCoreButton::showState(bool redraw)
{
    // Giving the current state as both start and end shows it without a change of state.
    switchState(m_buttonSkin.get(), getLayerManager(), m_currentState, m_currentState, redraw);
}

void CCoreButton::setText(const String& text)
{
    CCoreWindow::setText(text);
    getOuterWindow()->redraw(nullptr, true);
}

void CCoreButton::mouseButton(IMouseButtonEvent* event)
{
    CCoreWindow::mouseButton(event);
    if (event->getButton() != mouseButtonLeft)
        return;
    if (event->getAction() == mouseButtonDown) {
        followMouse(mousePressed);
    } else if (event->getAction() == mouseButtonUp) {
        // The state leaves "pressed" before the listeners run, so they meet a button that is
        // already released. Nothing after press touches the core, which a listener may have
        // closed.
        followMouse(mouseOver);
        if (isEnabled())
            press();
    }
}

void CCoreButton::mouseCrossed(IMouseCrossEvent* event)
{
    CCoreWindow::mouseCrossed(event);
    if (event->getKind() == mouseEntered)
        followMouse(mouseOver);
    else if (event->getKind() == mouseLeft)
        followMouse(mouseAway);
}

void CCoreButton::keyEvent(IKeyEvent* event)
{
    // A listener may close the button.
    const P<CCoreButton> self(this);
    CCoreWindow::keyEvent(event);
    const int32_t key = event->getKey();
    if (event->getAction() == keyDown && (key == spaceKey || key == enterKey) && isEnabled()
        && getOuterWindow()->hasFocus())
        press();
}

void CCoreButton::moveToState(int32_t target)
{
    if (target == m_currentState)
        return;
    // The old state is kept for switchState, since the transition depends on both ends.
    const int32_t previous = m_currentState;
    m_currentState = target;
    switchState(m_buttonSkin.get(), getLayerManager(), previous, m_currentState, true);
}

void CCoreButton::followMouse(int32_t mouseState)
{
    if (mouseState == m_mouseState)
        return;
    // Stored before the enabled test, because setEnabled goes back to this value.
    m_mouseState = mouseState;
    if (isEnabled())
        moveToState(mouseState);
}

void CCoreButton::press()
{
    // A listener may close the button: the core and its list stay until all
    // were told.
    const P<CCoreButton> self(this);
    const P<IButton> button(m_button);
    m_buttonListeners.notifyNewestFirst([&](IButtonListener* listener) { listener->buttonPressed(button.get()); });
    // The callbacks run after the listeners, with the local reference keeping the front alive.
    callCallbacks(button->getCallbacks(), button.get());
}

P<ICoreButton> CCoreButtonFactory::create(IButton* front, const IValueList*)
{
    return adopt<ICoreButton>(new CCoreButton(front));
}

}
