/*
 * Represents one tab page: its text, id, attached object and a window that starts hidden. Changes
 * of text or id are reported to the view it belongs to, if any.
 */
#include "korvo/gui/widgets/CTabViewPage.h"

#include "korvo/gui/widgets/CCanvasWindow.h"

namespace korvo::gui {

CTabViewPage::CTabViewPage(const String& text)
    : m_text(text)
    , m_window(adopt<IWindow>(new CCanvasWindow(nullptr, nullptr)))
{
    m_window->setVisible(false);
}

void CTabViewPage::setID(const String& id)
{
    m_id = id;
    if (m_view)
        m_view->pageStateChanged(this);
}

String CTabViewPage::getID() const
{
    return m_id;
}

void CTabViewPage::setText(const String& text)
{
    m_text = text;
    if (m_view)
        m_view->pageChanged(this);
}

String CTabViewPage::getText() const
{
    return m_text;
}

P<IWindow> CTabViewPage::getWindow() const
{
    return m_window;
}

void CTabViewPage::setAttachedObject(IBase* object)
{
    m_attachedObject = object;
}

P<IBase> CTabViewPage::getAttachedObject() const
{
    return m_attachedObject;
}

P<ITabView> CTabViewPage::getTabView() const
{
    return P<ITabView>(m_view);
}

void CTabViewPage::setTabView(ITabView* view)
{
    // The old view's removePage comes back to clearTabView, which hides the window. Joining the
    // new view's list is left to insertPage.
    if (m_view)
        m_view->removePage(this);
    m_view = view;
}

void CTabViewPage::clearTabView(ITabView* view)
{
    // A view that no longer owns the page cannot detach it from its present one.
    if (m_view != view)
        return;
    m_view = nullptr;
    m_window->setVisible(false);
}

}
