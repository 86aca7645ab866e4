// The native cores of the table view and the check table view: an
// owner-data "SysListView32" in report view with one list-view column per
// front column and one item per front row. The list view keeps no texts: it
// asks the core for the cells it shows, and the core answers from the
// front's rows. Selection, focus and check marks live in the rows and are
// mirrored both ways. Each row carries a record of the core (its index and
// image) as its attached object while the core lives.
//
// The fit-content columns are measured incrementally: each record keeps the
// measured widths of its row's cells and each cell index the widest of
// them, so an insertion measures only the new row and a change only the
// changed cell. Fit-content columns wider together than the list are
// narrowed to fit it, the widest first, so that a text cut there ends in
// "...". Later rows' indexes are renumbered when an index is next read. The
// front is not retained. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "korvo/gui/widgets/CoreTableView.h"

#include "winapi/comctl32.h"

#include <vector>

namespace korvo::gui::win32 {

class CCoreTableView : public CCoreWindow, public virtual ICoreTableView {
public:
    // A row's record in the core.
    class IRowData : public virtual IBase {
    public:
        virtual void setRowIndex(int32_t index) = 0;
        virtual int32_t getRowIndex() const = 0;
        virtual void setImageIndex(int32_t index) = 0;
        // -1: no image.
        virtual int32_t getImageIndex() const = 0;
    };

    class CRowData : public CObject, public virtual IRowData {
    public:
        CRowData(int32_t rowIndex, int32_t imageIndex) : m_rowIndex(rowIndex), m_imageIndex(imageIndex) {}

        void setRowIndex(int32_t index) override { m_rowIndex = index; }
        int32_t getRowIndex() const override { return m_rowIndex; }
        void setImageIndex(int32_t index) override { m_imageIndex = index; }
        int32_t getImageIndex() const override { return m_imageIndex; }

        // The measured text width of a cell without an icon's room;
        // unmeasured for a cell index never measured or forgotten.
        static constexpr int32_t unmeasured = -2;
        int32_t measuredWidth(int32_t cellIndex) const;
        void setMeasuredWidth(int32_t cellIndex, int32_t width);
        void forgetMeasuredWidths() { m_widths.clear(); }

    private:
        int32_t m_rowIndex;
        int32_t m_imageIndex;
        std::vector<int32_t> m_widths;
    };

    static P<CCoreTableView> create(ITableView* front, IWin32WindowSystem* windowSystem);
    CCoreTableView(ITableView* front, IWin32WindowSystem* windowSystem, HWND window);
    ~CCoreTableView() override;

    // ICoreTableView.
    void setViewOption(int32_t option) override;
    int32_t getViewOption() const override;
    void setShowImages(bool show) override;
    void ensureVisible(int32_t rowIndex) override;
    void beforeColumnInsert(int32_t index, ITableViewColumn* column) override;
    void columnInserted(int32_t index, ITableViewColumn* column) override;
    void beforeColumnRemove(ITableViewColumn* column, int32_t index) override;
    void columnRemoved(ITableViewColumn* column, int32_t index) override;
    void beforeAllColumnsRemove() override;
    void allColumnsRemoved() override;
    void beforeColumnMove(int32_t newIndex, ITableViewColumn* column, int32_t oldIndex) override;
    void columnMoved(int32_t newIndex, ITableViewColumn* column, int32_t oldIndex) override;
    int32_t indexOfColumn(ITableViewColumn* column) override;
    void beforeRowInsert(int32_t index, ITableViewRow* row) override;
    void rowInserted(int32_t index, ITableViewRow* row) override;
    void beforeRowRemove(ITableViewRow* row, int32_t index) override;
    void rowRemoved(ITableViewRow* row, int32_t index) override;
    void beforeAllRowsRemove() override;
    void allRowsRemoved() override;
    void beforeRowMove(int32_t newIndex, ITableViewRow* row, int32_t oldIndex) override;
    void rowMoved(int32_t newIndex, ITableViewRow* row, int32_t oldIndex) override;
    int32_t indexOfRow(ITableViewRow* row) override;
    void rowCellTextChanged(ITableViewRow* row, int32_t cellIndex) override;
    void rowCellCountChanged(ITableViewRow* row) override;
    void rowStateChanged(ITableViewRow* row) override;
    void rowImageChanged(ITableViewRow* row) override;
    void columnCaptionChanged(ITableViewColumn* column) override;
    void columnCellIndexChanged(ITableViewColumn* column) override;
    void columnWidthChanged(ITableViewColumn* column) override;

    // ICoreWindow.
    void setBackColor(CColor color) override;
    void resetBackColor() override;
    CSize clientToWindowLimitSize(CSize size) const override;
    void setLayoutPosition(CPoint position) override;
    SLayoutSize getSizeLimit(int32_t type) override;

    // The image-list index of each icon: icons with one HICON share one.
    HIMAGELIST getImageList() const { return m_imageList; }

protected:
    // The list-view style bits and extended style of the kind.
    static constexpr DWORD tableStyle =
        LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS;
    static constexpr DWORD checkTableStyle = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_NOSORTHEADER;

