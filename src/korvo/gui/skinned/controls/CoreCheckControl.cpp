/*
 * Runs a control with a box and a checked flag, leaving it to derived classes to pick the skin
 * through castKindSkin and to act on a release through released. The flags for checked, pressed
 * and hover are combined with the enabled setting into a single state by chooseCheckState. Event
 * handlers therefore change their flag first and call chooseState afterwards, which switches the
 * layers if the state differs. Without a matching skin the control is drawn from plain lines.
 */
#include "korvo/gui/skinned/controls/CoreCheckControl.h"

#include "korvo/Enumerations.h"
#include "korvo/gui/skinned/LayerList.h"
#include "korvo/gui/skinned/PlainColors.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/VirtualWindowParent.h"

#include <algorithm>

namespace korvo::gui::skin {

namespace {

constexpr int32_t boxSize = 9;
constexpr int32_t boxLeft = 2;
// The box covers the pixels 2 to 10, so the text at 12 leaves one pixel free between them.
constexpr int32_t textLeft = 12;
// Room around the text for the box and the margins.
constexpr int32_t extraWidth = 15;
constexpr int32_t extraHeight = 4;
constexpr int32_t spaceKeyID = 32;

}

// Disabled wins over pressed, and pressed over hover. The pressed states are named for where the
// click leads: a checked box that is enabled and pressed gives checkStateUnchecking, whether or
// not the mouse hovers.
int32_t chooseCheckState(bool checked, bool enabled, bool pressed, bool hover)
{
    if (checked) {
        if (!enabled)
            return checkStateCheckedDisabled;
        if (pressed)
            return checkStateUnchecking;
        return hover ? checkStateCheckedHover : checkStateCheckedNormal;
    }
    if (!enabled)
        return checkStateUncheckedDisabled;
    if (pressed)
        return checkStateChecking;
    return hover ? checkStateUncheckedHover : checkStateUncheckedNormal;
}

CCoreCheckControl::CCoreCheckControl(IWindow* front, bool checked, const char* defaultSkinID, EBoxShape shape)
    : CCoreWindow(front)
    , m_checked(checked)
    , m_shape(shape)
{
    setDefaultSkinID(String::fromLatin1Literal(defaultSkinID));
}

CCoreCheckControl::~CCoreCheckControl() = default;

// For the constructors of derived classes: in the base constructor a virtual call would not yet
// reach their castKindSkin. The state is chosen before the skin lookup, so that showState has a
// valid index.
void CCoreCheckControl::start()
{
    chooseState();
    lookupSkin(false);
    updateEventFlags();
}

void CCoreCheckControl::setCheckedFlag(bool checked)
{
    m_checked = checked;
    chooseState();
}

void CCoreCheckControl::chooseState()
{
    const int32_t next = chooseCheckState(m_checked, isEnabled(), m_pressed, m_hover);
    if (next == m_state)
        return;
    // Before the first choice the state is negative and cannot begin a transition, so the new
    // state serves as both ends.
    const int32_t previous = m_state < 0 ? next : m_state;
    m_state = next;
    switchState(m_kindSkin.get(), getLayerManager(), previous, next, true);
}

uint32_t CCoreCheckControl::computeEventFlags() const
{
    // The focus too: Tab walks on from the control that has it.
    return CCoreWindow::computeEventFlags() | virtualEventMouseButton | virtualEventMouseCross | virtualEventFocus;
}

void CCoreCheckControl::paintWithoutSkin(IDraw* draw)
{
    const CSize size = getSize();
    const bool enabled = isEnabled();
    draw->setColor(m_hover && enabled ? plain::lightGrey : plain::white);
    draw->fillRect({0, 0, size.width, size.height});
    draw->setColor(enabled ? plain::black : plain::lightGrey);
    // Centres the box: a height of 20 gives (20 - 9) / 2 = 5.
    const int32_t top = (size.height - boxSize) / 2;
    const CRect box{boxLeft, top, boxSize, boxSize};
    if (m_shape == EBoxShape::round) {
        draw->drawEllipse(box, 1);
        if (m_pressed)
            draw->setColor(plain::red);
    } else {
        draw->drawRect(box);
    }
    if (m_checked) {
        // The last pixel inside the box, 2 + 9 - 1 = 10, so that the cross ends on its edge.
        const int32_t right = boxLeft + boxSize - 1;
        const int32_t bottom = top + boxSize - 1;
        draw->drawLine({boxLeft, top}, {right, bottom});
        draw->drawLine({boxLeft, bottom}, {right, top});
    }
    if (const P<IFont> font = getFont())
        draw->setFont(font);
    const String text = getText();
    const int32_t textHeight = draw->getTextExtent(text).height;
    draw->drawText({textLeft, (size.height - textHeight) / 2}, text);
}

void CCoreCheckControl::setEnabled(bool enabled)
{
    CCoreWindow::setEnabled(enabled);
    // The release is ignored while the control is disabled, so a press kept here would show again
    // once it is enabled.
    if (!enabled)
        m_pressed = false;
    chooseState();
}

SLayoutSize CCoreCheckControl::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    const CSize text = getHostTextExtent(getText(), PFrail<IFont>(), 0);
    // The box sets the least height: a text of 40 by 7 gives 55 by 13.
    return {text.width + extraWidth, std::max(text.height, boxSize) + extraHeight, true, true};
}

