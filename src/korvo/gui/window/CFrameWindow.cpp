/*
 * Implements a top-level window that works with or without a platform core. Setters store each
 * value here and pass it to the core if there is one, so the state outlives a core that is
 * released and made again. Position, size and the maximized state can also change on the
 * platform's side, so their getters first copy them over with pullFrameState. Without a core, the
 * maximized state is only a flag plus the normal rectangle to go back to, and setting a position,
 * size or rectangle ends it. The fit methods alternate between asking the content for its limits
 * and laying it out until nothing changes.
 */
#include "korvo/gui/window/CFrameWindow.h"

#include "korvo/Cast.h"
#include "korvo/SaturatedInt.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <algorithm>
#include <cassert>

namespace korvo::gui {

namespace {

// Sizes far past the integer range, from extreme ratios, stop at its end.
int32_t roundHalfUpSaturated(double value)
{
    // Adding 0.5 before the cut rounds halves up: 74.5 becomes 75.
    return truncateToInt32(value + 0.5);
}

}

CFrameWindow::CFrameWindow(int32_t style, const String& title, IAction* closeAction, const IValueList* properties,
                           IWindowSystem* windowSystem)
    : CFrameWindow(properties, windowSystem)
{
    init(style, title, closeAction);
}

CFrameWindow::CFrameWindow(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
}

CFrameWindow::~CFrameWindow()
{
    // Disposing comes first, while the members are still set and virtual calls from dispose still
    // reach the overrides of this class.
    CWindow::dispose();
    m_shapeMask = nullptr;
    m_owner = nullptr;
    m_frameCore = nullptr;
}

// The core is made last, so that style, title and close action are already in place when
// createCore passes this window to the factory.
void CFrameWindow::init(int32_t style, const String& title, IAction* closeAction)
{
    m_opacity = 1.0;
    m_style = style;
    setVisible(false);
    m_resizable = true;
    m_frameFlag = false;
    m_maximized = false;
    setText(title);
    if (closeAction)
        setCloseAction(closeAction);
    doEnsureCore();
}

void CFrameWindow::setResizable(bool resizable)
{
    if (m_frameCore)
        m_frameCore->setResizable(resizable);
    m_resizable = resizable;
}

bool CFrameWindow::isResizable() const
{
    return m_resizable;
}

void CFrameWindow::setShapeMask(IWindowShapeMask* mask)
{
    if (m_frameCore)
        m_frameCore->setShapeMask(mask);
    m_shapeMask = mask;
    // The window takes on the size of its mask; removing the mask leaves the size as it is.
    if (mask)
        setSize(mask->getMaskSize());
}

P<IWindowShapeMask> CFrameWindow::getShapeMask() const
{
    return m_shapeMask;
}

void CFrameWindow::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    if (m_frameCore)
        m_frameCore->setOpacity(opacity);
    m_opacity = opacity;
}

double CFrameWindow::getOpacity() const
{
    return m_opacity;
}

void CFrameWindow::setFrameFlag(bool flag)
{
    if (m_frameCore)
        m_frameCore->setFrameFlag(flag);
    m_frameFlag = flag;
}

bool CFrameWindow::getFrameFlag() const
{
    return m_frameFlag;
}

int32_t CFrameWindow::getStyle() const
{
    return m_style;
}

void CFrameWindow::setMaximized(bool maximized)
{
    // The platform may have maximized or restored the window since the last call, so the
    // comparison needs the present state.
    pullFrameState();
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    if (m_frameCore) {
        m_frameCore->setMaximized(maximized);
        return;
    }
    // Without a core the window's own rectangle stays as it is on maximizing and is merely saved.
    // On restoring, m_maximized is already false when setRect runs, so restoreWithoutCore has
    // nothing to undo.
    if (maximized)
        m_normalRect = CLayoutGroup::getRect();
    else
        setRect(m_normalRect);
    notifyRectListeners();
}

bool CFrameWindow::isMaximized() const
{
    pullFrameState();
    return m_maximized;
}

CRect CFrameWindow::getNormalRect() const
{
    return m_frameCore ? m_frameCore->getNormalRect() : m_normalRect;
}

void CFrameWindow::setOwner(IWindow* owner)
{
    // Holds the window while its core is released and made again, in case nothing else does.
    const P<IWindow> self(this);
    // The old core goes before the owner changes, and the new one is made with the new owner in
    // place.
    doReleaseCore();
    m_owner = owner;
    doEnsureCore();
}

PC<IWindow> CFrameWindow::getOwnerConst() const
{
    return m_owner;
}

P<IWindow> CFrameWindow::getOwner()
{
    return m_owner;
}

void CFrameWindow::setCloseAction(IAction* action)
{
    m_closeAction = action;
    if (m_frameCore)
        m_frameCore->setCloseAction(action);
}

