/*
 * Keeps windows in an order that runs in a circle, so the last is followed by the first. The
 * sequence registers as a destruct listener once for each entry it adds, and objectDestroyed takes
 * a dying window out again, so no entry outlives its window. Lookups go through indexOf, which
 * finds the first copy of a window that was added more than once.
 */
#include "korvo/gui/window/CCycleWindowSequence.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/Window.h"

#include <algorithm>

namespace korvo::gui {

P<IWindow> CCycleWindowSequence::getFirst()
{
    return P<IWindow>(m_windows.empty() ? nullptr : m_windows.front());
}

PC<IWindow> CCycleWindowSequence::getNextConst(const IWindow* window) const
{
    return PC<IWindow>(neighbour(window, 1));
}

P<IWindow> CCycleWindowSequence::getNext(IWindow* window)
{
    return P<IWindow>(neighbour(window, 1));
}

PC<IWindow> CCycleWindowSequence::getPreviousConst(const IWindow* window) const
{
    return PC<IWindow>(neighbour(window, -1));
}

P<IWindow> CCycleWindowSequence::getPrevious(IWindow* window)
{
    return P<IWindow>(neighbour(window, -1));
}

bool CCycleWindowSequence::contains(const IWindow* window) const
{
    return indexOf(window) >= 0;
}

void CCycleWindowSequence::objectDestroyed(IBase* object)
{
    IWindow* const window = cast<IWindow>(object);
    // Something that is not a window, or not in the sequence, is ignored.
    if (indexOf(window) < 0)
        return;
    // The member may hold the last reference to this sequence.
    const P<CCycleWindowSequence> self(this);
    // A window added more than once leaves with every copy, and each copy
    // registered this sequence once.
    const auto copies = std::erase(m_windows, window);
    for (size_t copy = 0; copy < copies; ++copy)
        window->removeDestructListener(this);
}

void CCycleWindowSequence::addWindows(IEnum* windows)
{
    while (windows->hasMoreElements()) {
        const P<IBase> element = windows->nextElement();
        IWindow* const window = mustCast<IWindow>(element.get());
        m_windows.push_back(window);
        window->addKeptDestructListener(this);
    }
}

void CCycleWindowSequence::insertWindow(IWindow* window, const IWindow* before)
{
    const auto at = std::find(m_windows.begin(), m_windows.end(), before);
    // The window goes in front of before. With a null before it goes to the end, and also when
    // before is not in the sequence, as find then returns end.
    m_windows.insert(before ? at : m_windows.end(), window);
    window->addKeptDestructListener(this);
}

int32_t CCycleWindowSequence::indexOf(const IWindow* window) const
{
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    return found == m_windows.end() ? -1 : static_cast<int32_t>(found - m_windows.begin());
}

IWindow* CCycleWindowSequence::neighbour(const IWindow* window, int32_t step) const
{
    const int32_t index = indexOf(window);
    // A window outside the sequence has no neighbours, and the check also keeps count from being 0
    // below.
    if (index < 0)
        return nullptr;
    const auto count = static_cast<int32_t>(m_windows.size());
    // Adding count keeps the sum from going negative at step -1: of 3 windows, index 0 leads to (0
    // - 1 + 3) % 3 = 2, and index 2 with step 1 leads to 0. A single window is its own neighbour.
    return m_windows[static_cast<size_t>((index + step + count) % count)];
}

P<CCycleWindowSequence> createCycleWindowSequence()
{
    return adopt(new CCycleWindowSequence);
}

}
