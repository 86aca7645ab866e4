// The cell view front (CellView.h): a canvas window holding a scroll panel
// whose top sub-panel shows a header per column and whose content sub-panel
// holds the content panel that lays out, paints and clicks the rows. The
// view keeps the columns (plus a filler behind the last one), the model, the
// metrics and colours, and stands between the content panel and the user's
// drop target and drag listeners.
//
// The view owns its scroll panel, content panel, filler column and column
// list and holds its model; it points the model and the columns at itself
// without references and takes those pointers back when it goes. GUI thread
// only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/PFrail.h"
#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/DragDropTarget.h"
#include "korvo/gui/window/MouseListeners.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvo::gui {

class CCellViewContentPanel;
class CScrollPanel;

class CCellView : public CCanvasWindow,
                  public virtual ICellView,
                  public virtual IDragDropTarget,
                  public virtual IMouseDragListener {
public:
    // How close to the visible area's edge a drag scrolls, and how often.
    static constexpr int32_t autoScrollMargin = 30;
    static constexpr int64_t autoScrollIntervalMs = 100;

    CCellView(IWindow* parent, ILayoutParams* layoutParams);
    ~CCellView() override;
    CCellView(const CCellView&) = delete;
    CCellView& operator=(const CCellView&) = delete;

    void setColors(int32_t mask, CColor color) override;
    void resetColors(int32_t mask) override;
    bool getColor(int32_t bit, CColor& color) const override;
    void setVerticalLines(bool lines) override;
    bool hasVerticalLines() const override;
    void setHorizontalLines(bool lines) override;
    bool hasHorizontalLines() const override;
    void setLineHighlightSize(int32_t size) override;
    int32_t getLineHighlightSize() const override;
    void addColumn(ICellViewColumn* column) override;
    void insertColumn(int32_t index, ICellViewColumn* column) override;
    void removeColumn(ICellViewColumn* column) override;
    void removeColumnAt(int32_t index) override;
    void removeAllColumns() override;
    void setHorizontalPad(int32_t pad) override;
    int32_t getHorizontalPad() const override;
    void setVerticalPad(int32_t pad) override;
    int32_t getVerticalPad() const override;
    int32_t getColumnCount() const override;
    P<ICellViewColumn> getColumn(int32_t index) const override;
    int32_t indexOfColumn(const ICellViewColumn* column) const override;
    int32_t findColumnIndex(int32_t columnID) const override;
    void setColumnWidth(ICellViewColumn* column, int32_t width) override;
    void setModel(ICellViewModel* model) override;
    P<ICellViewModel> getModel() const override;
    void getVisibleRect(CRect& rect) const override;
    void ensureVisible(const CRect& rect) override;
    P<IScrollPanel> getScrollPanel() const override;
    void setSortColumn(ICellViewColumn* column, bool ascending) override;
    int32_t getSortColumnIndex() const override;
    CCallbackRecord*& getRowButtonCallbacks() override;
    CCallbackRecord*& getColumnWidthCallbacks() override;
    void setHighlightLine(int32_t y) override;
    int32_t getHighlightLine() const override;
    void setAutoScrollOnDrag(bool autoScroll) override;
    bool isAutoScrollOnDrag() const override;
    P<ICellViewColumn> getFillerColumn() const override;
    void invalidateContent(const CRect* rect, bool erase) override;
    void updateContent() override;
    void redrawContent(const CRect* rect, bool erase) override;

    // The content panel's drop target: the user's, with the view as source.
    int32_t getAcceptedEffects(IDragDropTargetEvent* event) override;
    void dragEnter(IDragDropTargetEvent* event) override;
    void dragOver(IDragDropTargetEvent* event) override;
    void dragLeave(IDragDropTargetEvent* event) override;
    void drop(IDragDropTargetEvent* event) override;

    // The content panel's drags, passed to the user's drag listeners.
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event) override;

    P<CCellViewContentPanel> getContentPanel() const;

protected:
    void doSetLayout(ILayout* layout) override;
    void doSetDragDropTarget(IDragDropTarget* target) override;
    void doSetOwnedDragDropTarget(IDragDropTarget* target) override;
    PFrail<IDragDropTarget> doGetDragDropTarget() const override;
    void doAddMouseDragListener(IMouseDragListener* listener) override;
    void doAddKeptMouseDragListener(IMouseDragListener* listener) override;
    bool doRemoveMouseDragListener(IMouseDragListener* listener) override;
    P<IFrailEnum> doEnumMouseDragListeners() const override;

private:
    void rebuildHeaderRow();
    void detachColumn(ICellViewColumn* column);
    void layoutAndRedraw();
    void onScrolled(IBase* sender);
    void targetChanged();
    void dragListenersChanged(int32_t countBefore);
    P<IDragDropTargetEvent> passOn(IDragDropTargetEvent* event);
    void autoScroll(CPoint position);
    static int64_t now();

    P<CScrollPanel> m_scrollPanel;
    P<CCellViewContentPanel> m_contentPanel;
    P<ICellViewModel> m_model;
    std::vector<P<ICellViewColumn>> m_columns;
    bool m_bVerticalLines = true;
    bool m_bHorizontalLines = false;
    int32_t m_hpad = 3;
    int32_t m_vpad = 2;
    int32_t m_lineHighlightSize = 5;
    bool m_bAutoScrollOnDrag = true;
    int64_t m_lastAutoScrollTime = 0;
    std::array<CColor, cellViewColorCount> m_colors{};
    std::array<bool, cellViewColorCount> m_colorIsDefault{};
    int32_t m_lastScrollX = 0;
    int32_t m_lastScrollY = 0;
    CCallbackRecord* m_rowButtonCallbacks = nullptr;
    CCallbackRecord* m_columnWidthCallbacks = nullptr;
    PFrail<IDragDropTarget> m_dragDropTarget;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    P<ICellViewColumn> m_fillerColumn;
    // Header windows made for columns without one, for the present row.
    std::vector<P<IWindow>> m_plainHeaders;
    bool m_bLayoutSettable = false;
};

}