P<IAction> CFrameWindow::getCloseAction() const
{
    return m_closeAction;
}

void CFrameWindow::addFrameWindowListener(IFrameWindowListener* listener)
{
    if (m_frameCore)
        m_frameCore->addFrameWindowListener(listener);
    // The list here is kept besides the core's registration, so listeners can be enumerated and
    // removed without a core.
    m_frameListeners.add(listener);
}

void CFrameWindow::addKeptFrameWindowListener(IFrameWindowListener* listener)
{
    if (m_frameCore)
        m_frameCore->addKeptFrameWindowListener(listener);
    m_frameListeners.addKept(listener);
}

bool CFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener)
{
    if (m_frameCore)
        m_frameCore->removeFrameWindowListener(listener);
    return m_frameListeners.remove(listener);
}

P<IFrailEnum> CFrameWindow::enumFrameWindowListeners() const
{
    return m_frameListeners.getEnum();
}

// Looks for a size near the wanted width to height ratio that still holds the content. Each pass
// lets the content settle, compares the ratio, and if it is off sets a new minimum for one side
// before trying again. When the passes run out, the last size computed from the ratio is used.
void CFrameWindow::fitAspectRatio(int32_t sizeType, double ratio)
{
    const bool positive = ratio > 0;
    assert(positive && "fitAspectRatio: the ratio must be above 0");
    // An assert is compiled out under NDEBUG, so the ratio is checked again here.
    if (!positive)
        return;
    SLayoutSize size{0, 0, false, false};
    bool done = false;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    invalidateLayout();
    setLayoutSize(size);
    for (int32_t pass = 0; pass < maxAspectAdjustments && !done; ++pass) {
        updateLayout(true);
        // Changing the size can change the limits, for instance when text wraps anew, so both are
        // repeated until updateLayout reports no change or the round limit is reached.
        for (int32_t rounds = 0;; ++rounds) {
            const bool settling = rounds < maxFitPasses;
            assert(settling && "fitAspectRatio: the content did not settle");
            if (!settling)
                break;
            const SLayoutSize limit = getSizeLimit(sizeType);
            size.width = std::max(limit.width, minWidth);
            size.height = std::max(limit.height, minHeight);
            setLayoutSize(size);
            if (!updateLayout(true))
                break;
        }
        // A height of 0 counts as extremely wide instead of being divided by.
        const double current = size.height == 0 ? 100000.0 : double(size.width) / double(size.height);
        // 5 percent either way is close enough: for ratio 2, anything from 1.9 to 2.1.
        if (current / ratio >= 0.95 && current / ratio <= 1.05) {
            done = true;
            continue;
        }
        // Aims halfway between the two ratios, as the content may need less of one side once the
        // other has grown.
        const double middle = (current + ratio) * 0.5;
        if (current < middle) {
            // Too narrow: 100 x 100 for ratio 2 has its middle at 1.5, so the width grows to 150
            // and the height becomes 150 / 2 = 75. The width is then the minimum for the next
            // pass, while the height is free to follow the content.
            const int32_t width = roundHalfUpSaturated(size.height * middle);
            size.height = roundHalfUpSaturated(size.height * middle / ratio);
            size.width = width;
            minWidth = width;
            minHeight = 0;
        } else {
            // Too wide: 300 x 100 for ratio 1 has its middle at 2, so the height grows to 150 and
            // the width shrinks to 150. Now the height is the minimum.
            const int32_t height = roundHalfUpSaturated(size.width / middle);
            size.width = roundHalfUpSaturated(ratio * size.width / middle);
            size.height = height;
            minHeight = height;
            minWidth = 0;
        }
        setLayoutSize(size);
    }
    // The result is marked as set before the final layout.
    size.widthSet = true;
    size.heightSet = true;
    setLayoutSize(size);
    updateLayout(false);
    setLayoutPosition(getPosition());
}

// Sizes the window by its content's limits of the given type. A side that the caller fixed, with a
// non-zero value and its set flag, keeps its length.
void CFrameWindow::fitSizeToContent(int32_t sizeType, const SLayoutSize* fixed)
{
    const CSize current = getSize();
    SLayoutSize size{current.width, current.height, false, false};
    invalidateLayout();
    if (fixed) {
        if (fixed->width != 0) {
            size.width = fixed->width;
            size.widthSet = fixed->widthSet;
        }
        if (fixed->height != 0) {
            size.height = fixed->height;
            size.heightSet = fixed->heightSet;
        }
    }
    setLayoutSize(size);
    updateLayout(true);
    for (int32_t passes = 0;; ++passes) {
        const bool settling = passes < maxFitPasses;
        assert(settling && "fitSizeToContent: the content did not settle");
        if (!settling)
            break;
        const SLayoutSize limit = getSizeLimit(sizeType);
        // Once a limit arrives with its flag set, that side stays put in later rounds; a side
        // without the flag is asked for again after every layout.
        if (!size.widthSet) {
            size.width = limit.width;
            size.widthSet = limit.widthSet;
        }
        if (!size.heightSet) {
            size.height = limit.height;
            size.heightSet = limit.heightSet;
        }
        setLayoutSize(size);
        if (!updateLayout(false))
            break;
    }
    setLayoutPosition(getPosition());
}

