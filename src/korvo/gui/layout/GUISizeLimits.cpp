/*
 * Forces a window size into up to four optional bounds, lower and upper, for the client area and
 * for the whole window. Each bound is worked out for the window at the time of the call, and
 * client bounds are converted to window terms before they are compared. A dimension given as -1 is
 * left alone.
 */
#include "korvo/gui/layout/GUISizeLimits.h"

#include "korvo/gui/window/Window.h"

#include <algorithm>

namespace korvo::gui {

namespace {

enum class EBound { lower, upper };

// Moves each dimension the limit gives (not -1) up to or down to it.
void applyBound(EBound bound, CSize limit, CSize given, CSize& size)
{
    // The test reads given and not limit, because a converted limit no longer shows which
    // dimensions were left out.
    if (given.width != -1)
        size.width = bound == EBound::lower ? std::max(size.width, limit.width) : std::min(size.width, limit.width);
    if (given.height != -1)
        size.height =
            bound == EBound::lower ? std::max(size.height, limit.height) : std::min(size.height, limit.height);
}

void applyClientBound(EBound bound, IGUISize* clientSize, IWindow* window, CSize& size)
{
    const CSize given = clientSize->getSize(window);
    if (given.width == -1 && given.height == -1)
        return;
    // A missing dimension goes into the conversion as 0 and its result is ignored. If 200 by -1
    // converts to 208 by 8, a lower bound turns 150 by 100 into 208 by 100.
    const CSize client{given.width == -1 ? 0 : given.width, given.height == -1 ? 0 : given.height};
    applyBound(bound, window->clientToWindowLimitSize(client), given, size);
}

void applyWindowBound(EBound bound, IGUISize* windowSize, IWindow* window, CSize& size)
{
    const CSize given = windowSize->getSize(window);
    applyBound(bound, given, given, size);
}

}

CGUISizeLimits::CGUISizeLimits(const PFrail<IGUISize>& lowerClientSize, const PFrail<IGUISize>& upperClientSize,
                               const PFrail<IGUISize>& lowerWindowSize, const PFrail<IGUISize>& upperWindowSize)
    : m_lowerWindowSize(lowerWindowSize.get())
    , m_upperWindowSize(upperWindowSize.get())
    , m_lowerClientSize(lowerClientSize.get())
    , m_upperClientSize(upperClientSize.get())
{
}

P<IGUISize> CGUISizeLimits::getLowerClientSize() const
{
    return m_lowerClientSize;
}

P<IGUISize> CGUISizeLimits::getUpperClientSize() const
{
    return m_upperClientSize;
}

P<IGUISize> CGUISizeLimits::getLowerWindowSize() const
{
    return m_lowerWindowSize;
}

P<IGUISize> CGUISizeLimits::getUpperWindowSize() const
{
    return m_upperWindowSize;
}

// The bounds are applied in turn and a later one wins a conflict: a lower window width of 300 with
// an upper of 200 ends at 200, and window bounds override client bounds.
void CGUISizeLimits::limitSize(IWindow* window, CSize& size)
{
    if (m_lowerClientSize)
        applyClientBound(EBound::lower, m_lowerClientSize.get(), window, size);
    if (m_upperClientSize)
        applyClientBound(EBound::upper, m_upperClientSize.get(), window, size);
    if (m_lowerWindowSize)
        applyWindowBound(EBound::lower, m_lowerWindowSize.get(), window, size);
    if (m_upperWindowSize)
        applyWindowBound(EBound::upper, m_upperWindowSize.get(), window, size);
}

}
