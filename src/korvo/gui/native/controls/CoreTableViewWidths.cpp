// The table view core's column widths and size limits. The widths of the
// fit-content columns come from the widest cell text per cell index, kept
// up to date from the rows' measured widths: a row is measured once, when it
// comes or when its text changes, and the rows are walked again (without
// measuring) only when the widest text went away.
#include "korvo/gui/native/controls/CoreTableView.h"

#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/windows/WideText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvo::gui::win32 {

namespace {

// The width of a size for the window; -1 without a size.
int32_t widthOf(const P<IGUISize>& size, IWindow* window)
{
    return size ? size->getSize(window).width : -1;
}

// A limit on the window size takes precedence; the client size is used only when there is none.
// upperSizeOf chooses in the same way.
P<IGUISize> lowerSizeOf(const IGUISizeLimits& limits)
{
    P<IGUISize> size = limits.getLowerWindowSize();
    return size ? size : limits.getLowerClientSize();
}

P<IGUISize> upperSizeOf(const IGUISizeLimits& limits)
{
    P<IGUISize> size = limits.getUpperWindowSize();
    return size ? size : limits.getUpperClientSize();
}

}

// Negative cell indices and cells beyond those recorded so far count as unmeasured, so callers
// need no range check.
int32_t CCoreTableView::CRowData::measuredWidth(int32_t cellIndex) const
{
    const auto index = static_cast<size_t>(cellIndex);
    return cellIndex >= 0 && index < m_widths.size() ? m_widths[index] : unmeasured;
}

void CCoreTableView::CRowData::setMeasuredWidth(int32_t cellIndex, int32_t width)
{
    if (cellIndex < 0)
        return;
    const auto index = static_cast<size_t>(cellIndex);
    // Cells skipped by the growth are filled as unmeasured: storing cell 3 in an empty record
    // leaves 0 to 2 still to be measured.
    if (index >= m_widths.size())
        m_widths.resize(index + 1, unmeasured);
    m_widths[index] = width;
}

// Gives the width the column would like, regardless of the room in the window; columnWidthsThatFit
// cuts it down afterwards. Without a fit-content mode only the lower limit and the caption count.
int32_t CCoreTableView::getColumnWidth(int32_t index)
{
    const P<ITableViewColumn> column = m_tableFront->getColumn(index);
    if (!column)
        return 0;
    const bool withIcon = column->getCellIndex() == 0 && m_showImages;
    const P<IGUISizeLimits> limits = column->getSizeLimits();
    int32_t width = 0;
    if (limits) {
        if (const P<IGUISize> lower = lowerSizeOf(*limits))
            width = lower->getSize(m_tableFront).width;
    }
    if (column->getWidthMode() == columnWidthFitContent) {
        const int32_t maximum = limits ? widthOf(upperSizeOf(*limits), m_tableFront) : -1;
        const int32_t widest = widestCellText(column->getCellIndex());
        // A negative value means that no row has text in this cell, and the lower limit stands.
        if (widest >= 0) {
            // With a widest text of 80 and a system icon width of 32, a column with icons needs
            // 114. An upper limit of 100 makes that 100; without an upper limit, a lower limit of
            // 120 makes it 120.
            const int32_t text = widest + (withIcon ? GetSystemMetrics(SM_CXICON) + 2 : 0);
            // Measuring in row order stops at the first text that reaches
            // the maximum; the widest text tells whether one does.
            if (maximum >= 0 && text >= maximum)
                width = maximum;
            else
                width = std::max(width, text);
        }
    }
    const String caption = column->getCaption();
    // The caption comes last and outweighs the upper limit: with a maximum of 100 and a caption
    // needing 130, the column is 130 wide.
    if (!caption.isNull() && !caption.isEmpty())
        width = std::max(width, measureCaption(caption));
    return width;
}

// The floor for cutting a column: room for the icon and the lower limit, whichever is larger.
// Caption and cell texts are left out, so they may be cut off when room is short.
int32_t CCoreTableView::getNarrowestColumnWidth(int32_t index)
{
    const P<ITableViewColumn> column = m_tableFront->getColumn(index);
    if (!column)
        return 0;
    int32_t width = column->getCellIndex() == 0 && m_showImages ? GetSystemMetrics(SM_CXICON) + 2 : 0;
    if (const P<IGUISizeLimits> limits = column->getSizeLimits()) {
        if (const P<IGUISize> lower = lowerSizeOf(*limits))
            width = std::max(width, lower->getSize(m_tableFront).width);
    }
    return width;
}

