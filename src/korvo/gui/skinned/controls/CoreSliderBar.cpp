// The skinned slider's settings, states and input; its drawing and
// measures are in CoreSliderBarPaint.cpp.
#include "korvo/gui/skinned/controls/CoreSliderBar.h"

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/gui/skinned/LayerList.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/skinned/Margins.h"
#include "korvo/gui/skinned/SliderScale.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/VirtualWindowParent.h"

#include <algorithm>
#include <cmath>

namespace korvo::gui::skin {

namespace {

// The part states are numbered from 0 to 3, so a part's skin is asked for 4 state lists and 16
// transition lists.
constexpr int32_t partStateCount = 4;

// The keyboard manager's ids of the keys that move the thumb.
constexpr int32_t pageUpKeyID = -7;
constexpr int32_t pageDownKeyID = -6;
constexpr int32_t endKeyID = -8;
constexpr int32_t homeKeyID = -9;
constexpr int32_t leftKeyID = -10;
constexpr int32_t rightKeyID = -11;
constexpr int32_t upKeyID = -12;
constexpr int32_t downKeyID = -13;
// The steps of the keys when the slider gives none, in parts of the range.
constexpr double defaultLineSteps = 100;
constexpr double defaultPageSteps = 10;

void addSkinLayers(CLayerManager& layers, const P<IButtonSkin>& partSkin)
{
    if (!partSkin)
        return;
    for (int32_t state = 0; state < partStateCount; ++state)
        addLayers(layers, partSkin->getStateLayers(state));
    for (int32_t from = 0; from < partStateCount; ++from) {
        for (int32_t to = 0; to < partStateCount; ++to)
            addLayers(layers, partSkin->getTransitionLayers(from, to));
    }
}

// The right and bottom edges are the last pixels inside: a rectangle at x 10 with width 5 holds 10
// to 14. An empty rectangle holds no point.
bool contains(const CRect& rect, CPoint point)
{
    return point.x >= rect.x && point.y >= rect.y && point.x <= rect.x + rect.width - 1
        && point.y <= rect.y + rect.height - 1;
}

}

// A part has its own layer manager on the same window, so its layers can be sized and switched
// apart from the background's, which lie in the core's own manager.
CCoreSliderBar::SPart::SPart(IWindow* window)
    : layers(PFrail<IWindow>(window, false),
             adopt<ITextSource>(new CWindowTextSource(PFrail<IWindow>(window, false))))
{
}

void CCoreSliderBar::SPart::resize(CSize newSize)
{
    // An unchanged size does not reach the layer manager.
    if (newSize == size)
        return;
    size = newSize;
    layers.setSize(size.width, size.height);
}

CCoreSliderBar::CCoreSliderBar(ISliderBar* front)
    : CCoreWindow(front)
    , m_front(front)
    , m_slider(front)
    , m_staticFiller(front)
    , m_scalingFiller(front)
    , m_tickMark(front)
    , m_orientation(front->getOrientation())
    , m_position(front->getSliderPosition())
    , m_maxPosition(front->getMaxPosition())
    , m_stepSize(front->getStepSize())
    , m_tickMarkDelta(front->getTickMarkDelta())
    , m_barHeightFactor(front->getBarHeightFactor())
{
    setDefaultSkinID(String::fromLatin1Literal("sliderbar"));
    // The thumb is placed before the states are chosen, because the hover test compares the
    // pointer with its rectangle. Once a skin is loaded, loadSkinLayers places it again with that
    // skin's margins and layers.
    layoutSlider();
    chooseStates();
    lookupSkin(false);
    updateEventFlags();
}

CCoreSliderBar::~CCoreSliderBar() = default;

void CCoreSliderBar::setOrientation(int32_t orientation)
{
    m_orientation = orientation;
}

void CCoreSliderBar::setBarHeightFactor(double factor)
{
    m_barHeightFactor = factor;
}

void CCoreSliderBar::setSliderPosition(double position)
{
    if (position == m_position)
        return;
    m_position = position;
    // Moves the thumb and the end of the filler before the redraw, which would otherwise show the
    // old place.
    layoutSlider();
    getOuterWindow()->redraw(nullptr, true);
}

double CCoreSliderBar::getSliderPosition() const
{
    return m_position;
}

void CCoreSliderBar::setMaxPosition(double maxPosition)
{
    if (maxPosition == m_maxPosition)
        return;
    // The position keeps its value but not its share: 50 is half of 100 and a quarter of 200, so
    // the thumb has to be placed anew.
    m_maxPosition = maxPosition;
    layoutSlider();
    getOuterWindow()->redraw(nullptr, true);
}

void CCoreSliderBar::setStepSize(double stepSize)
{
    // The next key reads the step in positionAfterKey, so no layout or redraw follows.
    m_stepSize = stepSize;
}

void CCoreSliderBar::setTickMarkDelta(double delta)
{
    if (delta == m_tickMarkDelta)
        return;
    // The delta has no part in placing the thumb, so a redraw is enough. It also serves as the
    // page step in positionAfterKey.
    m_tickMarkDelta = delta;
    getOuterWindow()->redraw(nullptr, true);
}

uint32_t CCoreSliderBar::computeEventFlags() const
{
    // The focus too: Tab walks on from the control that has it.
    return CCoreWindow::computeEventFlags() | virtualEventMouseMove | virtualEventMouseButton
        | virtualEventMouseCross | virtualEventMouseDrag | virtualEventFocus;
}

CRect CCoreSliderBar::getSliderArea() const
{
    const CRect whole{0, 0, getSize().width, getSize().height};
    return m_skin ? applyMargins(whole, m_skin->getSliderAreaMargins()) : whole;
}

CRect CCoreSliderBar::getTickMarkArea() const
{
    const CRect whole{0, 0, getSize().width, getSize().height};
    return m_skin ? applyMargins(whole, m_skin->getTickMarkAreaMargins()) : whole;
}

// Places the thumb with its centre on the end of the filler. It has its natural size along the
// slider and fills the area across it. In an area at x 10 with width 200, position 25 of 100 puts
// the filler's end at 10 + 50 = 60, and a thumb 16 wide at 52. At either end, half the thumb
// reaches beyond the area. A vertical slider counts from the top.
void CCoreSliderBar::layoutSlider()
{
    const CRect area = getSliderArea();
    const double ratio = sliderRatio(m_position, m_maxPosition);
    const SLayoutSize natural = m_slider.layers.getContentSize(nullptr, false);
    CRect thumb;
    if (isVertical()) {
        m_fillEnd = area.y + static_cast<int32_t>(std::trunc(area.height * ratio));
        thumb = {area.x, m_fillEnd - natural.height / 2, area.width, natural.height};
    } else {
        m_fillEnd = area.x + static_cast<int32_t>(std::trunc(area.width * ratio));
        thumb = {m_fillEnd - natural.width / 2, area.y, natural.width, area.height};
    }
    if (thumb == m_sliderRect)
        return;
    // Stored before chooseStates, which tests the pointer against it: a thumb can move under a
    // resting mouse or away from it, and its hover state has to follow.
    m_sliderRect = thumb;
    chooseStates();
}

// The reverse of layoutSlider: x 60 in an area at 10 with width 200 is a share of 0.25, so 25 in a
// range of 100. The new position goes through the front, and m_position follows when
// setSliderPosition is called.
void CCoreSliderBar::setPositionFromPoint(CPoint point)
{
    const CRect area = getSliderArea();
    // An area without width or height has no share to give, and would mean a division by zero
    // below.
    if (area.width <= 0 || area.height <= 0)
        return;
    const double share = isVertical() ? static_cast<double>(point.y - area.y) / area.height
                                      : static_cast<double>(point.x - area.x) / area.width;
    // Keeps the front alive through its callbacks.
    const P<ISliderBar> front(m_front);
    // A drag may lead outside the area, so the share is held between 0 and 1. The position is set
    // before the callbacks run, so that they can read the new one.
    front->setSliderPosition(std::clamp(share, 0.0, 1.0) * m_maxPosition);
    callCallbacks(front->getCallbacks(), front.get());
}

// Works out where a key leads without moving the thumb; other keys return the present position.
// Without a step or a tick mark delta, a range of 100 gives a line step of 1 and a page step of
// 10. Steps stop at the ends: 0.5 less a step of 1 gives 0.
double CCoreSliderBar::positionAfterKey(int32_t key) const
{
    const double line = m_stepSize > 0 ? m_stepSize : m_maxPosition / defaultLineSteps;
    const double page = m_tickMarkDelta > 0 ? m_tickMarkDelta : m_maxPosition / defaultPageSteps;
    switch (key) {
    case leftKeyID:
    case upKeyID:
        return std::max(m_position - line, 0.0);
    case rightKeyID:
    case downKeyID:
        return std::min(m_position + line, m_maxPosition);
    case pageUpKeyID:
        return std::max(m_position - page, 0.0);
    case pageDownKeyID:
        return std::min(m_position + page, m_maxPosition);
    case homeKeyID:
        return 0;
    case endKeyID:
        return m_maxPosition;
    default:
        return m_position;
    }
}

// The same keys as in positionAfterKey, claimed only while the slider is enabled; a key added
// there has to be added here too.
bool CCoreSliderBar::ownsKey(int32_t key) const
{
    switch (key) {
    case leftKeyID:
    case upKeyID:
    case rightKeyID:
    case downKeyID:
    case pageUpKeyID:
    case pageDownKeyID:
    case homeKeyID:
    case endKeyID:
        return isEnabled();
    default:
        return false;
    }
}

void CCoreSliderBar::keyEvent(IKeyEvent* event)
{
    // The front's listeners may drop the window and its core.
    const P<ISliderBar> front(m_front);
    const P<CCoreSliderBar> self(this);
    CCoreWindow::keyEvent(event);
    const int32_t key = event->getKey();
    if (event->getAction() != keyDown || !ownsKey(key) || !front->hasFocus())
        return;
    const double position = positionAfterKey(key);
    // At an end of the range a further step changes nothing, so the callbacks do not run. A click
    // or drag, by contrast, calls them even if the position stays the same.
    if (position == m_position)
        return;
    front->setSliderPosition(position);
    callCallbacks(front->getCallbacks(), front.get());
}

// Chooses one state for the thumb and one for the other parts. Disabled comes before dragging, and
// dragging before hover. When hovered, the other parts react to the pointer anywhere on the
// slider, but the thumb only when the pointer is on it: with the button held down beside the
// thumb, the others show the drag state and the thumb the normal one.
void CCoreSliderBar::chooseStates()
{
    int32_t slider = sliderStateNormal;
    int32_t control = sliderStateNormal;
    if (!isEnabled()) {
        slider = control = sliderStateDisabled;
    } else if (m_dragging) {
        slider = control = sliderStateDrag;
    } else if (m_hover) {
        control = m_buttonDown ? sliderStateDrag : sliderStateHover;
        slider = contains(m_sliderRect, m_pointer) ? control : sliderStateNormal;
    }
    // The exchange stores the new state before showSliderState reads it, and hands over the old
    // one as the start of the transition.
    if (slider != m_sliderState)
        showSliderState(true, std::exchange(m_sliderState, slider));
    if (control != m_controlState)
        showControlState(true, std::exchange(m_controlState, control));
}

// Applies the layers of the transition, if the state changes, followed by those of the new state,
// as one list. A part that is invisible or has no skin gets an empty list, which takes its former
// layers away. The result tells the callers whether a redraw is due.
bool CCoreSliderBar::switchPartState(const P<IButtonSkin>& partSkin, CLayerManager& layers, int32_t from, int32_t to)
{
    const P<CConstArray> shown = adopt(new CConstArray);
    if (partSkin && isVisible()) {
        if (from != to)
            shown->addAll(partSkin->getTransitionLayers(from, to).get());
        shown->addAll(partSkin->getStateLayers(to).get());
    }
    const P<IConstEnum> shownLayers = shown->getConstEnum();
    return layers.applyLayers(*shownLayers);
}

void CCoreSliderBar::showSliderState(bool redraw, int32_t from)
{
    const bool changed =
        switchPartState(m_skin ? m_skin->getSliderSkin() : P<IButtonSkin>(), m_slider.layers, from, m_sliderState);
    // Without a skin there are no layers whose change could ask for a redraw, so the plain drawing
    // is refreshed at each call.
    if ((changed || !m_skin) && redraw)
        getOuterWindow()->redraw(nullptr, true);
}

void CCoreSliderBar::showControlState(bool redraw, int32_t from)
{
    // Fetches a part's skin through the given getter, or null when the slider has no skin, so the
    // calls below need no test of their own.
    const auto part = [&](P<IButtonSkin> (ISliderBarSkin::*get)() const) {
        return m_skin ? (m_skin.get()->*get)() : P<IButtonSkin>();
    };
    bool changed =
        switchPartState(part(&ISliderBarSkin::getBackgroundSkin), getLayerManager(), from, m_controlState);
    // With |= the call is made whatever the earlier result, where || would skip the remaining
    // parts after the first change.
    changed |=
        switchPartState(part(&ISliderBarSkin::getStaticFillerSkin), m_staticFiller.layers, from, m_controlState);
    changed |=
        switchPartState(part(&ISliderBarSkin::getScalingFillerSkin), m_scalingFiller.layers, from, m_controlState);
    changed |= switchPartState(part(&ISliderBarSkin::getTickMarkSkin), m_tickMark.layers, from, m_controlState);
    if ((changed || !m_skin) && redraw)
        getOuterWindow()->redraw(nullptr, true);
}

// Passes each state as its own start, so that switchPartState leaves the transition layers out.
void CCoreSliderBar::showState(bool redraw)
{
    showSliderState(false, m_sliderState);
    showControlState(redraw, m_controlState);
}

void CCoreSliderBar::findSliderBarSkin()
{
    m_skin = P<ISliderBarSkin>(cast<ISliderBarSkin>(getSkin().get()));
}

void CCoreSliderBar::loadSkinLayers()
{
    // Comes first, since the rest of the method and layoutSlider read m_skin.
    findSliderBarSkin();
    // The five managers are emptied even without a new skin, so that no layers of the former one
    // are left.
    getLayerManager().clearLayers();
    m_slider.layers.clearLayers();
    m_staticFiller.layers.clearLayers();
    m_scalingFiller.layers.clearLayers();
    m_tickMark.layers.clearLayers();
    if (m_skin) {
        addSkinLayers(getLayerManager(), m_skin->getBackgroundSkin());
        addSkinLayers(m_slider.layers, m_skin->getSliderSkin());
        addSkinLayers(m_staticFiller.layers, m_skin->getStaticFillerSkin());
        addSkinLayers(m_scalingFiller.layers, m_skin->getScalingFillerSkin());
        addSkinLayers(m_tickMark.layers, m_skin->getTickMarkSkin());
    }
    // The area's margins and the thumb's natural size come from the skin and its layers, so the
    // thumb is placed once these are loaded.
    layoutSlider();
}

void CCoreSliderBar::sizeChanged()
{
    CCoreWindow::sizeChanged();
    const CSize size = getSize();
    // The static filler takes the whole size. The scaling filler and the thumb keep their widths
    // here and take a new height, which for the thumb is that of the slider area.
    m_staticFiller.resize(size);
    m_scalingFiller.resize({m_scalingFiller.size.width, size.height});
    m_slider.resize({m_slider.size.width, getSliderArea().height});
    // The area depends on the size, so the same position now lies at other pixels.
    layoutSlider();
}

void CCoreSliderBar::setEnabled(bool enabled)
{
    if (enabled != isEnabled()) {
        CCoreWindow::setEnabled(enabled);
        // The end of a drag is ignored while the slider is disabled, so a flag left on would bring
        // back the drag state when it is enabled again.
        if (!enabled)
            m_dragging = false;
    }
    chooseStates();
}

void CCoreSliderBar::mouseMoved(IMouseMoveEvent* event)
{
    CCoreWindow::mouseMoved(event);
    // Saved before chooseStates, which decides by it whether the thumb is hovered.
    m_pointer = event->getPosition();
    chooseStates();
}

void CCoreSliderBar::mouseButton(IMouseButtonEvent* event)
{
    CCoreWindow::mouseButton(event);
    if (!isEnabled() || event->getButton() != mouseButtonLeft)
        return;
    if (event->getAction() == mouseButtonDown) {
        // As a desktop slider: the keys move the one last clicked.
        setFocus();
        // Set before the position changes: a click beside the thumb brings the thumb to the
        // pointer, and layoutSlider then chooses the states again with the button known to be
        // down.
        m_buttonDown = true;
        chooseStates();
        // Left to the end because it runs callbacks, which may drop the core.
        setPositionFromPoint(event->getPosition());
    } else if (event->getAction() == mouseButtonUp) {
        m_buttonDown = false;
        chooseStates();
    }
}

void CCoreSliderBar::mouseCrossed(IMouseCrossEvent* event)
{
    CCoreWindow::mouseCrossed(event);
    if (event->getKind() == mouseEntered) {
        m_hover = true;
    } else if (event->getKind() == mouseLeft) {
        m_hover = false;
        // The release may happen outside the window, so the button no longer counts as down. A
        // running drag is left alone and keeps its state, since chooseStates looks at it before
        // the hover flag.
        m_buttonDown = false;
    } else {
        // Other kinds of crossing leave the flags and the states as they are.
        return;
    }
    chooseStates();
}

void CCoreSliderBar::dragStarted(IMouseDragEvent* event)
{
    if (!isEnabled())
        return;
    // Holds the thumb and the other parts in the drag state wherever the pointer goes, until the
    // drag ends or the slider is disabled.
    m_dragging = true;
    chooseStates();
    setPositionFromPoint(event->getPosition());
}

void CCoreSliderBar::dragMoved(IMouseDragEvent* event)
{
    if (isEnabled())
        setPositionFromPoint(event->getPosition());
}

void CCoreSliderBar::dragEnded(IMouseDragEvent* event, bool)
{
    if (!isEnabled())
        return;
    // Cleared before the states are chosen, so that they fall back to hover or normal. The last
    // position is set afterwards, whatever the unnamed flag says.
    m_dragging = false;
    chooseStates();
    setPositionFromPoint(event->getPosition());
}

P<ICoreSliderBar> CCoreSliderBarFactory::create(ISliderBar* front, const IValueList*)
{
    return adopt<ICoreSliderBar>(new CCoreSliderBar(front));
}

}
