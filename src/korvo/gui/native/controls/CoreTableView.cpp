// The table view core: creation, the front's model into the list view and
// the front's changes as they come.
#include "korvo/gui/native/controls/CoreTableView.h"

#include "korvo/Cast.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/windows/WideText.h"

#include <algorithm>
#include <limits>

namespace korvo::gui::win32 {

namespace {

// Stands for "no row record has an outdated index". As the largest int32_t it yields to any row
// index under the std::min in staleFrom, and it makes the loop in renumberRows start past the last
// row, so nothing is walked.
constexpr int32_t noStaleRows = std::numeric_limits<int32_t>::max();

}

P<CCoreTableView> CCoreTableView::create(ITableView* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreTableView>(front, windowSystem, SControlClass{WC_LISTVIEWW, tableStyle, 0});
}

// The model is taken over in the body, after the constructor below has made the image list,
// because rows with icons add them to that list as they come in.
CCoreTableView::CCoreTableView(ITableView* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreTableView(front, windowSystem, window, LVS_EX_FULLROWSELECT)
{
    takeOverFrontModel();
}

// Prepares the control but leaves the list view empty: columns and rows come only with
// takeOverFrontModel, which the constructor above calls afterwards.
CCoreTableView::CCoreTableView(ITableView* front, IWin32WindowSystem* windowSystem, HWND window, DWORD extendedStyle)
    : CCoreWindow(window, front, windowSystem)
    , m_tableFront(front)
    , m_staleFrom(noStaleRows)
{
    // A mask of 0 in wParam makes the list view take over the whole value, so extended styles not
    // in extendedStyle are cleared too.
    SendMessageW(m_window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extendedStyle));
    // Both colours are read before any setBackColor can change them, since resetBackColor puts
    // back exactly these values.
    m_savedBackColour = static_cast<COLORREF>(SendMessageW(m_window, LVM_GETBKCOLOR, 0, 0));
    m_savedTextBackColour = static_cast<COLORREF>(SendMessageW(m_window, LVM_GETTEXTBKCOLOR, 0, 0));
    // The list starts empty and grows by 16 images at a time. imageIndexOf fills it, in step with
    // m_icons.
    m_imageList = ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                   ILC_MASK | ILC_COLOR16, 0, 16);
}

CCoreTableView::~CCoreTableView()
{
    // The list view never destroys an image list; the window goes after.
    if (IsWindow(m_window))
        SendMessageW(m_window, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ImageList_Destroy(m_imageList);
}

// Columns come before rows, so that the autoFit at the end of each attachRecord finds columns to
// size. Each row goes through the same three steps as in rowInserted. The front already holds all
// rows here, so the first attachRecord marks the later ones as stale; the next renumberRows clears
// that mark.
void CCoreTableView::takeOverFrontModel()
{
    for (int32_t index = 0; index < m_tableFront->getColumnCount(); ++index)
        columnInserted(index, m_tableFront->getColumn(index).get());
    for (int32_t index = 0; index < m_tableFront->getRowCount(); ++index) {
        const P<ITableViewRow> row = m_tableFront->getRow(index);
        insertListItem(index, row.get());
        ++m_rowCount;
        attachRecord(index, row.get());
    }
    setShowImages(m_tableFront->getShowImages());
}

// The list view is left as it is and nothing is stored: getViewOption reads the option from the
// front.
void CCoreTableView::setViewOption(int32_t)
{
}

int32_t CCoreTableView::getViewOption() const
{
    return m_tableFront->getViewOption();
}

// Hiding the images only detaches the list from the control. m_imageList and the indices in the
// row records stay valid, so showing them again needs no rebuilding. m_showImages has to be set
// before the widths are applied, as getColumnWidth and getNarrowestColumnWidth read it.
void CCoreTableView::setShowImages(bool show)
{
    m_showImages = show;
    SendMessageW(m_window, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(show ? m_imageList : nullptr));
    // Icons appear beside cell 0, so the column showing that cell gets its width again, even when
    // it is not a fit-content column. The search ends at the first such column.
    for (int32_t index = 0; index < m_tableFront->getColumnCount(); ++index) {
        if (m_tableFront->getColumn(index)->getCellIndex() == 0) {
            applyColumnWidths(index);
            break;
        }
    }
}

void CCoreTableView::ensureVisible(int32_t rowIndex)
{
    SendMessageW(m_window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rowIndex), FALSE);
}