void CFrameWindow::centerOn(IWindow* window)
{
    if (!window) {
        if (m_frameCore)
            m_frameCore->centerOnScreen();
        return;
    }
    const CSize size = getSize();
    CRect area = window->getRect();
    // A window's rectangle is relative to its parent, so the positions of its ancestors are added
    // up to and including the frame window. A frame window passed in needs no such step, and the
    // loop does not run.
    for (P<IWindow> ancestor(window); !cast<IFrameWindow>(ancestor.get());) {
        ancestor = ancestor->getParent();
        if (!ancestor)
            break;
        const CPoint position = ancestor->getPosition();
        area.x += position.x;
        area.y += position.y;
    }
    // With an area at x 110 and 200 wide, a window 100 wide goes to (200 - 100) / 2 + 110 = 160. A
    // window larger than the area overhangs it on both sides.
    setPosition({(area.width - size.width) / 2 + area.x, (area.height - size.height) / 2 + area.y});
}

void CFrameWindow::centerOnOwner()
{
    centerOn(getOwner().get());
}

void CFrameWindow::doEnsureCore()
{
    if (hasCore())
        return;
    const P<IWindowSystem> own = getWindowSystem();
    // A window without a window system of its own uses the default one.
    createCoreFrom(own ? own.get() : defaultWindowSystem.get());
}

void CFrameWindow::createCore()
{
    createKindCore<ICoreFrameWindowFactory>("korvo.gui.CoreFrameWindowFactory", this, m_frameCore);
}

void CFrameWindow::deleteCore()
{
    if (!hasCore())
        return;
    // Last chance to read the rectangle and the maximized state; the core that knows them is gone
    // after the next call.
    pullFrameState();
    CWindow::deleteCore();
    m_frameCore = nullptr;
}

void CFrameWindow::setFrameCore(ICoreFrameWindow* core)
{
    m_frameCore = core;
    setCore(core);
}

void CFrameWindow::pullFrameState() const
{
    const PC<ICoreWindow> core = getPlatformCoreConst();
    if (!core)
        return;
    // The const getters have to refresh the stored rectangle too, hence the cast.
    const_cast<CFrameWindow*>(this)->CLayoutGroup::setRect(core->getRect());
    if (m_frameCore) {
        m_normalRect = m_frameCore->getNormalRect();
        m_maximized = m_frameCore->isMaximized();
    }
}

bool CFrameWindow::restoreWithoutCore()
{
    // With a core the platform handles the maximized state, so there is nothing to do here.
    if (m_frameCore || !m_maximized)
        return false;
    CLayoutGroup::setRect(m_normalRect);
    m_maximized = false;
    return true;
}

// Runs a change of position or size. A window maximized without a core first returns to its normal
// rectangle, so that setting only the position, say, keeps the normal size. Listeners hear of the
// restore after the change, when the final rectangle is in place.
template <class TSet>
void CFrameWindow::setGeometry(TSet&& set)
{
    const bool restored = restoreWithoutCore();
    set();
    if (restored)
        notifyRectListeners();
}

void CFrameWindow::doSetLayoutPosition(CPoint position)
{
    const CRect stored = CLayoutGroup::getRect();
    const SLayoutSize layoutSize = getLayoutSize();
    // Laying out again with the same position and size must not end the maximized state, so the
    // restore happens only if something differs.
    const bool moves = position.x != stored.x || position.y != stored.y || layoutSize.width != stored.width
        || layoutSize.height != stored.height;
    const bool restored = moves && restoreWithoutCore();
    CWindow::doSetLayoutPosition(position);
    if (restored)
        notifyRectListeners();
}

void CFrameWindow::doSetPosition(CPoint position)
{
    setGeometry([&] { CWindow::doSetPosition(position); });
}

CPoint CFrameWindow::doGetPosition() const
{
    pullFrameState();
    return CWindow::doGetPosition();
}

void CFrameWindow::doSetSize(CSize size)
{
    setGeometry([&] { CWindow::doSetSize(size); });
}

CSize CFrameWindow::doGetSize() const
{
    pullFrameState();
    return CWindow::doGetSize();
}

void CFrameWindow::doSetRect(const CRect& rect)
{
    setGeometry([&] { CWindow::doSetRect(rect); });
}

CRect CFrameWindow::doGetRect() const
{
    pullFrameState();
    return CWindow::doGetRect();
}

}