std::vector<int32_t> CCoreTableView::columnWidthsThatFit()
{
    const int32_t count = m_tableFront->getColumnCount();
    std::vector<int32_t> widths;
    std::vector<int32_t> narrowest;
    // Summed in 64 bits, so that many wide columns cannot overflow the total.
    int64_t total = 0;
    int32_t widest = 0;
    for (int32_t index = 0; index < count; ++index) {
        widths.push_back(getColumnWidth(index));
        const bool fitted = m_tableFront->getColumn(index)->getWidthMode() == columnWidthFitContent;
        // A column that is not fitted has its full width as its floor, so cutting never changes
        // it. For fitted columns the floor is held at or below the wanted width, so cutting never
        // widens one.
        narrowest.push_back(fitted ? std::min(getNarrowestColumnWidth(index), widths.back()) : widths.back());
        total += widths.back();
        widest = std::max(widest, widths.back());
    }
    RECT client{};
    GetClientRect(m_window, &client);
    const int32_t room = client.right - client.left;
    // A window without a client area gives no measure to cut to, so the wanted widths are
    // returned, as they are when everything fits.
    if (room <= 0 || total <= room)
        return widths;
    // The widths with the fit-content columns cut to `cap`.
    const auto cutTo = [&](int32_t cap) {
        std::vector<int32_t> cut(widths);
        for (size_t index = 0; index < cut.size(); ++index)
            cut[index] = std::max(narrowest[index], std::min(cut[index], cap));
        return cut;
    };
    const auto totalOf = [](const std::vector<int32_t>& each) {
        int64_t sum = 0;
        for (const int32_t width : each)
            sum += width;
        return sum;
    };
    // The largest cap that fits; at 0 the columns are at their narrowest.
    int32_t low = 0;
    int32_t high = widest;
    // Wanted widths of 200 and 100 with floors of 0, a fixed column of 50 and room for 250: cap
    // 100 gives 100 + 100 + 50 = 250 and fits, 150 gives 300 and does not, and the search closes
    // in on 100. Only the widest columns are cut.
    while (low < high) {
        // Rounds up so that the loop ends. With low 4 and high 5 the cap is 5; rounding down would
        // try 4 again and again.
        const int32_t cap = low + (high - low + 1) / 2;
        if (totalOf(cutTo(cap)) <= room)
            low = cap;
        else
            high = cap - 1;
    }
    // The floors still hold at cap 0, so the sum may remain larger than the room.
    return cutTo(low);
}