void CCoreTableView::beforeColumnInsert(int32_t, ITableViewColumn*)
{
}

void CCoreTableView::columnInserted(int32_t index, ITableViewColumn* column)
{
    LVCOLUMNW description{};
    // The description points into this string, so it has to live until SendMessageW has returned.
    std::u16string caption;
    fillColumn(description, column, caption);
    SendMessageW(m_window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&description));
    ++m_columnCount;
}

void CCoreTableView::beforeColumnRemove(ITableViewColumn*, int32_t)
{
}

void CCoreTableView::columnRemoved(ITableViewColumn*, int32_t index)
{
    SendMessageW(m_window, LVM_DELETECOLUMN, static_cast<WPARAM>(index), 0);
    --m_columnCount;
}

void CCoreTableView::beforeAllColumnsRemove()
{
}

void CCoreTableView::allColumnsRemoved()
{
    // Deletes the first column again and again, as the remaining ones move down by one each time.
    // The core's own count drives the loop, so it does not depend on what the front reports by
    // now, and it ends at 0.
    for (; m_columnCount > 0; --m_columnCount)
        SendMessageW(m_window, LVM_DELETECOLUMN, 0, 0);
}

void CCoreTableView::beforeColumnMove(int32_t, ITableViewColumn*, int32_t)
{
}

// newIndex counts in the order without the column. Moving column 0 of three to 2 deletes it,
// leaving two, and then inserts it at 2, behind both.
void CCoreTableView::columnMoved(int32_t newIndex, ITableViewColumn* column, int32_t oldIndex)
{
    columnRemoved(column, oldIndex);
    columnInserted(newIndex, column);
}

int32_t CCoreTableView::indexOfColumn(ITableViewColumn* column)
{
    return m_tableFront->indexOfColumn(column);
}

void CCoreTableView::beforeRowInsert(int32_t, ITableViewRow*)
{
}

// The item must exist before its state can be pushed, which insertListItem does for selected or
// focused rows. The front is expected to hold the row already, as attachRecord compares against
// the front's row count.
void CCoreTableView::rowInserted(int32_t index, ITableViewRow* row)
{
    insertListItem(index, row);
    ++m_rowCount;
    attachRecord(index, row);
}

void CCoreTableView::beforeRowRemove(ITableViewRow*, int32_t)
{
}

void CCoreTableView::rowRemoved(ITableViewRow* row, int32_t index)
{
    // While the delete runs, onItemChanged ignores notifications for this index. They would
    // otherwise be written to whichever row the front has at that position.
    m_rowBeingDeleted = index;
    SendMessageW(m_window, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    --m_rowCount;
    m_rowBeingDeleted = -1;
    // Without a record there is no telling whether this row had the widest text, so all the widest
    // entries are dropped and worked out again.
    if (const P<IRowData> record = recordOf(row))
        forgetRowWidths(record.get());
    else
        m_widest.clear();
    // The rows behind the removed one move up by one. If the last of three rows went, the front's
    // count is 2, index 2 is not below it, and no row becomes stale.
    staleFrom(index);
    autoFit();
}

void CCoreTableView::beforeAllRowsRemove()
{
}

void CCoreTableView::allRowsRemoved()
{
    SendMessageW(m_window, LVM_DELETEALLITEMS, 0, 0);
    m_rowCount = 0;
    // With no rows left there are no indices to correct and no texts to compare, so both start
    // over.
    m_staleFrom = noStaleRows;
    m_widest.clear();
    autoFit();
}

void CCoreTableView::beforeRowMove(int32_t, ITableViewRow*, int32_t)
{
}

// The row gets a new record, so its texts are measured again. The stale mark ends at the earliest
// row touched: moving row 3 to 1 marks from 3 on removal and from 2 on insertion, and 2 stays.
void CCoreTableView::rowMoved(int32_t newIndex, ITableViewRow* row, int32_t oldIndex)
{
    rowRemoved(row, oldIndex);
    rowInserted(newIndex, row);
}

int32_t CCoreTableView::indexOfRow(ITableViewRow* row)
{
    // The index in a record may be outdated after inserts and removals, so the rows are renumbered
    // before it is read. When nothing is stale this costs no walk. A row without a record is
    // looked up by the front.
    if (const P<IRowData> record = recordOf(row)) {
        renumberRows();
        return record->getRowIndex();
    }
    return m_tableFront->indexOfRow(row);
}

void CCoreTableView::rowCellTextChanged(ITableViewRow* row, int32_t cellIndex)
{
    // The widths are corrected before the index is looked up, so they are right even when the row
    // turns out not to be in the table and the method returns early.
    if (const P<IRowData> record = recordOf(row))
        forgetCellWidth(row, record.get(), cellIndex);
    else
        m_widest.clear();
    const int32_t index = indexOfRow(row);
    if (index == -1)
        return;
    SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(index), 0);
    autoFit();
}

