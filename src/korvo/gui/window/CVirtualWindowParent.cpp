/*
 * Lets several virtual windows share one host window: it listens on the host for the event kinds
 * they ask for and passes events on with positions made relative to the child. m_children runs
 * from bottom to top, so painting walks it forwards and hit testing backwards. changeMask keeps a
 * count per kind, so a host listener comes with the first child that wants it and goes with the
 * last. Children may add or remove children while they are being called, so such calls run inside
 * a CDispatch, which keeps removed records allocated until the outermost one ends.
 */
#include "korvo/gui/window/CVirtualWindowParent.h"

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/window/Window.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <unordered_set>
#include <utility>

namespace korvo::gui {

namespace {

constexpr int32_t hoverInterval = 500;

// A removed record has a zero mask, so this turns false for a child that went away during a call,
// when its virtualWindow is already null. Later steps rely on that.
bool takes(const CVirtualWindowParent::Child* child, uint32_t kind)
{
    return child && (child->eventMask & kind) != 0;
}

// The result may be negative or lie beyond the child's size, as during a drag. A child at (40, 30)
// and a host position of (35, 50) give (-5, 20).
CPoint relative(CPoint hostPosition, const CVirtualWindowParent::Child& child)
{
    const CPoint origin = child.window->getPosition();
    return {hostPosition.x - origin.x, hostPosition.y - origin.y};
}

void sendCross(CVirtualWindowParent::Child& child, int32_t kind)
{
    const auto event = adopt(new CMouseCrossEvent(child.window, kind));
    child.virtualWindow->mouseCrossed(event.get());
}

// The child's window rectangle, or the part `rect` of it (child
// coordinates), in host coordinates.
CRect hostArea(const CVirtualWindowParent::Child& child, const CRect* rect)
{
    // The part is shifted but not clipped to the child: a child at (40, 30) and a part {5, 5, 10,
    // 10} give {45, 35, 10, 10}.
    const CRect area = child.window->getRect();
    if (!rect)
        return area;
    return {area.x + rect->x, area.y + rect->y, rect->width, rect->height};
}

P<CMouseDragEvent> relativeDrag(const IMouseDragEvent* event, const CVirtualWindowParent::Child& child)
{
    return adopt(new CMouseDragEvent(child.window, relative(event->getStartPosition(), child),
                                     relative(event->getPosition(), child), event->getButton()));
}

}

// One call into the parent from outside: the parent holds itself, and the
// records removed meanwhile are freed when the outermost call returns.
class CVirtualWindowParent::CDispatch {
public:
    explicit CDispatch(CVirtualWindowParent& parent) : m_self(&parent) { ++parent.m_dispatchDepth; }
    ~CDispatch()
    {
        // Calls nest, as a child may call back into the parent. Records are freed only at depth 0,
        // since outer calls may still hold pointers to them.
        if (--m_self->m_dispatchDepth == 0)
            m_self->m_removedDuringDispatch.clear();
    }
    CDispatch(const CDispatch&) = delete;
    CDispatch& operator=(const CDispatch&) = delete;

private:
    const P<CVirtualWindowParent> m_self;
};

CVirtualWindowParent::CVirtualWindowParent(IBase* host) : CVirtualWindowParent(host, nullptr)
{
}

// Without a host, event kinds are still counted but no listener is added, and text is measured by
// the owner.
CVirtualWindowParent::CVirtualWindowParent(IBase* host, IVirtualWindow* owner)
    : m_host(host ? mustCast<IWindow>(host) : nullptr)
    , m_owner(owner)
{
}

CVirtualWindowParent::~CVirtualWindowParent()
{
    dropHoverTimer();
    for (int32_t index = 0; index < virtualEventKindCount; ++index) {
        // Zeroed first: the shared mouse-move registration goes with the
        // last of its two kinds.
        if (std::exchange(m_counts[index], 0) > 0)
            unregisterKind(uint32_t{1} << index);
    }
}

void CVirtualWindowParent::addChild(IWindow* window, IVirtualWindow* virtualWindow, uint32_t eventMask)
{
    const String method = String::fromLatin1Literal("korvo::gui::CVirtualWindowParent::addChild");
    if (!window)
        throw CInvalidArgError(String::fromLatin1Literal("window"), method);
    if (!virtualWindow)
        throw CInvalidArgError(String::fromLatin1Literal("virtualWindow"), method);
    Child* existing = findRecord(virtualWindow);
    // The same pair again changes only the mask; the place in the stacking order stays.
    if (existing && existing->window == window) {
        changeMask(*existing, eventMask);
        return;
    }
    // A virtual window that comes back with another window keeps its record, so hover, focus and
    // drag pointers to it stay valid and changeMask compares with its old mask.
    std::unique_ptr<Child> record = existing ? detachRecord(existing) : std::make_unique<Child>();
    record->window = window;
    record->virtualWindow = virtualWindow;
    Child& added = *record;
    m_children.insert(m_children.begin() + insertionIndex(window), std::move(record));
    changeMask(added, eventMask);
}

void CVirtualWindowParent::removeChild(IVirtualWindow* virtualWindow)
{
    Child* child = findRecord(virtualWindow);
    if (!child)
        return;
    // Done while the record is still whole: this takes off host listeners that no other child
    // needs and makes takes() false for code still holding the record. The child gets no leave or
    // focus-lost call.
    changeMask(*child, 0);
    if (m_hoverChild == child)
        m_hoverChild = nullptr;
    if (m_focusChild == child)
        m_focusChild = nullptr;
    if (m_dragChild == child)
        m_dragChild = nullptr;
    std::unique_ptr<Child> record = detachRecord(child);
    record->window = nullptr;
    record->virtualWindow = nullptr;
    // A caller further up the stack may still stand on the record.
    if (m_dispatchDepth > 0)
        m_removedDuringDispatch.push_back(std::move(record));
}

void CVirtualWindowParent::setChildFlags(IVirtualWindow* virtualWindow, uint32_t eventMask)
{
    if (Child* child = findRecord(virtualWindow))
        changeMask(*child, eventMask);
}

void CVirtualWindowParent::setFocusChild(IVirtualWindow* virtualWindow)
{
    const CDispatch dispatch(*this);
    Child* child = findRecord(virtualWindow);
    // A null or unknown window leaves the focus where it is instead of clearing it.
    if (!child || child == m_focusChild)
        return;
    // The first child to get the focus pulls it to the host. setFocus may run listeners that
    // remove the child, so its record is tested again.
    if (!m_focusChild && m_host) {
        m_host->setFocus();
        if (!child->virtualWindow)
            return;
    }
    Child* previous = std::exchange(m_focusChild, child);
    // The old child loses the focus before the new one gains it. m_focusChild already names the
    // new one, so a removal or another focus change made inside this call shows up in the test
    // below.
    if (takes(previous, virtualEventFocus))
        previous->virtualWindow->setFocused(false);
    if (m_focusChild == child && takes(child, virtualEventFocus))
        child->virtualWindow->setFocused(true);
}

void CVirtualWindowParent::redrawChild(IVirtualWindow* virtualWindow, const CRect* rect)
{
    const Child* child = findRecord(virtualWindow);
    if (!child || !m_host)
        return;
    const CRect area = hostArea(*child, rect);
    // The host paints the area whole, so nothing is erased first.
    m_host->redraw(&area, false);
}

void CVirtualWindowParent::invalidateChild(IVirtualWindow* virtualWindow, const CRect* rect)
{
    const Child* child = findRecord(virtualWindow);
    if (!child || !m_host)
        return;
    const CRect area = hostArea(*child, rect);
    m_host->invalidate(&area, false);
}

void CVirtualWindowParent::updateChild(IVirtualWindow* virtualWindow)
{
    if (findRecord(virtualWindow) && m_host)
        m_host->update();
}

void CVirtualWindowParent::raiseChild(IVirtualWindow* virtualWindow)
{
    Child* child = findRecord(virtualWindow);
    if (!child)
        return;
    // The end of the list is the top. The record keeps its address, and only this list changes:
    // the host's own stacking order is left alone.
    m_children.push_back(detachRecord(child));
    invalidateChild(virtualWindow, nullptr);
}

void CVirtualWindowParent::invalidateRects(IVirtualWindow* virtualWindow, const CRect& first, const CRect& second)
{
    if (!findRecord(virtualWindow) || !m_host)
        return;
    // Both areas go to the host as given, so they must be in host coordinates, unlike the rect of
    // invalidateChild.
    m_host->invalidate(&first, false);
    m_host->invalidate(&second, false);
}

CSize CVirtualWindowParent::getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const
{
    if (m_host)
        return m_host->getTextExtent(text, font, flags);
    if (m_owner)
        return m_owner->getTextExtent(text, font, flags);
    assert(!"getTextExtent: the virtual window parent has neither host nor owner");
    return {};
}

void CVirtualWindowParent::paintChildren(IDraw* draw)
{
    const CDispatch dispatch(*this);
    const CRect clip = draw->getClipRect();
    const P<IDrawState> saved = draw->saveState();
    // A child's paint may change the list: walk a copy and skip the records
    // removed meanwhile, which stay allocated until the dispatch ends.
    std::vector<Child*> bottomUp;
    bottomUp.reserve(m_children.size());
    for (const std::unique_ptr<Child>& child : m_children)
        bottomUp.push_back(child.get());
    for (Child* record : bottomUp) {
        Child& child = *record;
        // A null virtualWindow means the child was removed by an earlier paint in this loop. It is
        // tested before window, which is null then too.
        if (!child.virtualWindow || !child.window->isVisible())
            continue;
        const CRect rect = child.window->getRect();
        if (!CRect::overlaps(rect, clip))
            continue;
        draw->pushClipRect(rect);
        draw->translate({rect.x, rect.y});
        child.virtualWindow->paint(draw);
        // The one saved state is restored after each painted child, so clips and offsets don't add
        // up from child to child.
        draw->restoreState(saved.get());
    }
}

bool CVirtualWindowParent::forwardToFocusedChild(IKeyEvent* event)
{
    const CDispatch dispatch(*this);
    // Goes by the window's own hasFocus rather than m_focusChild. True means that a child had the
    // focus, not that it used the key. The loop ends with the call, as the child may have changed
    // the list under the iterator.
    for (auto record = m_children.rbegin(); record != m_children.rend(); ++record) {
        Child& child = **record;
        if (child.window->hasFocus()) {
            child.virtualWindow->processKeyEvent(event);
            return true;
        }
    }
    return false;
}

void CVirtualWindowParent::mouseMoved(IMouseMoveEvent* event)
{
    const CDispatch dispatch(*this);
    routeMove(event->getPosition());
}

void CVirtualWindowParent::mouseButton(IMouseButtonEvent* event)
{
    const CDispatch dispatch(*this);
    // The topmost hit child decides: if it doesn't want button events, they are dropped rather
    // than offered to a child beneath it.
    Child* target = findTarget(event->getPosition());
    if (!takes(target, virtualEventMouseButton))
        return;
    const auto childEvent = adopt(new CMouseButtonEvent(target->window, event->getButton(), event->getAction(),
                                                        relative(event->getPosition(), *target)));
    target->virtualWindow->mouseButton(childEvent.get());
}

void CVirtualWindowParent::mouseCrossed(IMouseCrossEvent* event)
{
    // Entering needs no work here, as routeMove finds the child under the pointer from the next
    // move.
    if (event->getKind() != mouseLeft)
        return;
    const CDispatch dispatch(*this);
    dropHoverTimer();
    leaveHoverChild();
}

void CVirtualWindowParent::filesDropped(IFileDropEvent* event)
{
    const CDispatch dispatch(*this);
    Child* target = findTarget(event->getPosition());
    if (!takes(target, virtualEventFileDrop))
        return;
    const auto childEvent =
        adopt(new CFileDropEvent(target->window, relative(event->getPosition(), *target), nullptr));
    for (const P<IEnum> uris = event->enumURIs(); uris->hasMoreElements();)
        childEvent->addURI(nextAs<IURI>(uris).get());
    target->virtualWindow->filesDropped(childEvent.get());
}

void CVirtualWindowParent::focusChanged(IWindow*)
{
    if (!m_host || m_host->hasFocus())
        return;
    const CDispatch dispatch(*this);
    // Forgotten before the call, so a child that asks for the focus inside setFocused is handled
    // as a fresh request.
    Child* focused = std::exchange(m_focusChild, nullptr);
    if (takes(focused, virtualEventFocus))
        focused->virtualWindow->setFocused(false);
}

void CVirtualWindowParent::dragStarted(IMouseDragEvent* event)
{
    const CDispatch dispatch(*this);
    Child* target = findTarget(event->getPosition());
    if (!takes(target, virtualEventMouseDrag))
        return;
    // Set first: the child may remove itself, which clears it again.
    m_dragChild = target;
    target->virtualWindow->dragStarted(relativeDrag(event, *target).get());
}

void CVirtualWindowParent::dragMoved(IMouseDragEvent* event)
{
    const CDispatch dispatch(*this);
    // The child that took the start gets the moves wherever the pointer is, until it is removed or
    // gives up drag events.
    if (takes(m_dragChild, virtualEventMouseDrag))
        m_dragChild->virtualWindow->dragMoved(relativeDrag(event, *m_dragChild).get());
}

void CVirtualWindowParent::dragEnded(IMouseDragEvent* event)
{
    dragEnded(event, false);
}

void CVirtualWindowParent::dragEnded(IMouseDragEvent* event, bool cancelled)
{
    const CDispatch dispatch(*this);
    // Cleared before the call, so a drag started from inside it isn't wiped afterwards.
    Child* dragged = std::exchange(m_dragChild, nullptr);
    if (takes(dragged, virtualEventMouseDrag))
        dragged->virtualWindow->dragEnded(relativeDrag(event, *dragged).get(), cancelled);
}

// Forgets all routing but keeps the children in their order. Masks and counts go to 0 together,
// since changeMask takes the counts as a tally of the masks. No call is made on the host here.
void CVirtualWindowParent::resetRouting()
{
    dropHoverTimer();
    m_focusChild = nullptr;
    m_hoverChild = nullptr;
    m_dragChild = nullptr;
    for (const std::unique_ptr<Child>& child : m_children)
        child->eventMask = 0;
    for (int32_t& count : m_counts)
        count = 0;
    m_savedAcceptFiles = false;
}

CVirtualWindowParent::Child* CVirtualWindowParent::findRecord(const IVirtualWindow* virtualWindow) const
{
    if (!virtualWindow)
        return nullptr;
    for (const std::unique_ptr<Child>& child : m_children) {
        if (child->virtualWindow == virtualWindow)
            return child.get();
    }
    return nullptr;
}

std::unique_ptr<CVirtualWindowParent::Child> CVirtualWindowParent::detachRecord(const Child* child)
{
    // The child must be in m_children; callers have just got it from findRecord. Ownership passes
    // to the caller while the record's address stays the same.
    const auto at = std::find_if(m_children.begin(), m_children.end(),
                                 [child](const std::unique_ptr<Child>& record) { return record.get() == child; });
    std::unique_ptr<Child> record = std::move(*at);
    m_children.erase(at);
    return record;
}

int32_t CVirtualWindowParent::insertionIndex(IWindow* window) const
{
    const auto top = static_cast<int32_t>(m_children.size());
    if (!m_host)
        return top;
    std::unordered_set<const IBase*> registered;
    for (const std::unique_ptr<Child>& child : m_children)
        registered.insert(child->window);
    const IBase* own = window;
    const IBase* nearestAbove = nullptr;
    const PC<IArray> stacking = m_host->enumZOrderArrayConst();
    // Reads from the top down to the new window, so the last registered window passed is the one
    // just above it. With stacking A, B, C, D and children A, D, adding B passes D and C; D is
    // nearest, and B takes index 1, giving A, B, D.
    for (int32_t index = stacking ? stacking->getSize() - 1 : -1; index >= 0; --index) {
        const IBase* passed = stacking->getAt(index);
        if (passed == own)
            break;
        if (registered.count(passed))
            nearestAbove = passed;
    }
    if (!nearestAbove)
        return top;
    for (int32_t index = 0; index < top; ++index) {
        if (static_cast<const IBase*>(m_children[static_cast<size_t>(index)]->window) == nearestAbove)
            return index;
    }
    return top;
}

// Compares the old and new masks bit by bit. From 5 to 6, kind 1 is given up, kind 2 gained and
// kind 4 kept, so two counts move. The host is touched only when a count goes from 0 to 1 or from
// 1 to 0.
void CVirtualWindowParent::changeMask(Child& child, uint32_t eventMask)
{
    const uint32_t previous = std::exchange(child.eventMask, eventMask);
    for (int32_t index = 0; index < virtualEventKindCount; ++index) {
        const uint32_t kind = uint32_t{1} << index;
        const bool had = (previous & kind) != 0;
        const bool has = (eventMask & kind) != 0;
        int32_t& count = m_counts[index];
        if (has && !had && ++count == 1)
            registerKind(kind);
        if (had && !has) {
            assert(count > 0 && "changeMask: a kind's child count went below 0");
            if (count > 0 && --count == 0)
                unregisterKind(kind);
        }
    }
}

void CVirtualWindowParent::registerKind(uint32_t kind)
{
    if (!m_host)
        return;
    switch (kind) {
    case virtualEventMouseMove:
        // Crossings are worked out from moves, so both kinds share one move listener. Whichever
        // kind comes first adds it; the second finds the other's count above 0.
        if (countOf(virtualEventMouseCross) == 0)
            m_host->addMouseMoveListener(this);
        break;
    case virtualEventMouseButton:
        m_host->addMouseButtonListener(this);
        break;
    case virtualEventMouseCross:
        m_host->addMouseCrossListener(this);
        if (countOf(virtualEventMouseMove) == 0)
            m_host->addMouseMoveListener(this);
        break;
    case virtualEventMouseDrag:
        m_host->addMouseDragListener(this);
        break;
    case virtualEventFileDrop:
        // Read before it is switched on. As this runs only for the first child that takes files,
        // the saved value is the host's own setting and not the true set here.
        m_savedAcceptFiles = m_host->getAcceptFiles();
        m_host->setAcceptFiles(true);
        m_host->addFileDropListener(this);
        break;
    case virtualEventFocus:
        m_host->addFocusListener(this);
        break;
    default:
        break;
    }
}

void CVirtualWindowParent::unregisterKind(uint32_t kind)
{
    if (kind == virtualEventMouseCross)
        dropHoverTimer();
    if (!m_host)
        return;
    switch (kind) {
    case virtualEventMouseMove:
        // The count of the kind going away is already 0 here, so the shared listener goes once the
        // other count is 0 as well.
        if (countOf(virtualEventMouseCross) == 0)
            m_host->removeMouseMoveListener(this);
        break;
    case virtualEventMouseButton:
        m_host->removeMouseButtonListener(this);
        break;
    case virtualEventMouseCross:
        m_host->removeMouseCrossListener(this);
        if (countOf(virtualEventMouseMove) == 0)
            m_host->removeMouseMoveListener(this);
        break;
    case virtualEventMouseDrag:
        m_host->removeMouseDragListener(this);
        break;
    case virtualEventFileDrop:
        m_host->removeFileDropListener(this);
        m_host->setAcceptFiles(m_savedAcceptFiles);
        break;
    case virtualEventFocus:
        m_host->removeFocusListener(this);
        break;
    default:
        break;
    }
}

int32_t& CVirtualWindowParent::countOf(uint32_t kind)
{
    // kind must be a single bit; its place is the index, so 4 gives 2.
    return m_counts[std::countr_zero(kind)];
}

CVirtualWindowParent::Child* CVirtualWindowParent::findTarget(CPoint hostPosition)
{
    // By index from the top: a child's hitTest may change the list.
    for (size_t index = m_children.size(); index-- > 0;) {
        // A hit test may have shortened the list. With five children, if the top one's test
        // removes three, indexes 3 and 2 are skipped and the search goes on at 1.
        if (index >= m_children.size())
            continue;
        // hitTest gets the host position, unlike the events, which carry the child's. The pointer
        // outlives a removal because callers hold a CDispatch.
        Child* child = m_children[index].get();
        // The cheaper test first; a hit test that removed its own child
        // leaves a record without a window.
        if (child->virtualWindow->hitTest(hostPosition) && child->window && child->window->isVisible())
            return child;
    }
    return nullptr;
}

void CVirtualWindowParent::routeMove(CPoint hostPosition)
{
    Child* target = findTarget(hostPosition);
    if (!target) {
        leaveHoverChild();
        dropHoverTimer();
        return;
    }
    if (target != m_hoverChild) {
        // Set first: a child that removes the new hover child clears it again.
        Child* previous = std::exchange(m_hoverChild, target);
        // The old child hears of the leave before the new one hears of the enter. Either call may
        // remove the target; its mask is then 0, so the later tests fail and nothing more is sent
        // to it.
        if (takes(previous, virtualEventMouseCross))
            sendCross(*previous, mouseLeft);
        if (takes(target, virtualEventMouseCross))
            sendCross(*target, mouseEntered);
    }
    if (takes(target, virtualEventMouseMove)) {
        const auto event = adopt(new CMouseMoveEvent(target->window, relative(hostPosition, *target)));
        target->virtualWindow->mouseMoved(event.get());
    }
    // The timer runs only while the pointer is in a child that crosses.
    if (takes(target, virtualEventMouseCross) && m_hoverChild == target)
        ensureHoverTimer();
    else
        dropHoverTimer();
}

void CVirtualWindowParent::leaveHoverChild()
{
    // Cleared before the call, so a nested leave finds nothing and the child is told once.
    Child* hover = std::exchange(m_hoverChild, nullptr);
    if (takes(hover, virtualEventMouseCross))
        sendCross(*hover, mouseLeft);
}

void CVirtualWindowParent::ensureHoverTimer()
{
    // A running timer is left alone, as restarting it on every move would put off its next tick.
    if (m_hoverTimer)
        return;
    m_hoverTimer = createTimer();
    m_hoverTimer->setInterval(hoverInterval);
    addCallback(m_hoverTimer->getCallbacks(), makeMethodCallback(this, &CVirtualWindowParent::onHoverTimer));
    m_hoverTimer->startRepeating();
}

void CVirtualWindowParent::dropHoverTimer()
{
    // Moved out first, so nested calls find no timer. The local reference keeps it alive while it
    // is stopped and its callback removed, even when this runs from its own tick.
    const P<ITimer> timer = std::move(m_hoverTimer);
    if (!timer)
        return;
    timer->stop();
    removeCallback(timer->getCallbacks(), this, &CVirtualWindowParent::onHoverTimer);
}

// The pointer may rest while the child under it changes: a move event at
// the pointer's place lets the children catch up.
void CVirtualWindowParent::onHoverTimer(IBase*)
{
    if (!m_host)
        return;
    const P<IWindowSystem> windowSystem = m_host->getEffectiveWindowSystem();
    if (!windowSystem)
        return;
    const CDispatch dispatch(*this);
    const CPoint cursor = windowSystem->getCursorPosition();
    const CRect outer = m_host->getRectInFrame();
    const CPoint inset = m_host->getFrameInset();
    const CRect client = m_host->getClientRect();
    // Host origin and frame inset are taken off to get a client position: cursor (500, 300), host
    // at (380, 200) and inset (8, 30) give (112, 70).
    const CPoint position{cursor.x - outer.x - inset.x, cursor.y - outer.y - inset.y};
    // Outside the client area nothing is routed and the timer runs on; mouseCrossed deals with the
    // pointer leaving the host.
    if (rectContainsPoint(position, {0, 0, client.width, client.height}))
        routeMove(position);
}

}
