// The two sub-panels of a scroll panel (ScrollPanel.h): the content panel
// that scrolls both ways and the top panel that scrolls sideways. Each is a
// plain window with a core of its kind; its scroll panel makes it, holds it
// and points it at itself without a reference.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/widgets/ScrollPanel.h"
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

class CScrollSubPanel : public CWindow, public virtual IScrollSubPanel {
public:
    PC<IScrollPanel> getScrollPanelConst() const override;
    P<IScrollPanel> getScrollPanel() override;

    // The owner is going; getScrollPanel answers null from now on.
    void detachScrollPanel() { m_owner = nullptr; }

protected:
    explicit CScrollSubPanel(IScrollPanel* owner);

private:
    IScrollPanel* m_owner;
};

class CScrollTopPanel : public CScrollSubPanel, public virtual IScrollTopPanel {
public:
    explicit CScrollTopPanel(IScrollPanel* owner);
    ~CScrollTopPanel() override;
    CScrollTopPanel(const CScrollTopPanel&) = delete;
    CScrollTopPanel& operator=(const CScrollTopPanel&) = delete;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreScrollTopPanel> m_topCore;
};

class CScrollContentPanel : public CScrollSubPanel, public virtual IScrollContentPanel {
public:
    explicit CScrollContentPanel(IScrollPanel* owner);
    ~CScrollContentPanel() override;
    CScrollContentPanel(const CScrollContentPanel&) = delete;
    CScrollContentPanel& operator=(const CScrollContentPanel&) = delete;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreScrollContentPanel> m_contentCore;
};

}