void CCoreTableView::rowCellCountChanged(ITableViewRow* row)
{
    // Any cell may have come or gone, so the whole row's widths are forgotten, not just one cell's
    // as in rowCellTextChanged.
    if (const P<IRowData> record = recordOf(row))
        forgetRowWidths(record.get());
    else
        m_widest.clear();
    const int32_t index = indexOfRow(row);
    if (index == -1)
        return;
    SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(index), 0);
    autoFit();
}

void CCoreTableView::rowStateChanged(ITableViewRow* row)
{
    const int32_t index = indexOfRow(row);
    if (index == -1)
        return;
    // applyViewStates set this mark before it changed the row, so the list view already shows the
    // state and must not get it back. The mark is used up here: a further change to the same row,
    // still within that setState call, is pushed to the list view.
    if (index == m_rowSetByView) {
        m_rowSetByView = -1;
        return;
    }
    pushRowState(index, row);
}

void CCoreTableView::rowImageChanged(ITableViewRow* row)
{
    const int32_t index = indexOfRow(row);
    if (index == -1)
        return;
    // The record shows the new icon.
    if (const P<IRowData> record = recordOf(row)) {
        const P<IIcon> icon = row->getImage();
        // An icon not seen before joins the image list here. -1 stands for a row without an icon.
        record->setImageIndex(icon ? imageIndexOf(icon.get()) : -1);
    }
    SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(index), 0);
}

void CCoreTableView::columnCaptionChanged(ITableViewColumn* column)
{
    const int32_t index = indexOfColumn(column);
    if (index != -1)
        updateColumn(index);
}

// The same update serves both changes, because fillColumn writes the caption and the cell index
// together.
void CCoreTableView::columnCellIndexChanged(ITableViewColumn* column)
{
    columnCaptionChanged(column);
}

// Names the column explicitly, so that its width is applied whatever its width mode.
void CCoreTableView::columnWidthChanged(ITableViewColumn* column)
{
    const int32_t index = indexOfColumn(column);
    if (index != -1)
        applyColumnWidths(index);
}

void CCoreTableView::setBackColor(CColor color)
{
    CCoreWindow::setBackColor(color);
    SendMessageW(m_window, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color.getValue()));
    // The list view paints the background behind texts in a colour of its own. Without the second
    // message the cell texts would keep boxes in the old colour.
    SendMessageW(m_window, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color.getValue()));
}

void CCoreTableView::resetBackColor()
{
    CCoreWindow::resetBackColor();
    SendMessageW(m_window, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(m_savedBackColour));
    SendMessageW(m_window, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(m_savedTextBackColour));
}

void CCoreTableView::setLayoutPosition(CPoint position)
{
    CCoreWindow::setLayoutPosition(position);
    // Sets the widths of all columns again, also of those not fitted to their content, whereas
    // onSize leaves the latter alone.
    applyColumnWidths(everyColumn);
}

// The caller owns the caption string and must keep it unchanged while the description is in use,
// as pszText points into it. cchTextMax matters only when a caption is read, hence the 0.
void CCoreTableView::fillColumn(LVCOLUMNW& description, ITableViewColumn* column, std::u16string& caption)
{
    caption = korvo::win32::wideTextOf(column->getCaption());
    description.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
    description.fmt = LVCFMT_LEFT;
    description.pszText = caption.data();
    description.cchTextMax = 0;
    description.iSubItem = column->getCellIndex();
}

