// The split panel (SplitPanel.h): a canvas window whose children are the
// first panel, the second panel and the bar, in that order, in its own
// layout group without a layout; it sizes and places them itself. The bar
// is a canvas window that paints itself and moves the split when dragged.
// The panel has no core kind of its own. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/SplitPanel.h"
#include "korvo/gui/window/MouseListeners.h"

#include <cstdint>

namespace korvo::gui {

class CSplitPanel : public CCanvasWindow, public virtual ISplitPanel {
public:
    class CSplitBar;

    // A horizontal, proportional split at 0.5 with a bar of 10 pixels.
    CSplitPanel(const IValueList* properties, IWindowSystem* windowSystem);
    ~CSplitPanel() override;
    CSplitPanel(const CSplitPanel&) = delete;
    CSplitPanel& operator=(const CSplitPanel&) = delete;

    void setOrientation(int32_t orientation) override;
    int32_t getOrientation() const override;
    void setSplitType(int32_t type) override;
    int32_t getSplitType() const override;
    void setSplitPosition(double position) override;
    double getSplitPosition() const override;
    void setBarSize(int32_t size) override;
    int32_t getBarSize() const override;
    void setBackImage(IImage* image) override;
    P<IImage> getBackImage() const override;
    void setBackScaleMargins(const SInsets& margins) override;
    SInsets getBackScaleMargins() const override;
    void setCenterImage(IImage* image) override;
    P<IImage> getCenterImage() const override;
    P<IWindow> getFirstPanel() override;
    PC<IWindow> getFirstPanelConst() const override;
    P<IWindow> getSecondPanel() override;
    PC<IWindow> getSecondPanelConst() const override;
    CCallbackRecord*& getCallbacks() override;

protected:
    void doInvalidateLayout() override;
    bool doUpdateLayout(bool force) override;
    void doSetLayoutPosition(CPoint position) override;
    SLayoutSize doGetSizeLimit(int32_t type) override;

private:
    // The bar was dragged so that its leading edge wants to be at the
    // coordinate along the split: takes the position that puts it there,
    // within the panel, and when that changes the split tells the callbacks,
    // lays the panel out again and redraws it.
    void moveBarTo(int32_t coordinate);
    enum class ECollapsed { none, first, second };
    // The panel that the position leaves no room at all: a fixed extent of
    // 0 or less, a share of 0 or less (the first) or of 1 or more (the
    // second).
    ECollapsed collapsedPanel() const;
    // A collapsed panel is hidden, so that nothing in it takes the focus.
    static void showUnlessCollapsed(IWindow& panel, bool shown);
    // Reads the cached minimum sizes afresh where they are not valid or not
    // fully known.
    void refreshMinimumSizes();
    // The extent along the split direction, and across it.
    int32_t along(CSize size) const;
    int32_t across(CSize size) const;

    int32_t m_orientation = OrientHorz;
    int32_t m_splitType = SplitProportional;
    double m_splitPosition = 0.5;
    int32_t m_barSize = 10;
    P<IWindow> m_firstPanel;
    P<IWindow> m_secondPanel;
    P<CSplitBar> m_bar;
    P<IImage> m_backImage;
    SInsets m_backScaleMargins;
    P<IImage> m_centerImage;
    bool m_minimumSizesValid = false;
    SLayoutSize m_firstMinimumSize;
    SLayoutSize m_secondMinimumSize;
    CCallbackRecord* m_callbacks = nullptr;
};

// The bar between the two panels: its own painter and mouse-drag listener.
class CSplitPanel::CSplitBar : public CCanvasWindow,
                               public virtual IMouseDragListener,
                               public virtual ICanvasWindowPainter {
public:
    // Joins the panel as its next child.
    explicit CSplitBar(CSplitPanel* panel);
    CSplitBar(const CSplitBar&) = delete;
    CSplitBar& operator=(const CSplitBar&) = delete;

    // The default window system's sizing cursor for the panel's orientation.
    void chooseCursor();

    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event) override;

    void paint(ICanvasWindow* window, IDraw* draw) override;

private:
    // Not owned: the panel owns the bar.
    CSplitPanel* m_panel;
};

}
