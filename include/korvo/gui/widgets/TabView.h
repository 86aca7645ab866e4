// A tab view: a row of tabs, one per page, over a content window that shows
// the window of the active page. The front owns the pages, their windows
// (children of its content window, hidden but for the active page's) and
// the choice of the active page; its core draws the tabs and reports the
// user's choice through pageSelected. The front tells its core about every
// change by a pair of calls around it: insertions pass (index, page),
// removals (page, index). Without a core every operation works on the
// model alone. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class ITabView;

// One page: a tab text, an id and a window that receives the page's
// widgets. It belongs to at most one view at a time.
class ITabViewPage : public virtual IBase {
public:
    // Tells the owning view, which tells its core (pageStateChanged).
    virtual void setID(const String& id) = 0;
    virtual String getID() const = 0;
    // Tells the owning view, which tells its core (pageChanged).
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    virtual P<IWindow> getWindow() const = 0;
    virtual void setAttachedObject(IBase* object) = 0;
    virtual P<IBase> getAttachedObject() const = 0;
    // Null when the page is in no view.
    virtual P<ITabView> getTabView() const = 0;
    // For insertPage: a page still in a view is first removed from there.
    virtual void setTabView(ITabView* view) = 0;
    // For the removals: when the owner is that view, forgets it and hides
    // the page window.
    virtual void clearTabView(ITabView* view) = 0;
};

class ICoreTabView : public virtual ICoreWindow {
public:
    virtual void pageInserting(int32_t index, ITabViewPage* page) = 0;
    // Show a tab with the page's text at the index.
    virtual void pageInserted(int32_t index, ITabViewPage* page) = 0;
    virtual void pageRemoving(ITabViewPage* page, int32_t index) = 0;
    // Remove the tab at the index.
    virtual void pageRemoved(ITabViewPage* page, int32_t index) = 0;
    virtual void allPagesRemoving() = 0;
    virtual void allPagesRemoved() = 0;
    // Show that tab as the selected one (null and -1: none).
    virtual void setActivePageIndex(ITabViewPage* page, int32_t index) = 0;
    // Show the page's new text on its tab.
    virtual void pageChanged(ITabViewPage* page) = 0;
    // The page's id changed.
    virtual void pageStateChanged(ITabViewPage* page) = 0;
};

class ITabView : public virtual IWindow {
public:
    // A new page in no view yet.
    virtual P<ITabViewPage> createPage(const String& text) = 0;
    virtual void addPage(ITabViewPage* page) = 0;
    // An index outside 0 to the count is an invalid argument. A page of
    // another view moves here; a page of this view moves to the index,
    // counted after its own removal (an index past the end puts it last).
    // The active page stays active.
    virtual void insertPage(int32_t index, ITabViewPage* page) = 0;
    // Nothing for an index outside the pages. Removing the active page
    // leaves none active, without callbacks.
    virtual void removePageAt(int32_t index) = 0;
    // The page's index before its removal; -1 (and nothing else) when it
    // is not in the view.
    virtual int32_t removePage(ITabViewPage* page) = 0;
    virtual void removeAllPages() = 0;
    virtual int32_t getPageCount() const = 0;
    // Null for an index outside the pages.
    virtual P<ITabViewPage> getPage(int32_t index) const = 0;
    virtual P<IEnum> getPages() const = 0;
    // -1 when the page is not in the view.
    virtual int32_t indexOfPage(ITabViewPage* page) const = 0;
    // Null activates no page. 0, or -1 (and nothing else) for a page that
    // is not in the view.
    virtual int32_t setActivePage(ITabViewPage* page) = 0;
    // -1 activates no page; nothing for another index outside the pages.
    virtual void setActivePageIndex(int32_t index) = 0;
    virtual P<ITabViewPage> getActivePage() const = 0;
    // -1 while no page is active.
    virtual int32_t getActivePageIndex() const = 0;
    // Called with the view after each change of the active page, newest
    // first; not when the active page is removed.
    virtual CCallbackRecord*& getCallbacks() = 0;
    // Called by a page whose id changed.
    virtual void pageStateChanged(ITabViewPage* page) = 0;
    // Called by a page whose text changed.
    virtual void pageChanged(ITabViewPage* page) = 0;
    // Called by the core when the user picked a tab (null and -1: none).
    // Nothing when the index is the active one; the core is not called back.
    virtual void pageSelected(ITabViewPage* page, int32_t index) = 0;
    // The parent of the page windows; it fills the view's client area.
    virtual P<IWindow> getContentWindow() const = 0;
};

// Registered under "korvo.gui.CoreTabViewFactory". The new core reads the
// pages and the active index from the front.
class ICoreTabViewFactory : public virtual IBase {
public:
    virtual P<ICoreTabView> create(ITabView* front, const IValueList* properties) = 0;
};

}
