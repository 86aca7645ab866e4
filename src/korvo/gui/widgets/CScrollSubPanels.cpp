/*
 * Provides the two child windows of a scroll panel, header and content, over a shared base that
 * stores the owning panel and hands it out. Each creates and deletes its own kind of core. The
 * owner creates them and detaches them in its destructor.
 */
#include "korvo/gui/widgets/CScrollSubPanels.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CScrollSubPanel::CScrollSubPanel(IScrollPanel* owner) : CWindow(nullptr, nullptr), m_owner(owner)
{
}

PC<IScrollPanel> CScrollSubPanel::getScrollPanelConst() const
{
    return PC<IScrollPanel>(m_owner);
}

P<IScrollPanel> CScrollSubPanel::getScrollPanel()
{
    return P<IScrollPanel>(m_owner);
}

CScrollTopPanel::CScrollTopPanel(IScrollPanel* owner) : CScrollSubPanel(owner)
{
}

CScrollTopPanel::~CScrollTopPanel()
{
    // Done here, while m_topCore and the deleteCore of this class still exist; in the base
    // destructor both would be gone.
    CWindow::dispose();
    m_topCore = nullptr;
}

void CScrollTopPanel::createCore()
{
    createKindCore<ICoreScrollTopPanelFactory>(coreScrollTopPanelFactoryKey, static_cast<IScrollTopPanel*>(this),
                                               m_topCore);
}

void CScrollTopPanel::deleteCore()
{
    deleteKindCore(m_topCore);
}

CScrollContentPanel::CScrollContentPanel(IScrollPanel* owner) : CScrollSubPanel(owner)
{
}

CScrollContentPanel::~CScrollContentPanel()
{
    CWindow::dispose();
    m_contentCore = nullptr;
}

void CScrollContentPanel::createCore()
{
    createKindCore<ICoreScrollContentPanelFactory>(coreScrollContentPanelFactoryKey,
                                                   static_cast<IScrollContentPanel*>(this), m_contentCore);
}

void CScrollContentPanel::deleteCore()
{
    deleteKindCore(m_contentCore);
}

}
