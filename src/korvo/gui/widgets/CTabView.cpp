/*
 * Manages an ordered list of pages, of which at most one is active, and shows their windows as
 * children of one content window. Page and view point at each other, so inserting and removing go
 * through both: the view changes its list while the page's setTabView and clearTabView keep its
 * back pointer. A native core is told before and after each change to the list. Changes of the
 * active page meet in activate, whether they come from a caller or through pageSelected.
 */
#include "korvo/gui/widgets/CTabView.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/RequiredArgument.h"
#include "korvo/gui/layout/CLayerLayout.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/CTabViewPage.h"
#include "korvo/gui/window/GuiKeys.h"

#include <algorithm>

namespace korvo::gui {

namespace {

ITabViewPage* pageAt(CArray& pages, int32_t index)
{
    return dynamic_cast<ITabViewPage*>(pages.getAt(index));
}

}

CTabView::CTabView(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
    , m_contentWindow(adopt<IWindow>(new CCanvasWindow(nullptr, nullptr)))
{
    // The pages share the content window's area as layers; activate decides which one is visible.
    m_contentWindow->setLayout(adopt(new CLayerLayout()).get());
    addChild(m_contentWindow.get(), nullptr);
}

CTabView::~CTabView()
{
    CWindow::dispose();
    clearCallbacks(m_callbacks);
    // Pages that outlive the view must not point at it.
    for (int32_t index = 0; index < m_pages->getSize(); ++index)
        pageAt(*m_pages, index)->clearTabView(this);
    m_pages = nullptr;
    m_contentWindow = nullptr;
    m_tabViewCore = nullptr;
}

P<ITabViewPage> CTabView::createPage(const String& text)
{
    return adopt<ITabViewPage>(new CTabViewPage(text));
}

void CTabView::addPage(ITabViewPage* page)
{
    insertPage(m_pages->getSize(), page);
}

void CTabView::insertPage(int32_t index, ITabViewPage* page)
{
    // Holds the page while setTabView takes it out of its former view, which may have had the last
    // reference.
    const P<ITabViewPage> held(&requireArgument(page, "page", "korvo::gui::CTabView::insertPage"));
    const int32_t count = m_pages->getSize();
    if (index < 0 || index > count)
        throw CInvalidArgError(String::fromLatin1Literal("index"),
                               String::fromLatin1Literal("korvo::gui::CTabView::insertPage"));
    // A page of this view leaves it first, so the count drops by one.
    if (held->getTabView().get() == static_cast<ITabView*>(this))
        index = std::min(index, count - 1);

    if (m_tabViewCore)
        m_tabViewCore->pageInserting(index, held.get());
    // This removes the page from its former view, so it must come before the page joins this list.
    // If that view is this one, the core gets the removal calls between pageInserting and
    // pageInserted.
    held->setTabView(this);
    m_contentWindow->addChild(held->getWindow().get(), nullptr);
    m_pages->insert(index, P<IBase>(held.get()));
    // The active page keeps its status while its index moves: active 1 becomes 2 after an
    // insertion at 0 or 1.
    if (m_activeIndex != -1 && m_activeIndex >= index)
        ++m_activeIndex;
    if (m_tabViewCore)
        m_tabViewCore->pageInserted(index, held.get());
}

void CTabView::removePageAt(int32_t index)
{
    if (index < 0 || index >= m_pages->getSize())
        return;
    // The reference keeps the page usable for pageRemoved after the list has let it go.
    const P<ITabViewPage> page(pageAt(*m_pages, index));
    if (m_tabViewCore)
        m_tabViewCore->pageRemoving(page.get(), index);
    page->clearTabView(this);
    m_contentWindow->removeChild(page->getWindow().get());
    m_pages->removeAt(index);
    // Removing the active page leaves none active; no neighbour takes over and the callbacks are
    // not called. Removing an earlier page only shifts the index.
    if (index == m_activeIndex) {
        m_activePage = nullptr;
        m_activeIndex = -1;
    } else if (index < m_activeIndex) {
        --m_activeIndex;
    }
    if (m_tabViewCore)
        m_tabViewCore->pageRemoved(page.get(), index);
}

int32_t CTabView::removePage(ITabViewPage* page)
{
    const int32_t index = indexOfPage(page);
    if (index != -1)
        removePageAt(index);
    return index;
}

void CTabView::removeAllPages()
{
    if (m_tabViewCore)
        m_tabViewCore->allPagesRemoving();
    for (int32_t index = 0; index < m_pages->getSize(); ++index) {
        ITabViewPage* page = pageAt(*m_pages, index);
        // The back pointer is cleared directly instead of through removePageAt, so the core gets
        // one pair of calls for the whole list.
        page->clearTabView(this);
        m_contentWindow->removeChild(page->getWindow().get());
    }
    m_pages->clear();
    m_activePage = nullptr;
    m_activeIndex = -1;
    if (m_tabViewCore)
        m_tabViewCore->allPagesRemoved();
}

int32_t CTabView::getPageCount() const
{
    return m_pages->getSize();
}

P<ITabViewPage> CTabView::getPage(int32_t index) const
{
    if (index < 0 || index >= m_pages->getSize())
        return nullptr;
    return P<ITabViewPage>(pageAt(*m_pages, index));
}

P<IEnum> CTabView::getPages() const
{
    return m_pages->getEnum();
}

int32_t CTabView::indexOfPage(ITabViewPage* page) const
{
    return m_pages->indexOf(page);
}

int32_t CTabView::setActivePage(ITabViewPage* page)
{
    // Null means that no page is to be active. A page that is not in this view gives -1 and
    // changes nothing.
    const int32_t index = page ? indexOfPage(page) : -1;
    if (page && index == -1)
        return -1;
    activate(page, index, true);
    return 0;
}

void CTabView::setActivePageIndex(int32_t index)
{
    // An index of -1 clears the active page; others outside the list are ignored.
    if (index == -1)
        activate(nullptr, -1, true);
    else if (index >= 0 && index < m_pages->getSize())
        activate(pageAt(*m_pages, index), index, true);
}

P<ITabViewPage> CTabView::getActivePage() const
{
    return P<ITabViewPage>(m_activePage);
}

int32_t CTabView::getActivePageIndex() const
{
    return m_activeIndex;
}

CCallbackRecord*& CTabView::getCallbacks()
{
    return m_callbacks;
}

void CTabView::pageStateChanged(ITabViewPage* page)
{
    if (m_tabViewCore)
        m_tabViewCore->pageStateChanged(page);
}

void CTabView::pageChanged(ITabViewPage* page)
{
    if (m_tabViewCore)
        m_tabViewCore->pageChanged(page);
}

void CTabView::pageSelected(ITabViewPage* page, int32_t index)
{
    if (index == m_activeIndex)
        return;
    // Only a page of this view at its own index, or none with -1.
    if (index == -1 ? page != nullptr : getPage(index).get() != page || !page)
        return;
    // The core is not told, as the selection is reported to the view here rather than requested by
    // it.
    activate(page, index, false);
}

P<IWindow> CTabView::getContentWindow() const
{
    return m_contentWindow;
}

void CTabView::createCore()
{
    createKindCore<ICoreTabViewFactory>(coreTabViewFactoryKey, static_cast<ITabView*>(this), m_tabViewCore);
}

void CTabView::deleteCore()
{
    deleteKindCore(m_tabViewCore);
}

void CTabView::doSetLayoutSize(const SLayoutSize& size)
{
    CWindow::doSetLayoutSize(size);
    m_contentWindow->setLayoutSize(toClientLayoutSize(size));
}

SLayoutSize CTabView::doGetSizeLimit(int32_t type)
{
    // The content's limit is widened to the whole window before it is merged with the core's, so
    // both describe the same area.
    const SLayoutSize content = toWindowLayoutSize(m_contentWindow->getSizeLimit(type));
    return m_tabViewCore ? mergeSizeLimits(content, m_tabViewCore->getSizeLimit(type)) : content;
}

// A layout set on the view is ignored; the pages are arranged by the content window's own.
void CTabView::doSetLayout(ILayout*)
{
}

void CTabView::activate(ITabViewPage* page, int32_t index, bool tellCore)
{
    if (page == m_activePage)
        return;
    // Callbacks may drop the last outside reference to the view.
    const P<ITabView> self(this);
    // The new page is shown before the old one is hidden.
    if (page)
        page->getWindow()->setVisible(true);
    if (m_activePage)
        m_activePage->getWindow()->setVisible(false);
    // Both fields are set before the core is told, so if it answers with pageSelected for the same
    // index, that call returns at once.
    m_activePage = page;
    m_activeIndex = index;
    if (tellCore && m_tabViewCore)
        m_tabViewCore->setActivePageIndex(page, index);
    callCallbacks(m_callbacks, self.get());
}

}