// The item carries only its position. Cell texts and images are handed out later, in
// onGetDispInfo.
void CCoreTableView::insertListItem(int32_t index, ITableViewRow* row)
{
    LVITEMW item{};
    item.iItem = index;
    SendMessageW(m_window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The list view's new item is neither selected nor focused; a row that
    // is shows so from the start.
    if (row->getState(rowStateSelected | rowStateFocused) != 0)
        pushRowState(index, row);
}

bool CCoreTableView::onEraseBackground(LRESULT&, HDC)
{
    return false;
}

// Gives null when the row's attached object is not an IRowData. The callers test for that and fall
// back to the front, or to dropping the known widths.
P<CCoreTableView::IRowData> CCoreTableView::recordOf(ITableViewRow* row)
{
    return P<IRowData>(cast<IRowData>(row->getAttachedObject().get()));
}

void CCoreTableView::attachRecord(int32_t index, ITableViewRow* row)
{
    const P<IIcon> icon = row->getImage();
    const P<IRowData> record = adopt<IRowData>(new CRowData(index, icon ? imageIndexOf(icon.get()) : -1));
    row->setAttachedObject(record.get());
    // The rows behind the new one moved down by one. Inserting at 1 into what are now four rows
    // gives the new record index 1 and marks rows 2 and 3 for renumbering.
    staleFrom(index + 1);
    // The widest texts known grow by the new row's.
    for (size_t cellIndex = 0; cellIndex < m_widest.size(); ++cellIndex) {
        SWidest& widest = m_widest[cellIndex];
        // Entries not known are skipped: widestCellText will measure this row along with the
        // others when the width is next needed.
        if (widest.known)
            widest.width = std::max(widest.width, measuredWidth(row, record.get(), static_cast<int32_t>(cellIndex)));
    }
    autoFit();
}

// An icon's place in m_icons is also its index in the image list, so both must grow together and
// keep their order. Icons with the same handle share one image. m_icons holds on to the icon
// objects whose handles are compared here.
int32_t CCoreTableView::imageIndexOf(IIcon* icon)
{
    const P<IWin32Icon> nativeIcon(mustCast<IWin32Icon>(icon));
    const HICON handle = nativeIcon->getHIcon();
    for (size_t index = m_icons.size(); index-- > 0;) {
        if (m_icons[index]->getHIcon() == handle)
            return static_cast<int32_t>(index);
    }
    // Index -1 appends the image. With three icons held, a new one becomes image 3, which is the
    // size of m_icons after the push less one.
    ImageList_ReplaceIcon(m_imageList, -1, handle);
    m_icons.push_back(nativeIcon);
    return static_cast<int32_t>(m_icons.size()) - 1;
}

bool CCoreTableView::onSize(LRESULT& result, UINT sizeType)
{
    autoFit();
    return CCoreWindow::onSize(result, sizeType);
}

void CCoreTableView::autoFit()
{
    applyColumnWidths(noOtherColumn);
}

// Fit-content columns always get their width; alsoIndex adds one further column, or all of them
// with everyColumn. The widths are worked out for the whole table first, because one column's
// share of the room depends on the others.
void CCoreTableView::applyColumnWidths(int32_t alsoIndex)
{
    const std::vector<int32_t> widths = columnWidthsThatFit();
    for (int32_t index = 0; index < static_cast<int32_t>(widths.size()); ++index) {
        if (alsoIndex == everyColumn || index == alsoIndex
            || m_tableFront->getColumn(index)->getWidthMode() == columnWidthFitContent)
            SendMessageW(m_window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index),
                         static_cast<LPARAM>(LOWORD(widths[static_cast<size_t>(index)])));
    }
}

void CCoreTableView::updateColumn(int32_t index)
{
    LVCOLUMNW description{};
    std::u16string caption;
    fillColumn(description, m_tableFront->getColumn(index).get(), caption);
    SendMessageW(m_window, LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&description));
    // The caption counts towards the column's width, so the width is applied again whatever the
    // mode.
    applyColumnWidths(index);
}

// Keeps the invariant that every record below m_staleFrom has the right index, by holding on to
// the earliest stale position. An index at or beyond the front's row count has no row to correct.
void CCoreTableView::staleFrom(int32_t index)
{
    if (index < m_tableFront->getRowCount())
        m_staleFrom = std::min(m_staleFrom, index);
}

// Puts off the renumbering until an index is needed, so a run of inserts or removals costs one
// walk instead of one each. Rows without a record are passed over.
void CCoreTableView::renumberRows()
{
    for (int32_t index = m_staleFrom; index < m_tableFront->getRowCount(); ++index) {
        const P<ITableViewRow> row = m_tableFront->getRow(index);
        if (IRowData* record = cast<IRowData>(row->getAttachedObject().get()))
            record->setRowIndex(index);
    }
    m_staleFrom = noStaleRows;
}

}
