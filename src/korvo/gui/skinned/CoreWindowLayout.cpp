// The skinned core's part in the layout: the layout size record, the size
// limits cached per size type until the layout changes, and the placement,
// which a skin set may fix by the window's ID.
#include "korvo/gui/skinned/CoreWindow.h"

#include "korvo/Errors.h"
#include "korvo/gui/layout/Layout.h"

namespace korvo::gui::skin {

namespace {

constexpr SLayoutSize unlimited{-1, -1, true, true};

}

bool CCoreWindow::isLaidOutByLayout() const
{
    const PC<ILayoutGroup> group = m_outerWindow->getParentGroupConst();
    return group && group->getLayoutConst();
}

void CCoreWindow::invalidateSizeLimits()
{
    // Only the valid flags fall; the old limits stay readable until getSizeLimit recomputes them.
    for (SCachedSizeLimit& cached : m_sizeLimits)
        cached.valid = false;
}

// The widths and heights keep their values and only their set flags are cleared. Clearing
// m_layoutSizeSeen makes the next updateLayout drop the cached limits even when the layout size
// compares equal to the last one.
void CCoreWindow::invalidateLayout()
{
    m_layoutSize.widthSet = false;
    m_layoutSize.heightSet = false;
    for (SCachedSizeLimit& cached : m_sizeLimits) {
        cached.limit.widthSet = false;
        cached.limit.heightSet = false;
        cached.valid = false;
    }
    m_layoutSizeSeen = false;
}

// Drops the cached limits if the layout size has changed since the last call, then marks a limit's
// height as set once the layout's width is, and the reverse. After invalidateLayout and a size
// with only widthSet, the call sets heightSet in both limits and returns true; a second call right
// after finds nothing to do and returns false.
bool CCoreWindow::updateLayout(bool)
{
    if (!m_layoutSizeSeen || !(m_layoutSize == m_lastLayoutSize)) {
        invalidateSizeLimits();
        m_lastLayoutSize = m_layoutSize;
        m_layoutSizeSeen = true;
    }
    bool changed = false;
    for (int32_t type : {sizeTypeMinimum, sizeTypePreferred}) {
        SLayoutSize& limit = m_sizeLimits[type].limit;
        if (m_layoutSize.widthSet && !limit.heightSet) {
            limit.heightSet = true;
            changed = true;
        }
        if (m_layoutSize.heightSet && !limit.widthSet) {
            limit.widthSet = true;
            changed = true;
        }
    }
    return changed;
}

void CCoreWindow::resetLayout()
{
}

void CCoreWindow::setLayoutPosition(CPoint position)
{
    CPoint placed = position;
    // A position from the skin set replaces the caller's only outside a layout; the size still
    // comes from the layout size.
    if (!isLaidOutByLayout() && m_skinSet) {
        CPoint fixed;
        if (m_skinSet->getObjectPosition(m_outerWindow->getID(), fixed))
            placed = fixed;
    }
    setRect({placed.x, placed.y, m_layoutSize.width, m_layoutSize.height});
}

void CCoreWindow::setLayoutSize(const SLayoutSize& size)
{
    // The cached limits stay as they are here; updateLayout compares the sizes and drops them.
    m_layoutSize = size;
}

SLayoutSize CCoreWindow::getLayoutSize() const
{
    return m_layoutSize;
}

SLayoutSize CCoreWindow::getSizeLimit(int32_t type)
{
    if (!isSizeType(type))
        throw CInvalidArgError(String::fromLatin1Literal("type"),
                               String::fromLatin1Literal("korvo::gui::skin::CCoreWindow::getSizeLimit"));
    // Held by reference, so the result computed below lands in the cache and later calls for the
    // type reuse it.
    SCachedSizeLimit& cached = m_sizeLimits[type];
    if (!cached.valid) {
        cached.limit = drawsWithSkin() ? computeSkinSizeLimit(type) : computeDefaultSizeLimit(type);
        cached.valid = true;
    }
    return cached.limit;
}

SLayoutSize CCoreWindow::computeDefaultSizeLimit(int32_t)
{
    return {0, 0, true, true};
}

SLayoutSize CCoreWindow::computeSkinSizeLimit(int32_t type)
{
    // Inside a layout the skin sets no maximum, so the layout may stretch the window; outside one
    // the content size is the maximum too.
    if (!m_skin || (type == sizeTypeMaximum && isLaidOutByLayout()))
        return unlimited;
    return m_layerManager.getContentSize(&m_layoutSize, false);
}

bool CCoreWindow::isFlexible()
{
    return false;
}

void CCoreWindow::fitSize(SLayoutSize&)
{
}

}
