// The virtual window parent: what a host window keeps for its windowless
// children (VirtualWindow.h). It holds one record per child in the host's
// stacking order, listens on the host for exactly the kinds of events its
// children take, finds the child under the pointer, tracks the hover, drag
// and focus children, hands each child its events with child-relative
// positions, and paints the children bottom to top.
//
//   host events --> parent --hit test, top down--> target child
//                     |-- hover child  (enter/leave, 500 ms hover timer)
//                     |-- drag child   (from dragStarted to dragEnded)
//                     '-- focus child  (setFocused, key events)
//
// Ownership: the parent owns its records, not the windows or virtual
// windows in them, nor the host or the owner. Its registrations on the host
// hold no reference. Records a child removes while it is being called stay
// allocated until the outermost call into the parent returns, and the
// parent holds itself meanwhile, so a handler may remove any child,
// including itself, or drop the parent's last reference. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Timer.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseListeners.h"
#include "korvo/gui/window/VirtualWindow.h"
#include "korvo/gui/window/VirtualWindowParent.h"
#include "korvo/gui/window/WindowListeners.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korvo::gui {

class CVirtualWindowParent : public CObject,
                             public virtual IVirtualWindowParent,
                             public virtual IMouseMoveListener,
                             public virtual IMouseButtonListener,
                             public virtual IMouseCrossListener,
                             public virtual IFileDropListener,
                             public virtual IWindowFocusListener,
                             public virtual IMouseDragListener {
public:
    struct Child {
        IWindow* window = nullptr;
        // Null once the record is removed.
        IVirtualWindow* virtualWindow = nullptr;
        uint32_t eventMask = 0;
    };

    // A host that is no window throws CCastError; without a host, text is
    // measured by the owner, the virtual window that draws the host.
    explicit CVirtualWindowParent(IBase* host);
    CVirtualWindowParent(IBase* host, IVirtualWindow* owner);
    ~CVirtualWindowParent() override;
    CVirtualWindowParent(const CVirtualWindowParent&) = delete;
    CVirtualWindowParent& operator=(const CVirtualWindowParent&) = delete;

    // IVirtualWindowParent
    void addChild(IWindow* window, IVirtualWindow* virtualWindow, uint32_t eventMask) override;
    void removeChild(IVirtualWindow* virtualWindow) override;
    void setChildFlags(IVirtualWindow* virtualWindow, uint32_t eventMask) override;
    void setFocusChild(IVirtualWindow* virtualWindow) override;
    void redrawChild(IVirtualWindow* virtualWindow, const CRect* rect) override;
    void invalidateChild(IVirtualWindow* virtualWindow, const CRect* rect) override;
    void updateChild(IVirtualWindow* virtualWindow) override;
    void raiseChild(IVirtualWindow* virtualWindow) override;
    void invalidateRects(IVirtualWindow* virtualWindow, const CRect& first, const CRect& second) override;
    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override;

    // The registered children.
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // For the host's core: paints the visible children that meet the
    // context's clip rectangle (host coordinates), bottom to top.
    void paintChildren(IDraw* draw);
    // Hands the key to the topmost child whose window has the focus; false
    // when there is none.
    bool forwardToFocusedChild(IKeyEvent* event);

    // The host's input.
    void mouseMoved(IMouseMoveEvent* event) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    void filesDropped(IFileDropEvent* event) override;
    void focusChanged(IWindow* window) override;
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    // The end of a drag by the release of its button.
    void dragEnded(IMouseDragEvent* event) override;
    // The drag child gets the cancelled flag as given.
    void dragEnded(IMouseDragEvent* event, bool cancelled);

    // Forgets the focus, hover and drag children and every child's event
    // mask, with the counts that go with them, without touching the host;
    // children added again register anew.
    virtual void resetRouting();

private:
    class CDispatch;
    friend class CDispatch;

    Child* findRecord(const IVirtualWindow* virtualWindow) const;
    // Takes the record of a registered child out of the list.
    std::unique_ptr<Child> detachRecord(const Child* child);
    // Where a new record goes: below the nearest registered child that the
    // host stacks above the window, else on top.
    int32_t insertionIndex(IWindow* window) const;
    void changeMask(Child& child, uint32_t eventMask);
    void registerKind(uint32_t kind);
    void unregisterKind(uint32_t kind);
    int32_t& countOf(uint32_t kind);

    Child* findTarget(CPoint hostPosition);
    void routeMove(CPoint hostPosition);
    void leaveHoverChild();
    void ensureHoverTimer();
    void dropHoverTimer();
    void onHoverTimer(IBase* sender);

    IWindow* m_host = nullptr;
    IVirtualWindow* m_owner = nullptr;
    // Bottom-most first.
    std::vector<std::unique_ptr<Child>> m_children;
    P<ITimer> m_hoverTimer;
    Child* m_focusChild = nullptr;
    Child* m_hoverChild = nullptr;
    Child* m_dragChild = nullptr;
    // Children per event kind, in the order of the mask bits.
    int32_t m_counts[virtualEventKindCount] = {};
    bool m_savedAcceptFiles = false;
    // Calls into the parent that are under way, and the records removed
    // meanwhile.
    int32_t m_dispatchDepth = 0;
    std::vector<std::unique_ptr<Child>> m_removedDuringDispatch;
};

}
