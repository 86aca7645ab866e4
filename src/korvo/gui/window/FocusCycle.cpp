#include "korvo/gui/window/FocusCycle.h"

#include <unordered_set>

namespace korvo::gui {

namespace {

P<IWindowSequence> nearestSequence(IWindow* window, IWindowSequence* own)
{
    if (own)
        return P<IWindowSequence>(own);
    for (P<IWindow> current = window->getParent(); current; current = current->getParent()) {
        if (P<IWindowSequence> sequence = current->getWindowSequence())
            return sequence;
    }
    return nullptr;
}

}

// A sequence wraps around, so a round in which no window qualifies would
// never end: every member is visited once at most.
void cycleFocusFrom(IWindow* window, IWindowSequence* own, bool backwards)
{
    const P<IWindowSequence> sequence = nearestSequence(window, own);
    if (!sequence)
        return;
    std::unordered_set<const IWindow*> visited;
    P<IWindow> candidate;
    if (sequence->contains(window)) {
        visited.insert(window);
        candidate = backwards ? sequence->getPrevious(window) : sequence->getNext(window);
    } else {
        const P<IWindow> first = sequence->getFirst();
        candidate = backwards && first ? sequence->getPrevious(first.get()) : first;
    }
    while (candidate && visited.insert(candidate.get()).second) {
        if (candidate->isEnabled() && candidate->isShowing()) {
            candidate->setFocus();
            return;
        }
        candidate = backwards ? sequence->getPrevious(candidate.get()) : sequence->getNext(candidate.get());
    }
}

}
