/*
 * Divides a window between two panels with a movable bar between them. m_splitPosition is the
 * extent of the first or the second panel for the fixed split types, and otherwise the first
 * panel's share from 0 to 1. doUpdateLayout turns it into extents, respects the panels' minimum
 * sizes and writes the result back; doSetLayoutPosition then places the three windows from those
 * extents. A drag comes in through moveBarTo, which stores a new position, calls the callbacks and
 * runs the layout again. The code works in terms of along and across, so that both orientations
 * share it.
 */
#include "korvo/gui/widgets/CSplitPanel.h"

#include "korvo/SaturatedInt.h"

#include <algorithm>
#include <cassert>

namespace korvo::gui {

namespace {

bool fullyKnown(const SLayoutSize& size)
{
    return size.widthSet && size.heightSet;
}

// -1 means no limit: a sum or maximum with it has none either.
int32_t sumOfLimits(int32_t first, int32_t bar, int32_t second)
{
    // The sum is made in 64 bits because two large limits could overflow 32. Limits of 100 and 200
    // with a bar of 5 give 305.
    return first == -1 || second == -1 ? -1 : clampToInt32(int64_t{first} + bar + second);
}

int32_t largerLimit(int32_t first, int32_t second)
{
    return first == -1 || second == -1 ? -1 : std::max(first, second);
}

}

CSplitPanel::CSplitPanel(const IValueList* properties, IWindowSystem* windowSystem)
    : CCanvasWindow(properties, windowSystem)
{
    m_firstPanel = adopt<IWindow>(new CCanvasWindow(this, nullptr, nullptr, nullptr, nullptr));
    m_secondPanel = adopt<IWindow>(new CCanvasWindow(this, nullptr, nullptr, nullptr, nullptr));
    // The bar's constructor calls back into this panel for the orientation.
    m_bar = adopt(new CSplitBar(this));
}

CSplitPanel::~CSplitPanel()
{
    CWindow::dispose();
    clearCallbacks(m_callbacks);
    m_centerImage = nullptr;
    m_backImage = nullptr;
    m_bar = nullptr;
    m_secondPanel = nullptr;
    m_firstPanel = nullptr;
}

void CSplitPanel::setOrientation(int32_t orientation)
{
    assert((orientation == OrientHorz || orientation == OrientVert) && "orient==OrientHorz || orient==OrientVert");
    m_orientation = orientation;
    // Only the cursor follows at once; the extents change with the next layout.
    m_bar->chooseCursor();
}

int32_t CSplitPanel::getOrientation() const
{
    return m_orientation;
}

void CSplitPanel::setSplitType(int32_t type)
{
    assert(type >= 0 && type < SplitCount && "type>=0 && type<SplitCount");
    // The stored position is not converted. An extent of 200 left from a fixed type would read as
    // a share above 1, which collapses the second panel, so set a position in the new unit as
    // well.
    m_splitType = type;
}

int32_t CSplitPanel::getSplitType() const
{
    return m_splitType;
}

void CSplitPanel::setSplitPosition(double position)
{
    // Stored as given, without limits. The next layout reads it and may replace it with the
    // position it could grant.
    m_splitPosition = position;
}

double CSplitPanel::getSplitPosition() const
{
    return m_splitPosition;
}

void CSplitPanel::setBarSize(int32_t size)
{
    m_barSize = size;
}

int32_t CSplitPanel::getBarSize() const
{
    return m_barSize;
}

void CSplitPanel::setBackImage(IImage* image)
{
    m_backImage = image;
}

P<IImage> CSplitPanel::getBackImage() const
{
    return m_backImage;
}

void CSplitPanel::setBackScaleMargins(const SInsets& margins)
{
    m_backScaleMargins = margins;
}

SInsets CSplitPanel::getBackScaleMargins() const
{
    return m_backScaleMargins;
}

void CSplitPanel::setCenterImage(IImage* image)
{
    m_centerImage = image;
}

P<IImage> CSplitPanel::getCenterImage() const
{
    return m_centerImage;
}

P<IWindow> CSplitPanel::getFirstPanel()
{
    return m_firstPanel;
}

PC<IWindow> CSplitPanel::getFirstPanelConst() const
{
    return m_firstPanel;
}

P<IWindow> CSplitPanel::getSecondPanel()
{
    return m_secondPanel;
}

PC<IWindow> CSplitPanel::getSecondPanelConst() const
{
    return m_secondPanel;
}

CCallbackRecord*& CSplitPanel::getCallbacks()
{
    return m_callbacks;
}

void CSplitPanel::doInvalidateLayout()
{
    CCanvasWindow::doInvalidateLayout();
    // The cached minimum sizes may be out of date once the layout is invalid, so
    // refreshMinimumSizes must ask both panels again.
    m_minimumSizesValid = false;
}

bool CSplitPanel::doUpdateLayout(bool force)
{
    refreshMinimumSizes();
    const SLayoutSize size = getLayoutSize();
    const int32_t extentAcross = across({size.width, size.height});
    // The room left for both panels. Without any, both get none and the
    // position stays as it is: there is no share to measure.
    const int32_t room = clampToInt32(int64_t{along({size.width, size.height})} - m_barSize);
    int32_t first = 0;
    int32_t second = 0;
    const ECollapsed collapsed = collapsedPanel();
    if (room > 0 && collapsed != ECollapsed::none) {
        // The panel the position leaves no room goes wholly, minimum or not.
        first = collapsed == ECollapsed::first ? 0 : room;
        second = room - first;
        // Brings a position beyond the end back to it: a fixed extent of -20 becomes 0 and a share
        // of 1.3 becomes 1.0.
        if (m_splitType == SplitFixedFirst)
            m_splitPosition = first;
        else if (m_splitType == SplitFixedSecond)
            m_splitPosition = second;
        else
            m_splitPosition = collapsed == ECollapsed::first ? 0.0 : 1.0;
    } else if (room > 0) {
        const int32_t position = truncateToInt32(m_splitPosition);
        // With a room of 300, a position of 80 gives the first panel 80 when it is the fixed one
        // and 220 when the second is. A share of 0.25 gives 75; the added 0.5 rounds to the
        // nearest pixel.
        if (m_splitType == SplitFixedFirst)
            first = position;
        else if (m_splitType == SplitFixedSecond)
            first = clampToInt32(int64_t{room} - position);
        else
            first = truncateToInt32(room * m_splitPosition + 0.5);
        // The first panel's minimum is applied before the second's, which may take the room back.
        // With a room of 300 and minimums of 100 and 250, a wanted 80 is raised to 100, then the
        // second panel gets 250 and the first keeps 50.
        first = std::max(first, along({m_firstMinimumSize.width, m_firstMinimumSize.height}));
        second = clampToInt32(int64_t{room} - first);
        const int32_t secondMinimum = along({m_secondMinimumSize.width, m_secondMinimumSize.height});
        if (second < secondMinimum) {
            // The second panel's minimum wins; the first never goes below 0.
            second = secondMinimum;
            first = std::max(clampToInt32(int64_t{room} - second), 0);
        }
        // The granted extent is written back in the unit of the split type, so getSplitPosition
        // tells where the bar was put and the next layout starts from there. In the example above
        // a share becomes 50 / 300.
        if (m_splitType == SplitFixedFirst)
            m_splitPosition = first;
        else if (m_splitType == SplitFixedSecond)
            m_splitPosition = second;
        else
            m_splitPosition = static_cast<double>(first) / room;
    }

    // A size counts as known for the panels only if both minimums and the size given to this
    // window are known in that dimension. The bar's size below is known regardless.
    const bool widthSet = m_firstMinimumSize.widthSet && m_secondMinimumSize.widthSet && size.widthSet;
    const bool heightSet = m_firstMinimumSize.heightSet && m_secondMinimumSize.heightSet && size.heightSet;
    const bool vertical = m_orientation == OrientVert;
    // Builds a width and height from an extent along the split; the extent across is the same for
    // both panels and the bar.
    const auto sized = [&](int32_t extentAlong, bool widthKnown, bool heightKnown) {
        return SLayoutSize{vertical ? extentAcross : extentAlong, vertical ? extentAlong : extentAcross, widthKnown,
                           heightKnown};
    };
    showUnlessCollapsed(*m_firstPanel, collapsed != ECollapsed::first);
    showUnlessCollapsed(*m_secondPanel, collapsed != ECollapsed::second);
    m_firstPanel->setLayoutSize(sized(first, widthSet, heightSet));
    m_secondPanel->setLayoutSize(sized(second, widthSet, heightSet));
    m_bar->setLayoutSize(sized(m_barSize, true, true));
    // Every one of the three is laid out, whatever the others answer.
    const bool firstChanged = m_firstPanel->updateLayout(force);
    const bool secondChanged = m_secondPanel->updateLayout(force);
    const bool barChanged = m_bar->updateLayout(force);
    return firstChanged || secondChanged || barChanged;
}

void CSplitPanel::doSetLayoutPosition(CPoint position)
{
    // The extent comes from the first panel's own layout size, so doUpdateLayout must have set it
    // before. With 80 and a bar of 5, the bar starts at 80 and the second panel at 85. These
    // positions are relative to this window; its own position goes to the base class.
    const SLayoutSize firstSize = m_firstPanel->getLayoutSize();
    const int32_t first = along({firstSize.width, firstSize.height});
    m_firstPanel->setLayoutPosition({0, 0});
    if (m_orientation == OrientVert) {
        m_bar->setLayoutPosition({0, first});
        m_secondPanel->setLayoutPosition({0, first + m_barSize});
    } else {
        m_bar->setLayoutPosition({first, 0});
        m_secondPanel->setLayoutPosition({first + m_barSize, 0});
    }
    CCanvasWindow::doSetLayoutPosition(position);
}

SLayoutSize CSplitPanel::doGetSizeLimit(int32_t type)
{
    SLayoutSize first;
    SLayoutSize second;
    // Only minimum sizes are cached; other limits are asked of the panels at each call.
    if (type == sizeTypeMinimum) {
        refreshMinimumSizes();
        first = m_firstMinimumSize;
        second = m_secondMinimumSize;
        // A collapsed panel needs no room.
        const ECollapsed collapsed = collapsedPanel();
        // Only the extents are cleared. The flags stay, so a size that is not yet known is still
        // reported as such.
        if (collapsed == ECollapsed::first)
            first = {0, 0, first.widthSet, first.heightSet};
        else if (collapsed == ECollapsed::second)
            second = {0, 0, second.widthSet, second.heightSet};
    } else {
        first = m_firstPanel->getSizeLimit(type);
        second = m_secondPanel->getSizeLimit(type);
    }
    const bool vertical = m_orientation == OrientVert;
    // A fixed panel needs at least its extent; an unlimited one stays so.
    SLayoutSize* fixed = m_splitType == SplitFixedFirst ? &first
        : m_splitType == SplitFixedSecond               ? &second
                                                        : nullptr;
    if (fixed) {
        // A reference into first or second, so raising it changes the sum below. A minimum of 50
        // with a fixed position of 80 counts as 80.
        int32_t& extent = vertical ? fixed->height : fixed->width;
        if (extent != -1)
            extent = std::max(extent, truncateToInt32(m_splitPosition));
    }
    // Extents add up along the split, while across it the larger one counts: panels of 100 by 40
    // and 200 by 60 side by side with a bar of 5 give 305 by 60.
    const int32_t sumAlong =
        sumOfLimits(along({first.width, first.height}), m_barSize, along({second.width, second.height}));
    const int32_t maxAcross =
        largerLimit(across({first.width, first.height}), across({second.width, second.height}));
    return {vertical ? maxAcross : sumAlong, vertical ? sumAlong : maxAcross, first.widthSet && second.widthSet,
            first.heightSet && second.heightSet};
}

void CSplitPanel::moveBarTo(int32_t coordinate)
{
    // The same room as the layout's, so that the bar stays under the point
    // where it was grabbed.
    const int32_t room = clampToInt32(int64_t{along(getSize())} - m_barSize);
    double position = 0;
    // The coordinate is held within the room, not within the panels' minimums, which the layout
    // applies later. With a room of 300, a coordinate of 320 gives 300 for a fixed first panel, 0
    // for a fixed second one after the lower limit below, and a share of 1.0.
    if (m_splitType == SplitFixedFirst)
        position = std::min(coordinate, room);
    else if (m_splitType == SplitFixedSecond)
        position = std::min(clampToInt32(int64_t{room} - coordinate), room);
    else
        position = room > 0 ? std::min(static_cast<double>(coordinate) / room, 1.0) : 0.0;
    position = std::max(position, 0.0);
    if (position == m_splitPosition)
        return;
    // A callback may drop the last outside reference, and the layout and redraw still follow.
    const P<CSplitPanel> keepAlive(this);
    setSplitPosition(position);
    // Callbacks run before the layout, so they see the position as dragged, before minimum sizes
    // are applied, and can still change it.
    callCallbacks(m_callbacks, static_cast<ISplitPanel*>(this));
    doLayout();
    redraw(nullptr, false);
}

CSplitPanel::ECollapsed CSplitPanel::collapsedPanel() const
{
    // For a fixed type only the fixed panel can collapse; with a share either can, at 0 or at 1.
    // The position alone decides, so a panel with a large minimum collapses too.
    switch (m_splitType) {
    case SplitFixedFirst:
        return m_splitPosition <= 0 ? ECollapsed::first : ECollapsed::none;
    case SplitFixedSecond:
        return m_splitPosition <= 0 ? ECollapsed::second : ECollapsed::none;
    default:
        return m_splitPosition <= 0 ? ECollapsed::first
            : m_splitPosition >= 1  ? ECollapsed::second
                                    : ECollapsed::none;
    }
}

void CSplitPanel::showUnlessCollapsed(IWindow& panel, bool shown)
{
    // A layout that leaves the visibility as it was does not call setVisible.
    if (panel.isVisible() != shown)
        panel.setVisible(shown);
}

void CSplitPanel::refreshMinimumSizes()
{
    // A minimum whose width or height was not known is asked for again even while the cache is
    // valid, until both are known.
    if (!m_minimumSizesValid || !fullyKnown(m_firstMinimumSize))
        m_firstMinimumSize = m_firstPanel->getSizeLimit(sizeTypeMinimum);
    if (!m_minimumSizesValid || !fullyKnown(m_secondMinimumSize))
        m_secondMinimumSize = m_secondPanel->getSizeLimit(sizeTypeMinimum);
    m_minimumSizesValid = true;
}

int32_t CSplitPanel::along(CSize size) const
{
    // Along is the direction in which the panels follow each other: the height when they are
    // stacked, the width when they are side by side.
    return m_orientation == OrientVert ? size.height : size.width;
}

int32_t CSplitPanel::across(CSize size) const
{
    return m_orientation == OrientVert ? size.width : size.height;
}

}