int32_t CCoreTableView::measureCellText(const String& text, bool withIcon)
{
    const std::u16string wide = korvo::win32::wideTextOf(text);
    const auto width =
        static_cast<int32_t>(SendMessageW(m_window, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
    return width + 16 + (withIcon ? GetSystemMetrics(SM_CXICON) + 2 : 0);
}

int32_t CCoreTableView::measureCaption(const String& caption)
{
    return measureCellText(caption, false);
}

// Returns -1 for a negative cell index or when no row has text in the cell. If the entry is not
// known, all rows are walked, but rows with a record answer from their stored widths where they
// have them.
int32_t CCoreTableView::widestCellText(int32_t cellIndex)
{
    if (cellIndex < 0)
        return -1;
    SWidest& widest = widestEntry(cellIndex);
    if (!widest.known) {
        int32_t width = -1;
        for (int32_t index = 0; index < m_tableFront->getRowCount(); ++index) {
            const P<ITableViewRow> row = m_tableFront->getRow(index);
            width = std::max(width, measuredWidth(row.get(), recordOf(row.get()).get(), cellIndex));
        }
        // The entry may have moved while the rows were measured.
        SWidest& entry = widestEntry(cellIndex);
        entry.known = true;
        entry.width = width;
        return width;
    }
    return widest.width;
}

// Measures a text only if the row's record has no width for it yet, and stores the result there. A
// row without a CRowData is measured on every call. An empty text gives -1, which is below any
// real width and so never raises a maximum.
int32_t CCoreTableView::measuredWidth(ITableViewRow* row, IRowData* record, int32_t cellIndex)
{
    auto* data = dynamic_cast<CRowData*>(record);
    if (data) {
        const int32_t known = data->measuredWidth(cellIndex);
        if (known != CRowData::unmeasured)
            return known;
    }
    const String text = row->getCellText(cellIndex);
    const int32_t width = text.isNull() || text.isEmpty() ? -1 : measureCellText(text, false);
    if (data)
        data->setMeasuredWidth(cellIndex, width);
    return width;
}

void CCoreTableView::forgetRowWidths(IRowData* record)
{
    auto* data = dynamic_cast<CRowData*>(record);
    if (!data) {
        m_widest.clear();
        return;
    }
    for (size_t cellIndex = 0; cellIndex < m_widest.size(); ++cellIndex) {
        SWidest& widest = m_widest[cellIndex];
        // A row as wide as the entry may be the one that set it, so the entry has to be worked out
        // again. Narrower rows leave it untouched.
        if (widest.known && data->measuredWidth(static_cast<int32_t>(cellIndex)) >= widest.width)
            widest.known = false;
    }
    // Must come after the loop, which still compares the old widths.
    data->forgetMeasuredWidths();
}

void CCoreTableView::forgetCellWidth(ITableViewRow* row, IRowData* record, int32_t cellIndex)
{
    auto* data = dynamic_cast<CRowData*>(record);
    if (!data || cellIndex < 0) {
        m_widest.clear();
        return;
    }
    // The old width is read before it is reset, since it decides below whether the widest entry
    // survives.
    const int32_t old = data->measuredWidth(cellIndex);
    data->setMeasuredWidth(cellIndex, CRowData::unmeasured);
    // An entry that is not known needs no correction: the new text is measured when the rows are
    // next walked.
    if (static_cast<size_t>(cellIndex) >= m_widest.size() || !m_widest[static_cast<size_t>(cellIndex)].known)
        return;
    SWidest& widest = m_widest[static_cast<size_t>(cellIndex)];
    // With a widest width of 90, a cell that was 90 wide makes the entry unknown, as the next
    // widest is not recorded. A cell that was 40 keeps it known: a new width of 60 leaves 90, a
    // new width of 120 raises it to 120.
    if (old == CRowData::unmeasured || old >= widest.width) {
        widest.known = false;
        return;
    }
    // A narrower text before: only the new text can make the cell wider.
    widest.width = std::max(widest.width, measuredWidth(row, record, cellIndex));
}

// Growing the vector may move its entries, so a reference from here is good only until m_widest is
// next resized or cleared. Negative indices must be ruled out by the caller.
CCoreTableView::SWidest& CCoreTableView::widestEntry(int32_t cellIndex)
{
    const auto index = static_cast<size_t>(cellIndex);
    if (index >= m_widest.size())
        m_widest.resize(index + 1);
    return m_widest[index];
}

// The minimum height shows one row, other types except the maximum show all rows. The width is the
// sum of the wanted column widths, not of those cut to the present window, so the limit does not
// depend on the current size.
SLayoutSize CCoreTableView::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    const int32_t rows = type == sizeTypeMinimum ? 1 : m_tableFront->getRowCount();
    const auto view = static_cast<DWORD>(
        SendMessageW(m_window, LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(rows), MAKELPARAM(-1, -1)));
    // The height of the horizontal scroll bar is taken off here because clientToWindowLimitSize
    // adds it again.
    const int32_t height = HIWORD(view) - GetSystemMetrics(SM_CYHSCROLL);
    int32_t width = 0;
    for (int32_t index = 0; index < m_tableFront->getColumnCount(); ++index)
        width += getColumnWidth(index);
    return sizeLimitOf(clientToWindowLimitSize(CSize{width, height}));
}

// Adds room for both scroll bars to the client size before it is converted into a window size.
CSize CCoreTableView::clientToWindowLimitSize(CSize size) const
{
    return clientToWindowSize(
        CSize{size.width + GetSystemMetrics(SM_CXVSCROLL), size.height + GetSystemMetrics(SM_CYHSCROLL) + 4});
}

}