void CCoreCheckControl::loadSkinLayers()
{
    m_kindSkin = castKindSkin(getSkin().get());
    CLayerManager& layers = getLayerManager();
    // Emptied even when the new skin is of another kind, so that layers of the former one do not
    // remain.
    layers.clearLayers();
    if (!m_kindSkin)
        return;
    // Registers the layers of each state and each ordered pair, for switchState to choose from
    // later.
    for (int32_t from = 0; from < checkStateCount; ++from) {
        addLayers(layers, m_kindSkin->getStateLayers(from));
        for (int32_t to = 0; to < checkStateCount; ++to)
            addLayers(layers, m_kindSkin->getTransitionLayers(from, to));
    }
}

void CCoreCheckControl::showState(bool redraw)
{
    switchState(m_kindSkin.get(), getLayerManager(), m_state, m_state, redraw);
}

void CCoreCheckControl::setText(const String& text)
{
    CCoreWindow::setText(text);
    redraw(nullptr, true);
}

void CCoreCheckControl::keyEvent(IKeyEvent* event)
{
    // The front's listeners may drop the window and its core.
    const P<IWindow> front(getOuterWindow());
    const P<CCoreCheckControl> self(this);
    CCoreWindow::keyEvent(event);
    if (event->getAction() == keyDown && event->getKey() == spaceKeyID && isEnabled() && front->hasFocus()) {
        // The space key acts on its way down and never sets the pressed flag, so the pressed look
        // is left out.
        released();
        chooseState();
    }
}

void CCoreCheckControl::mouseButton(IMouseButtonEvent* event)
{
    CCoreWindow::mouseButton(event);
    if (!isEnabled() || event->getButton() != mouseButtonLeft)
        return;
    switch (event->getAction()) {
    case mouseButtonDown:
        m_pressed = true;
        chooseState();
        break;
    case mouseButtonUp: {
        // The front's listeners may drop the window and its core.
        const P<IWindow> front(getOuterWindow());
        const P<CCoreCheckControl> self(this);
        // Cleared before released, which may set the checked flag and choose a state at once. With
        // the press still on, a box that has just become checked would pick checkStateUnchecking.
        m_pressed = false;
        released();
        // Needed even if released changed nothing, as on a select field that is already selected:
        // the pressed look still has to go.
        chooseState();
        break;
    }
    default:
        break;
    }
}

void CCoreCheckControl::mouseCrossed(IMouseCrossEvent* event)
{
    CCoreWindow::mouseCrossed(event);
    if (event->getKind() == mouseEntered) {
        m_hover = true;
    } else {
        // Each kind of crossing other than entering counts as leaving and also ends the pressed
        // look.
        m_hover = false;
        m_pressed = false;
    }
    chooseState();
}

}
