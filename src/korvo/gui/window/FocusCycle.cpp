#include "korvo/gui/window/FocusCycle.h"

#include "korvo/Cast.h"
#include "korvo/gui/widgets/SelectField.h"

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

bool takesFocus(IWindow& window)
{
    return window.isEnabled() && window.isShowing();
}

// The select group the window is a member of, when it is another ring than
// the one walked; null otherwise.
P<IWindowSequence> otherGroupOf(IWindow* window, const IWindowSequence* walked)
{
    auto* const field = cast<ISelectField>(window);
    P<IWindowSequence> group = field ? field->getSelectGroup() : nullptr;
    if (!group || group.get() == walked || !group->contains(window))
        return nullptr;
    return group;
}

// Calls `each` on every member of the group, once.
template <class TEach>
void forEachMember(IWindowSequence& group, TEach each)
{
    std::unordered_set<const IWindow*> seen;
    for (P<IWindow> member = group.getFirst(); member && seen.insert(member.get()).second;
         member = group.getNext(member.get()))
        each(member.get());
}

// Where a walk that reached `arrival`, a member of the group, stops: the
// group's selected field when it can take the focus, else `arrival`.
P<IWindow> stopInGroup(IWindowSequence& group, IWindow* arrival)
{
    P<IWindow> stop(arrival);
    forEachMember(group, [&](IWindow* member) {
        auto* const field = cast<ISelectField>(member);
        if (field && field->isSelected() && takesFocus(*member))
            stop = P<IWindow>(member);
    });
    return stop;
}

}

// A sequence wraps around, so a round in which no window qualifies would
// never end: every member is visited once at most.
P<IWindow> cycleFocusFrom(IWindow* window, IWindowSequence* own, bool backwards)
{
    const P<IWindowSequence> sequence = nearestSequence(window, own);
    if (!sequence)
        return nullptr;
    std::unordered_set<const IWindow*> visited;
    // The walk leaves the select group it starts in.
    std::unordered_set<const IWindow*> passed;
    P<IWindow> candidate;
    if (sequence->contains(window)) {
        visited.insert(window);
        if (const P<IWindowSequence> group = otherGroupOf(window, sequence.get()))
            forEachMember(*group, [&](IWindow* member) { passed.insert(member); });
        candidate = backwards ? sequence->getPrevious(window) : sequence->getNext(window);
    } else {
        const P<IWindow> first = sequence->getFirst();
        candidate = backwards && first ? sequence->getPrevious(first.get()) : first;
    }
    while (candidate && visited.insert(candidate.get()).second) {
        if (passed.count(candidate.get()) == 0 && takesFocus(*candidate)) {
            const P<IWindowSequence> group = otherGroupOf(candidate.get(), sequence.get());
            const P<IWindow> stop = group ? stopInGroup(*group, candidate.get()) : candidate;
            stop->setFocus();
            return stop;
        }
        candidate = backwards ? sequence->getPrevious(candidate.get()) : sequence->getNext(candidate.get());
    }
    return nullptr;
}

void focusFirstMember(IWindow* frame)
{
    const P<IWindowSequence> sequence = frame->getWindowSequence();
    if (!sequence)
        return;
    bool focused = false;
    forEachMember(*sequence, [&](IWindow* member) { focused = focused || member->hasFocus(); });
    if (!focused)
        cycleFocusFrom(frame, sequence.get(), false);
}

}
