// What a window adds to the layout-group behaviour: rectangle changes go to
// the core and the rect listeners, layout steps combine the core's answer
// with the group's, size limits apply on top, and the conversions between
// outer and client sizes come from the core.
#include "korvo/gui/window/CWindow.h"

#include "korvo/Errors.h"
#include "korvo/gui/window/FrameWindow.h"

namespace korvo::gui {

namespace {

// Guards the m_sizeLimits array: callers run it before they use the type as an index. The
// exception carries the bad value and the name of the method that received it.
void checkSizeType(int32_t type, const char* methodName)
{
    if (!isSizeType(type))
        throw CInvalidArgError(String::fromInt(type), String::fromLatin1Literal(methodName));
}

}

void CWindow::setPosition(CPoint position)
{
    doSetPosition(position);
}

CPoint CWindow::getPosition() const
{
    return doGetPosition();
}

void CWindow::setSize(CSize size)
{
    doSetSize(size);
}

CSize CWindow::getSize() const
{
    return doGetSize();
}

void CWindow::setRect(const CRect& rect)
{
    doSetRect(rect);
}

CRect CWindow::getRect() const
{
    return doGetRect();
}

// The core moves first, then the stored position, and listeners come last so that getPosition
// already gives them the new value. They are told even if the position is the same as before; the
// size and rectangle setters work alike.
void CWindow::doSetPosition(CPoint position)
{
    if (m_core)
        m_core->setPosition(position);
    CLayoutGroup::setPosition(position);
    notifyRectListeners();
}

// Read from the layout group and not from the core, so the answer is there with or without a core.
CPoint CWindow::doGetPosition() const
{
    return CLayoutGroup::getPosition();
}

void CWindow::doSetSize(CSize size)
{
    if (m_core)
        m_core->setSize(size);
    CLayoutGroup::setSize(size);
    notifyRectListeners();
}

CSize CWindow::doGetSize() const
{
    return CLayoutGroup::getSize();
}

void CWindow::doSetRect(const CRect& rect)
{
    if (m_core)
        m_core->setRect(rect);
    CLayoutGroup::setRect(rect);
    notifyRectListeners();
}

CRect CWindow::doGetRect() const
{
    return CLayoutGroup::getRect();
}

void CWindow::invalidateLayout()
{
    doInvalidateLayout();
}

bool CWindow::updateLayout(bool force)
{
    return doUpdateLayout(force);
}

void CWindow::resetLayout()
{
    doResetLayout();
}

void CWindow::setLayoutPosition(CPoint position)
{
    doSetLayoutPosition(position);
}

void CWindow::setLayoutSize(const SLayoutSize& size)
{
    doSetLayoutSize(size);
}

SLayoutSize CWindow::getLayoutSize() const
{
    return doGetLayoutSize();
}

SLayoutSize CWindow::getSizeLimit(int32_t type)
{
    return doGetSizeLimit(type);
}

bool CWindow::isFlexible()
{
    return doIsFlexible();
}

void CWindow::fitSize(SLayoutSize& size)
{
    doFitSize(size);
}

void CWindow::doInvalidateLayout()
{
    if (m_core)
        m_core->invalidateLayout();
    CLayoutGroup::invalidateLayout();
}

bool CWindow::doUpdateLayout(bool force)
{
    // Both are asked, whatever the core answers.
    const bool coreChanged = m_core && m_core->updateLayout(force);
    const bool groupChanged = CLayoutGroup::updateLayout(force);
    return coreChanged || groupChanged;
}

void CWindow::doResetLayout()
{
    if (m_core)
        m_core->resetLayout();
    CLayoutGroup::resetLayout();
}

void CWindow::doSetLayoutPosition(CPoint position)
{
    // Layout passes may set the same place again and again, so the old rectangle is kept for
    // comparison and listeners hear only of a real change.
    const CRect before = getRect();
    if (m_core)
        m_core->setLayoutPosition(position);
    CLayoutGroup::setLayoutPosition(position);
    if (getRect() != before)
        notifyRectListeners();
}

void CWindow::doSetLayoutSize(const SLayoutSize& size)
{
    if (m_core)
        m_core->setLayoutSize(size);
    CLayoutGroup::setLayoutSize(size);
}

SLayoutSize CWindow::doGetLayoutSize() const
{
    return CLayoutGroup::getLayoutSize();
}

// The limit is built in three steps: the group's answer, merged with the core's if there is one,
// then adjusted by the limits object set for this type. That object comes last, so it sees the
// merged size and has the final word on width and height.
SLayoutSize CWindow::doGetSizeLimit(int32_t type)
{
    SLayoutSize limit = CLayoutGroup::getSizeLimit(type);
    if (m_core)
        limit = mergeSizeLimits(limit, m_core->getSizeLimit(type));
    // Only the three size types have limits; another type reads none.
    if (isSizeType(type)) {
        if (const P<IGUISizeLimits> limits = m_sizeLimits[type]) {
            // Only width and height pass through limitSize; the other fields of the limit keep
            // their merged values.
            CSize size{limit.width, limit.height};
            limits->limitSize(this, size);
            limit.width = size.width;
            limit.height = size.height;
        }
    }
    return limit;
}

bool CWindow::doIsFlexible()
{
    // One flexible side is enough. The group is asked only when there is no core or the core says
    // no.
    return (m_core && m_core->isFlexible()) || CLayoutGroup::isFlexible();
}

// The size is changed in place, so the core works on what the group has already fitted; swapping
// the two could give another result.
void CWindow::doFitSize(SLayoutSize& size)
{
    CLayoutGroup::fitSize(size);
    if (m_core)
        m_core->fitSize(size);
}

// The core's stacking and the parent's m_zOrder are changed together, so that enumZOrder on the
// parent also shows this window as topmost. Without a core only the parent's order changes.
void CWindow::raise()
{
    if (m_core)
        m_core->raise();
    if (m_parent)
        m_parent->raiseChild(this);
}

void CWindow::setLayout(ILayout* layout)
{
    doSetLayout(layout);
}

void CWindow::doSetLayout(ILayout* layout)
{
    CLayoutGroup::setLayout(layout);
}

// Only the numbers are converted. The two flags that tell which sides are set pass through
// unchanged, here and in toWindowLayoutSize.
SLayoutSize CWindow::toClientLayoutSize(const SLayoutSize& size) const
{
    const CSize client = windowToClientSize({size.width, size.height});
    return {client.width, client.height, size.widthSet, size.heightSet};
}

SLayoutSize CWindow::toWindowLayoutSize(const SLayoutSize& size) const
{
    const CSize outer = clientToWindowSize({size.width, size.height});
    return {outer.width, outer.height, size.widthSet, size.heightSet};
}

CPoint CWindow::doGetClientOffset(CPoint position) const
{
    return m_core ? m_core->getClientOffset(position) : position;
}

CRect CWindow::getClientRect() const
{
    if (m_core)
        return m_core->getClientRect();
    // Without a core there is no frame to subtract, so the client area is the whole window at its
    // own origin: a 200 x 100 window gives 0, 0, 200, 100 wherever it stands.
    const CSize size = getSize();
    return {0, 0, size.width, size.height};
}

// Without a core the size comes back unchanged, as in the other conversions, so outer and client
// sizes are equal until a core exists.
CSize CWindow::clientToWindowSize(CSize size) const
{
    return m_core ? m_core->clientToWindowSize(size) : size;
}

CSize CWindow::clientToWindowLimitSize(CSize size) const
{
    return m_core ? m_core->clientToWindowLimitSize(size) : size;
}

CSize CWindow::windowToClientSize(CSize size) const
{
    return m_core ? m_core->windowToClientSize(size) : size;
}

CPoint CWindow::getClientOffset(CPoint position) const
{
    return doGetClientOffset(position);
}

CPoint CWindow::getFrameInset() const
{
    return m_core ? m_core->getFrameInset() : CPoint{};
}

// Adds the inset and position of each ancestor, up to and including the nearest frame window. A
// window at 10, 20 in a panel at 30, 40 without inset, in a frame at 100, 50 with inset 8, 30,
// gives x = 10 + 30 + 108 = 148 and y = 20 + 40 + 80 = 140. Width and height stay as they are.
CRect CWindow::getRectInFrame() const
{
    CRect rect = getRect();
    // A frame window is its own end point, so its rectangle is returned without looking at any
    // parent.
    if (cast<IFrameWindow>(const_cast<CWindow*>(this)))
        return rect;
    for (PC<IWindow> window = getParentConst(); window; window = window->getParentConst()) {
        const CPoint inset = window->getFrameInset();
        const CPoint position = window->getPosition();
        rect.x += inset.x + position.x;
        rect.y += inset.y + position.y;
        // Checked after the addition, so the frame's own inset and position are counted before the
        // walk stops.
        if (cast<IFrameWindow>(const_cast<IWindow*>(window.get())))
            break;
    }
    return rect;
}

void CWindow::setSizeLimits(int32_t type, IGUISizeLimits* limits)
{
    checkSizeType(type, "korvo::gui::CWindow::setSizeLimits");
    // A null pointer takes the limits away: doGetSizeLimit skips an empty slot.
    m_sizeLimits[type] = limits;
    if (m_core)
        m_core->setSizeLimits(type, limits);
}

P<IGUISizeLimits> CWindow::getSizeLimits(int32_t type) const
{
    checkSizeType(type, "korvo::gui::CWindow::getSizeLimits");
    return m_sizeLimits[type];
}

}
