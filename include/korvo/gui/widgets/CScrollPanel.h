// The scroll panel front (ScrollPanel.h). It owns its two sub-panels, which
// are its children and the items of its own group, content panel first; it
// sets no layout on that group but sizes the sub-panels in its layout pass
// and places them for the scroll position. The picture panel, the thumbnail
// list and the cell view build on it. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/CScrollSubPanels.h"
#include "korvo/gui/widgets/ScrollPanel.h"
#include "korvo/gui/window/CWindow.h"

#include <cstdint>

namespace korvo::gui {

class CScrollPanel : public CWindow, public virtual IScrollPanel {
public:
    // A panel without a parent, with both sub-panels.
    CScrollPanel(const IValueList* properties, IWindowSystem* windowSystem);
    // Joins the parent, into its group (null: the parent's own one).
    CScrollPanel(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams, const IValueList* properties,
                 IWindowSystem* windowSystem);
    ~CScrollPanel() override;
    CScrollPanel(const CScrollPanel&) = delete;
    CScrollPanel& operator=(const CScrollPanel&) = delete;

    void setScrollMode(int32_t mode) override;
    int32_t getScrollMode() const override;
    void setVertScrollFactor(double factor) override;
    double getVertScrollFactor() const override;
    void setHorzScrollFactor(double factor) override;
    double getHorzScrollFactor() const override;
    void setWheelScrolling(bool wheelScrolling) override;
    bool isWheelScrolling() const override;
    void setScrollPosition(CPoint position) override;
    CPoint getScrollPosition() const override;
    CSize getViewSize() const override;
    CRect getVisibleRect() const override;
    CSize getViewSizeFor(CSize size) const override;
    void ensureVisible(const CRect& rect) override;
    PC<IScrollContentPanel> getContentPanelConst() const override;
    P<IScrollContentPanel> getContentPanel() override;
    PC<IScrollTopPanel> getTopPanelConst() const override;
    P<IScrollTopPanel> getTopPanel() override;
    CCallbackRecord*& getScrollCallbacks() override;

    // The first step of a new panel's line steps, as a fraction of the view.
    static constexpr double defaultScrollFactor = 0.1;

protected:
    void createCore() override;
    void deleteCore() override;
    // Sizes the sub-panels for the scroll mode and the view, then runs the
    // window's pass.
    bool doUpdateLayout(bool force) override;
    // Places the panel, then the content panel for the scroll position, then
    // brings the bars up to date.
    void doSetLayoutPosition(CPoint position) override;

private:
    // The content panel's place in the client area for the scroll position.
    CPoint contentPosition(CPoint scrollPosition) const;

    P<ICoreScrollPanel> m_scrollCore;
    int32_t m_scrollMode = scrollModeBoth;
    CPoint m_scrollPosition;
    P<CScrollContentPanel> m_contentPanel;
    P<CScrollTopPanel> m_topPanel;
    CCallbackRecord* m_scrollCallbacks = nullptr;
    double m_vertScrollFactor = defaultScrollFactor;
    double m_horzScrollFactor = defaultScrollFactor;
    bool m_wheelScrolling = true;
};

}