    // Sets the extended list-view style and makes the image list; the
    // most derived constructor then calls takeOverFrontModel, so that the
    // kind's own measuring and states apply.
    CCoreTableView(ITableView* front, IWin32WindowSystem* windowSystem, HWND window, DWORD extendedStyle);
    // The front's columns, rows and show-images flag into the list view.
    void takeOverFrontModel();

    virtual void fillColumn(LVCOLUMNW& description, ITableViewColumn* column, std::u16string& caption);
    virtual void onGetDispInfo(LRESULT& result, NMLVDISPINFOW* request);
    virtual void onOdStateChanged(LRESULT& result, NMLVODSTATECHANGE* notification);
    virtual void onItemChanged(LRESULT& result, NMLISTVIEW* notification);
    virtual int32_t getColumnWidth(int32_t index);
    // The narrowest a fit-content column is made when the columns do not
    // fit: its lower limit and the icon's room.
    virtual int32_t getNarrowestColumnWidth(int32_t index);
    virtual int32_t measureCellText(const String& text, bool withIcon);
    virtual int32_t measureCaption(const String& caption);
    virtual void applyViewStates(int32_t first, int32_t last, UINT state, UINT changed);
    virtual void pushRowState(int32_t index, ITableViewRow* row);
    virtual void toRowState(int32_t& rowState, int32_t& rowMask, UINT state, UINT changed);
    virtual void insertListItem(int32_t index, ITableViewRow* row);

    bool onEraseBackground(LRESULT& result, HDC dc) override;
    bool onNotifyReflected(LRESULT& result, WPARAM wParam, NMHDR* header) override;
    // The fit-content columns fit in the new width.
    bool onSize(LRESULT& result, UINT sizeType) override;

    // The front row's record; null when it carries none or another object.
    static P<IRowData> recordOf(ITableViewRow* row);
    // The widest measured text of a cell index over all rows, without an
    // icon's room; -1 when every text is empty.
    int32_t widestCellText(int32_t cellIndex);

    ITableView* m_tableFront;
    bool m_echoGuard = false;
    int32_t m_rowSetByView = -1;
    int32_t m_columnCount = 0;
    int32_t m_rowCount = 0;
    bool m_showImages = false;

private:
    struct SWidest {
        bool known = false;
        int32_t width = -1;
    };

    void attachRecord(int32_t index, ITableViewRow* row);
    int32_t imageIndexOf(IIcon* icon);
    // The fit-content columns take their widths again.
    void autoFit();
    static constexpr int32_t noOtherColumn = -1;
    static constexpr int32_t everyColumn = -2;
    // Gives the list view the widths of the fit-content columns and of the
    // column `alsoIndex` (every column for everyColumn), fitted together.
    void applyColumnWidths(int32_t alsoIndex);
    // Every column's width: the fit-content columns narrowed, the widest
    // first and never below their narrowest widths, until all columns fit in
    // the client area, so that a text too long ends in "..." instead of
    // running past the list's edge. Before the list has a width (its first
    // layout) they keep the widths their texts ask for.
    std::vector<int32_t> columnWidthsThatFit();
    void updateColumn(int32_t index);
    // Gives the rows from the first stale one on their indexes.
    void renumberRows();
    void staleFrom(int32_t index);
    // The row's measured text width of the cell, measuring it when needed.
    int32_t measuredWidth(ITableViewRow* row, IRowData* record, int32_t cellIndex);
    // The record's measured widths leave the widest values they made.
    void forgetRowWidths(IRowData* record);
    // The cell's text changed: measured again when it may be the widest.
    void forgetCellWidth(ITableViewRow* row, IRowData* record, int32_t cellIndex);
    SWidest& widestEntry(int32_t cellIndex);

    HIMAGELIST m_imageList = nullptr;
    std::vector<P<IWin32Icon>> m_icons;
    int32_t m_rowBeingDeleted = -1;
    COLORREF m_savedBackColour = 0;
    COLORREF m_savedTextBackColour = 0;
    // The rows from this index on may carry outdated indexes.
    int32_t m_staleFrom = 0;
    std::vector<SWidest> m_widest;
};

class CCoreCheckTableView : public CCoreTableView, public virtual ICoreCheckTableView {
public:
    static P<CCoreCheckTableView> create(ICheckTableView* front, IWin32WindowSystem* windowSystem);
    CCoreCheckTableView(ICheckTableView* front, IWin32WindowSystem* windowSystem, HWND window);

protected:
    void onGetDispInfo(LRESULT& result, NMLVDISPINFOW* request) override;
    int32_t getColumnWidth(int32_t index) override;
    int32_t getNarrowestColumnWidth(int32_t index) override;
    void pushRowState(int32_t index, ITableViewRow* row) override;
    void toRowState(int32_t& rowState, int32_t& rowMask, UINT state, UINT changed) override;
    bool onMouseButton(LRESULT& result, UINT message, WPARAM wParam, CPoint position) override;
    // Space toggles the check mark of the focused row.
    bool onKey(LRESULT& result, int virtualKey, bool down, int repeatCount) override;

private:
    // Sets the row's states of the mask to the check mark toggled alone.
    void toggleCheck(int32_t index, int32_t mask);
};

using CCoreTableViewFactory = TControlCoreFactory<ICoreTableViewFactory, CCoreTableView>;
using CCoreCheckTableViewFactory = TControlCoreFactory<ICoreCheckTableViewFactory, CCoreCheckTableView>;

}
