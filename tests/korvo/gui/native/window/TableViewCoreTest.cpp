// The table view and check table view cores on their "SysListView32"
// control: what the list view is told and what it is answered, with the
// list view's own messages standing in for the user.
#include "TableViewCoreFixture.h"

#include "korvo/gui/layout/GUISizeLimits.h"
#include "support/IconImageFiles.h"
#include "support/TemporaryFolder.h"
#include "winapi/display/WidgetHost.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using korvo::CSize;
using korvo::P;
using korvo::String;
using korvo::gui::ITableViewColumn;
using korvo::gui::ITableViewRow;
using namespace nativetest;

namespace {

// A size of a fixed width.
class CFixedWidth : public korvo::CObject, public virtual korvo::gui::IGUISize {
public:
    // The window asked about is ignored and the height is always 10, as the tests use just the
    // width.
    explicit CFixedWidth(int32_t width) : m_width(width) {}
    CSize getSize(korvo::gui::IWindow*) override { return CSize{m_width, 10}; }

private:
    int32_t m_width;
};

// Limits of a lower and an upper width; -2 leaves one out.
P<korvo::gui::IGUISizeLimits> widthLimits(int32_t lower, int32_t upper)
{
    using Size = korvo::PFrail<korvo::gui::IGUISize>;
    // Only -2 means "no limit" here. A width of -1 is passed on as a size, which one of the column
    // cases below relies on.
    const P<korvo::gui::IGUISize> low =
        lower == -2 ? nullptr : korvo::adopt<korvo::gui::IGUISize>(new CFixedWidth(lower));
    const P<korvo::gui::IGUISize> high =
        upper == -2 ? nullptr : korvo::adopt<korvo::gui::IGUISize>(new CFixedWidth(upper));
    // The first two sizes are left empty; the lower and the upper width go in as the third and the
    // fourth.
    return korvo::adopt<korvo::gui::IGUISizeLimits>(
        new korvo::gui::CGUISizeLimits(Size(), Size(), Size::fromP(low.get()), Size::fromP(high.get())));
}

TEST_F(TableViewCore, makesAnOwnerDataReportListViewOfTheKindsStyles)
{
    struct Case {
        bool check;
        bool visible;
        DWORD style;
        LRESULT extended;
        LRESULT callbackMask;
    };
    // Styles are compared whole, so a bit too many fails like one missing. Check views also expect
    // the state image in the callback mask, which makes the list view ask for a row's check mark
    // instead of storing it.
    const Case cases[] = {
        {false, true, 0x54009049u, LVS_EX_FULLROWSELECT, 0},
        {false, false, 0x44009049u, LVS_EX_FULLROWSELECT, 0},
        {true, true, 0x54009009u, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES, LVIS_STATEIMAGEMASK},
        {true, false, 0x44009009u, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES, LVIS_STATEIMAGEMASK},
    };
    for (const Case& each : cases) {
        // Both kinds are held as a CTableView, and the visibility is set before the core exists,
        // so it has to be part of the style the window starts with.
        const P<CTableView> view = each.check
            ? P<CTableView>(addCheckView([&](CTableView& front) { front.setVisible(each.visible); }))
            : addView([&](CTableView& front) { front.setVisible(each.visible); });
        const HWND list = windowOf(view.get());
        EXPECT_EQ(styleOf(list), each.style) << each.check << each.visible;
        EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), each.extended);
        EXPECT_EQ(SendMessageW(list, LVM_GETCALLBACKMASK, 0, 0), each.callbackMask);
        frame->removeChild(view.get());
    }
}

TEST_F(TableViewCore, showsTheFrontsColumnsAndRowsAndAnswersTheirCells)
{
    const P<CTableView> view = addView([](CTableView& front) {
        addColumn(front, "Name", 0, korvo::gui::columnWidthByLimits);
        addColumn(front, "Size", 1, korvo::gui::columnWidthByLimits);
        addRow(front, {"a.png", "12"});
        addRow(front, {"b.png", "a text longer than the room"});
    });
    const HWND list = windowOf(view.get());
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    // Columns are added in the order of the front, so index 1 is the second one.
    EXPECT_EQ(columnCaption(list, 1), u"Size");
    EXPECT_EQ(winapi::askCell(list, 1, 0, true).text, u"b.png");
    EXPECT_EQ(winapi::askCell(list, 0, 1, true).text, u"12");
    // Without an icon the row shows none.
    EXPECT_EQ(winapi::askCell(list, 0, 0, true).image, -1);

    // Cut to the room the list view gives, terminated.
    char16_t room[8];
    // Built by hand as the list view would send it, in order to choose the size of the buffer. It
    // goes to the frame, since a list view sends its notifications to its parent.
    NMLVDISPINFOW request{};
    request.hdr = NMHDR{list, static_cast<UINT_PTR>(GetWindowLongPtrW(list, GWLP_ID)), LVN_GETDISPINFOW};
    request.item.mask = LVIF_TEXT;
    request.item.iItem = 1;
    request.item.iSubItem = 1;
    request.item.pszText = room;
    // Counts the terminator, which leaves 7 characters: "a text longer than the room" becomes "a
    // text " with the space at its end.
    request.item.cchTextMax = 8;
    SendMessageW(windowOf(frame.get()), WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(std::u16string(room), u"a text ");

    // Later changes of the model reach the list view.
    view->insertRow(0, makeRow(*view, {"new"}).get());
    view->getColumn(0)->setCaption(String::fromLatin1Literal("File"));
    view->removeColumnAt(1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(columnCaption(list, 0), u"File");
    // Deleting a column that is not there fails, so this proves that only column 0 is left without
    // changing anything.
    EXPECT_FALSE(SendMessageW(list, LVM_DELETECOLUMN, 1, 0));
    // "b.png" was row 1 and moved to 2 when the new row went in at 0.
    EXPECT_EQ(winapi::askCell(list, 2, 0, false).text, u"b.png");
    view->removeAllRows();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TableViewCore, fitsColumnsToTheirTextsCaptionAndLimits)
{
    // The expected widths are the text's width in the list view's font plus 16, the same for cells
    // and captions.
    const int32_t wide = textWidth(u"a rather wide cell") + 16;
    const int32_t caption = textWidth(u"Caption") + 16;
    struct Case {
        const char* name;
        int32_t widthMode;
        int32_t lower;
        int32_t upper;
        const char* caption;
        int32_t expected;
    };
    // Lower and upper limits bind the width found from the texts: 400 raises it, 40 cuts it and
    // 900 changes nothing. The caption is weighed after the maximum, so "Caption" still gets its
    // full width with a maximum of 40.
    const Case cases[] = {
        {"widest text", korvo::gui::columnWidthFitContent, -2, -2, "", wide},
        {"caption wider than the texts", korvo::gui::columnWidthFitContent, -2, -2,
         "Caption that is wider than every cell", textWidth(u"Caption that is wider than every cell") + 16},
        {"lower limit above the texts", korvo::gui::columnWidthFitContent, 400, -2, "", 400},
        {"a text reaching the maximum takes the maximum", korvo::gui::columnWidthFitContent, -2, 40, "", 40},
        {"the caption widens past the maximum", korvo::gui::columnWidthFitContent, -2, 40, "Caption", caption},
        {"a maximum above the texts", korvo::gui::columnWidthFitContent, -2, 900, "", wide},
        {"by limits the texts do not count", korvo::gui::columnWidthByLimits, 30, -2, "", 30},
        {"nothing measures 0", korvo::gui::columnWidthByLimits, -2, -2, "", 0},
        {"a lower size of -1 alone auto-sizes", korvo::gui::columnWidthByLimits, -1, -2, "", 0xFFFF},
    };
    for (const Case& each : cases) {
        const P<CTableView> view = addView([&](CTableView& front) {
            const P<ITableViewColumn> column =
                front.createColumn(String::fromLatin1Literal(each.caption), 0, each.widthMode);
            // With both limits left out the column gets no limits object at all, which is a case
            // of its own.
            if (each.lower != -2 || each.upper != -2)
                column->setSizeLimits(widthLimits(each.lower, each.upper).get());
            front.addColumn(column.get());
            addRow(front, {"short"});
            addRow(front, {""});
            addRow(front, {"a rather wide cell"});
        });
        // The mode is given once more now that the core exists; the width checked below is the one
        // that holds after it.
        view->getColumn(0)->setWidthMode(each.widthMode);
        const HWND list = windowOf(view.get());
        // 0xFFFF is a mark in the table and no width to compare with: these cases expect the list
        // view to report 12.
        if (each.expected == 0xFFFF)
            EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 12) << each.name;
        else
            EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), each.expected) << each.name;
        frame->removeChild(view.get());
    }
}

TEST_F(TableViewCore, fitColumnsFollowEveryChangeOfTheRows)
{
    // The captions are empty, so the widths below come from the cells alone.
    const P<CTableView> view = addView([](CTableView& front) {
        addColumn(front, "", 0, korvo::gui::columnWidthFitContent);
        addColumn(front, "", 1, korvo::gui::columnWidthFitContent);
    });
    const HWND list = windowOf(view.get());
    const auto width = [&](WPARAM column) { return SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0); };
    // The widest text of each column sits in a different row, so a change to one row can move one
    // column and leave the other. The two rows are kept in variables to be removed and edited
    // later.
    const P<ITableViewRow> wide = makeRow(*view, {"the widest text of all", "x"});
    const P<ITableViewRow> middle = makeRow(*view, {"middle text", "second column"});
    view->addRow(makeRow(*view, {"a", "b"}).get());
    view->addRow(wide.get());
    view->addRow(middle.get());
    EXPECT_EQ(width(0), textWidth(u"the widest text of all") + 16);
    EXPECT_EQ(width(1), textWidth(u"second column") + 16);

    // The widest row leaves: the next widest is found again.
    view->removeRow(wide.get());
    EXPECT_EQ(width(0), textWidth(u"middle text") + 16);
    // A text grows past the widest, then shrinks below the others.
    middle->setCellText(0, String::fromLatin1Literal("middle text grown longer"));
    EXPECT_EQ(width(0), textWidth(u"middle text grown longer") + 16);
    middle->setCellText(0, String::fromLatin1Literal(""));
    // The emptied text leaves "a" as the widest of the two rows still in the view.
    EXPECT_EQ(width(0), textWidth(u"a") + 16);
    // Dropping the second cell takes "second column" out of the measure, and "b" is the widest
    // left.
    middle->setCellCount(1);
    EXPECT_EQ(width(1), textWidth(u"b") + 16);
    view->moveRowAt(0, 1);
    // A move changes the order and not the texts, so the width stays.
    EXPECT_EQ(width(0), textWidth(u"a") + 16);
    view->removeAllRows();
    // With no rows and an empty caption nothing is left to measure.
    EXPECT_EQ(width(0), 0);
    EXPECT_EQ(width(1), 0);
}

// Guards the fault of fit-content columns wider together than the list: the
// text running past the list's edge was cut there without "...". They are
// narrowed, the widest first, never below their lower limits, so that the
// renderer cuts a text with "..." inside its column.
TEST_F(TableViewCore, fitColumnsWiderThanTheListAreNarrowedTheWidestFirst)
{
    const P<CTableView> view = addView([](CTableView& front) {
        for (int32_t cell = 0; cell < 3; ++cell)
            addColumn(front, "", cell, korvo::gui::columnWidthFitContent);
        // Only the third column has a lower limit; the other two may be narrowed further than it.
        front.getColumn(2)->setSizeLimits(widthLimits(60, -2).get());
        addRow(front,
               {"English - United States of America and its outlying islands", "English - United States", "short"});
    });
    const HWND list = windowOf(view.get());
    const auto width = [&](WPARAM column) {
        return static_cast<int32_t>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    };
    const int32_t first = textWidth(u"English - United States of America and its outlying islands") + 16;
    const int32_t second = textWidth(u"English - United States") + 16;
    // The third column's full width is never below its limit of 60, even if "short" needs less.
    const int32_t third = std::max(60, textWidth(u"short") + 16);
    // The list's client area for a given room of the columns.
    const auto placeWithRoom = [&](int32_t room) {
        // The room means the client width, but setRect takes the outer one. The difference between
        // the two is measured on the live window and added, and the assertion checks that the room
        // came out as asked.
        RECT client{};
        RECT outer{};
        GetClientRect(list, &client);
        GetWindowRect(list, &outer);
        const int32_t frameWidth = (outer.right - outer.left) - (client.right - client.left);
        coreOf(view.get())->setRect(korvo::CRect{10, 10, room + frameWidth, 120});
        GetClientRect(list, &client);
        ASSERT_EQ(client.right - client.left, room);
    };
    struct Case {
        const char* name;
        int32_t room;
        std::vector<int32_t> widths;
    };
    // With room for 2 * second + third + 20, the first column gives way alone and keeps second +
    // 20. With third + 101, the first two share 101 as 50 each and one pixel stays unused. With
    // 70, the third holds its 60 and the others get 5 each. The last case shows that the full
    // widths come back.
    const Case cases[] = {
        {"room for all", first + second + third + 5, {first, second, third}},
        {"the widest narrowed", 2 * second + third + 20, {second + 20, second, third}},
        {"the two widest narrowed alike", third + 2 * 50 + 1, {50, 50, third}},
        {"at the lower limit", 70, {5, 5, 60}},
        {"room again", first + second + third, {first, second, third}},
    };
    // On the display nothing lies past the list's edge: the tree of rows
    // has nothing to scroll sideways.
    GtkWidget* tree = gtk_bin_get_child(GTK_BIN(winapi::display::hostedWidgetOf(list)));
    // The calls below cast the widget to a tree view, so anything else has to stop the test here.
    ASSERT_TRUE(GTK_IS_TREE_VIEW(tree));
    GtkAdjustment* across = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(tree));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        placeWithRoom(each.room);
        EXPECT_EQ((std::vector<int32_t>{width(0), width(1), width(2)}), each.widths);
        // Once the tree has laid out the columns' new widths (the last one
        // takes what room is left).
        const auto shownWidth = [&](int32_t column) {
            return gtk_tree_view_column_get_width(gtk_tree_view_get_column(GTK_TREE_VIEW(tree), column));
        };
        // GTK lays out columns later and not within the call that sets their widths, so the test
        // pumps until they show. Only then does the scroll range belong to this case.
        ASSERT_TRUE(displaytest::pumpUntil([&] {
            return shownWidth(0) == each.widths[0] && shownWidth(1) == each.widths[1]
                && shownWidth(2) >= each.widths[2];
        }));
        // The upper bound is the width of the whole content and the page size the part in view; no
        // more content than page means there is nothing to scroll.
        EXPECT_LE(gtk_adjustment_get_upper(across), gtk_adjustment_get_page_size(across));
    }
}

// Guards against measuring every row of every fit column at each insertion.
TEST_F(TableViewCore, insertingARowMeasuresOnlyThatRow)
{
    const P<CTableView> view = addView([](CTableView& front) {
        for (int32_t cell = 0; cell < 3; ++cell)
            addColumn(front, "", cell, korvo::gui::columnWidthFitContent);
    });
    // Logging starts once the columns are there, so only the work of the insertions is counted.
    const P<CMessageLog> log = logMessages(view.get());
    constexpr int rows = 60;
    for (int row = 0; row < rows; ++row) {
        const std::string text = "row " + std::to_string(row);
        // Inserting at row / 2 puts the rows in the middle, as row 59 goes to index 29, so that
        // rows behind the new one exist and could be measured again by mistake.
        view->insertRow(row / 2, makeRow(*view, {text.c_str(), "second", "third"}).get());
    }
    // Three cells for each of 60 rows make 180 measurements. The fixture's textWidth asks another
    // list view, so it never adds to this log.
    EXPECT_EQ(log->count(LVM_GETSTRINGWIDTHW), static_cast<size_t>(3 * rows));
    EXPECT_EQ(SendMessageW(windowOf(view.get()), LVM_GETCOLUMNWIDTH, 0, 0), textWidth(u"row 59") + 16);
}

TEST_F(TableViewCore, rowIndexesFollowInsertionsAndRemovals)
{
    const P<CTableView> view = addView([](CTableView& front) { addColumn(front, "", 0, 0); });
    // Holds the rows apart from the view, so that the removed "a" lives on and can be inserted
    // again.
    std::vector<P<ITableViewRow>> rows;
    for (const char* label : {"a", "b", "c"}) {
        rows.push_back(makeRow(*view, {label}));
        view->addRow(rows.back().get());
    }
    const P<korvo::gui::ICoreTableView> core = tableCoreOf(view.get());
    view->removeRowAt(0);
    // With "a" gone, "b" and "c" each move down by one.
    EXPECT_EQ(core->indexOfRow(rows[1].get()), 0);
    EXPECT_EQ(core->indexOfRow(rows[2].get()), 1);
    view->insertRow(0, rows[0].get());
    for (int32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(core->indexOfRow(rows[static_cast<size_t>(index)].get()), index);
        // The core keeps its record of a row as the object attached to it. The record's own index
        // has to agree with the one the core answers, after insertions in front of it too.
        const P<korvo::IBase> attached = rows[static_cast<size_t>(index)]->getAttachedObject();
        auto* record = korvo::cast<korvo::gui::win32::CCoreTableView::IRowData>(attached.get());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getRowIndex(), index);
    }
    // A row of no view has no index.
    EXPECT_EQ(core->indexOfRow(makeRow(*view, {"outside"}).get()), -1);
}

TEST_F(TableViewCore, rowsWithOneIconShareOneImage)
{
    const testsupport::TemporaryFolder folder;
    const auto loadIcon = [&](const char* name, uint32_t colour) {
        const std::vector<uint32_t> pixels(16 * 16, colour);
        return testsupport::loadIconFile(
            folder, name, testsupport::iconFileOf(16, 16, 32, testsupport::colourDib(16, 16, pixels)));
    };
    const HICON red = loadIcon("red.ico", 0xFFFF0000u);
    const HICON blue = loadIcon("blue.ico", 0xFF0000FFu);
    // redIcon and redAgain are two objects around the same HICON. Their rows have to share an
    // image, so the icon handle decides and not the object.
    const P<korvo::gui::IIcon> redIcon = korvo::adopt<korvo::gui::IIcon>(new korvo::gui::win32::CIcon(red));
    const P<korvo::gui::IIcon> redAgain = korvo::adopt<korvo::gui::IIcon>(new korvo::gui::win32::CIcon(red, false));
    const P<korvo::gui::IIcon> blueIcon = korvo::adopt<korvo::gui::IIcon>(new korvo::gui::win32::CIcon(blue));
    const P<CTableView> view = addView([&](CTableView& front) {
        front.setShowImages(true);
        addColumn(front, "", 0, korvo::gui::columnWidthFitContent);
        for (const P<korvo::gui::IIcon>& icon : {redIcon, redIcon, redAgain, blueIcon, redIcon}) {
            const P<ITableViewRow> row = makeRow(front, {"text"});
            row->setImage(icon.get());
            front.addRow(row.get());
        }
    });
    const HWND list = windowOf(view.get());
    auto* core = dynamic_cast<korvo::gui::win32::CCoreTableView*>(tableCoreOf(view.get()).get());
    ASSERT_NE(core, nullptr);
    // Five rows use two different icons, and so two images are kept.
    EXPECT_EQ(ImageList_GetImageCount(core->getImageList()), 2);
    const int expected[] = {0, 0, 0, 1, 0};
    for (int item = 0; item < 5; ++item)
        EXPECT_EQ(winapi::askCell(list, item, 0, true).image, expected[item]) << item;
    // Icons show in the first column only.
    view->addColumn(view->createColumn(String(), 0, 0).get());
    // A second column that also shows cell 0 must not take the icon away from the first.
    EXPECT_EQ(winapi::askCell(list, 0, 0, true).image, 0);

    // The icon room counts only while images show, in the column of cell 0.
    const LRESULT withImages = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0);
    view->setShowImages(false);
    // The icon room is SM_CXICON plus 2 on top of the fitted text width, and it goes as soon as
    // images are switched off.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), withImages - GetSystemMetrics(SM_CXICON) - 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), textWidth(u"text") + 16);

    // A row's new icon shows (the record follows the row's image).
    view->getRow(1)->setImage(blueIcon.get());
    // The blue image is already in the list at index 1, so it is used again and the count stays at
    // 2.
    EXPECT_EQ(winapi::askCell(list, 1, 0, true).image, 1);
    EXPECT_EQ(ImageList_GetImageCount(core->getImageList()), 2);
}

TEST_F(TableViewCore, selectionTravelsBothWaysWithoutEchoes)
{
    const P<CTableView> view = addView([](CTableView& front) {
        addColumn(front, "A", 0, 0);
        for (const char* label : {"a", "b", "c", "d"})
            addRow(front, {label});
    });
    const HWND list = windowOf(view.get());
    // The clicks go to x 40 and show waits until row 0 is hit there, so the column has to be wide
    // enough before either runs.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 200);
    show(view);
    // Registered after the view is shown, so only what the clicks and calls below cause is heard.
    const P<CStateLog> states = listenToStates(*view);

    // The user's click: the rows hear it once each.
    clickRow(list, 2, 0);
    EXPECT_EQ(view->getRow(2)->getState(-1), rowSelectedFocused);
    // The number is the row's whole state: 1 for selected plus 2 for focused. One entry shows that
    // both arrived in a single report.
    EXPECT_EQ(states->heard, (std::vector<std::string>{"c 3"}));
    // A shift click selects the run as one range.
    clickRow(list, 0, MK_SHIFT);
    // The run reaches from the row clicked before, 2, to this one. The focus moves to row 0, and
    // row 2 keeps its selection but loses the focus.
    EXPECT_EQ(view->getRow(0)->getState(-1), rowSelectedFocused);
    EXPECT_EQ(view->getRow(1)->getState(-1), korvo::gui::rowStateSelected);
    EXPECT_EQ(view->getRow(2)->getState(-1), korvo::gui::rowStateSelected);
    EXPECT_EQ(view->getRow(3)->getState(-1), 0);

    // The program's states reach the list view.
    states->heard.clear();
    // The first argument is the new value and the second the mask of bits to change, so the focus
    // bit stays as it is. Below, a mask of -1 with the value 0 clears every state.
    view->getRow(3)->setState(korvo::gui::rowStateSelected, korvo::gui::rowStateSelected);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 3, LVIS_SELECTED), LVIS_SELECTED);
    // One report only: the list view's own change of state must not come back as a second one.
    EXPECT_EQ(states->heard, (std::vector<std::string>{"d 1"}));
    view->getRow(0)->setState(0, -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED), 0);

    // Single selection: the front deselects the other row, and the list
    // view follows.
    view->setSelectionMode(korvo::gui::tableSelectionSingle);
    // Compares the two sides row by row instead of naming the row that stays selected; what counts
    // here is that the list view agrees with the front.
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED),
                  view->getRow(index)->getState(korvo::gui::rowStateSelected) ? LVIS_SELECTED : 0)
            << index;
}

// Guards the fault that a row entering the list view came without its
// selection and focus: the list showed nothing while the front held the
// row selected, and a click elsewhere left it selected.
TEST_F(TableViewCore, aRowEnteringTheListViewBringsItsSelectionAndFocus)
{
    using korvo::gui::ITableView;
    // The steps are plain function pointers, so the lambdas in the table can capture nothing.
    struct SCase {
        const char* name;
        // Sets the view up before its core comes.
        void (*configure)(ITableView& front);
        // Runs once the core is there.
        void (*change)(ITableView& front);
    };
    // Static, so that those lambdas can use it without capturing it.
    static const auto addRows = [](ITableView& front, std::initializer_list<const char*> labels) {
        addColumn(front, "A", 0, 0);
        for (const char* label : labels)
            addRow(front, {label});
    };
    const SCase cases[] = {
        {"selected before the core exists",
         [](ITableView& front) {
             addRows(front, {"a", "b", "c", "d"});
             front.getRow(2)->setState(rowSelectedFocused, -1);
         },
         [](ITableView&) {}},
        {"selected, then inserted",
         [](ITableView& front) {
             addRows(front, {"a", "b", "d"});
         },
         [](ITableView& front) {
             const P<ITableViewRow> row = makeRow(front, {"c"});
             // The state is set while the row belongs to no view, so it has to come along with the
             // insertion.
             row->setState(rowSelectedFocused, -1);
             front.insertRow(2, row.get());
         }},
        {"selected, then moved",
         [](ITableView& front) {
             addRows(front, {"a", "b", "c", "d"});
         },
         [](ITableView& front) {
             front.getRow(2)->setState(rowSelectedFocused, -1);
             // Moves "c" to the front while it is selected, giving c, a, b, d. Its states must
             // travel with the row and not stay at index 2.
             front.moveRow(0, front.getRow(2).get());
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CTableView> view = addView([&](CTableView& front) { c.configure(front); });
        c.change(*view);
        const HWND list = windowOf(view.get());
        SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 200);
        // Translates the front's two state bits into the list view's flags and compares them for
        // each row. It is used before and after the click, so it reads the rows anew each time.
        const auto expectListShowsTheRows = [&] {
            for (int32_t index = 0; index < view->getRowCount(); ++index) {
                const int32_t state = view->getRow(index)->getState(rowSelectedFocused);
                const LRESULT shown =
                    SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED | LVIS_FOCUSED);
                EXPECT_EQ(shown,
                          ((state & korvo::gui::rowStateSelected) ? LVIS_SELECTED : 0)
                              | ((state & korvo::gui::rowStateFocused) ? LVIS_FOCUSED : 0))
                    << testsupport::utf8(view->getRow(index)->getCellText(0));
            }
        };
        expectListShowsTheRows();
        int32_t selected = 0;
        for (int32_t index = 0; index < view->getRowCount(); ++index)
            selected += view->getRow(index)->getState(korvo::gui::rowStateSelected) ? 1 : 0;
        // Two empty sides would also agree with each other; this makes sure that there is a
        // selection to compare.
        EXPECT_EQ(selected, 1);

        // A plain click on d leaves d alone selected, in the front too.
        show(view);
        // Found by its text, so the check does not depend on where a case puts its rows.
        int32_t rowD = -1;
        for (int32_t index = 0; index < view->getRowCount(); ++index)
            if (testsupport::utf8(view->getRow(index)->getCellText(0)) == "d")
                rowD = index;
        ASSERT_GE(rowD, 0);
        clickRow(list, rowD, 0);
        // The row that came in selected has to lose both states on the front's side as well, and
        // "d" has to hold both.
        for (int32_t index = 0; index < view->getRowCount(); ++index)
            EXPECT_EQ(view->getRow(index)->getState(rowSelectedFocused), index == rowD ? rowSelectedFocused : 0)
                << testsupport::utf8(view->getRow(index)->getCellText(0));
        expectListShowsTheRows();
        frame->removeChild(view.get());
    }
}

TEST_F(TableViewCore, checkTableClickTogglesTheCheckMarkWithoutSelecting)
{
    const P<korvo::gui::CCheckTableView> view = addCheckView([](CTableView& front) {
        addColumn(front, "A", 0, 0);
        for (const char* label : {"a", "b", "c"})
            addRow(front, {label});
    });
    const HWND list = windowOf(view.get());
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 200);
    show(view);
    // Beside the check box and on it, the row's check mark toggles.
    for (const int x : {60, 4}) {
        // Both positions go through the same steps: a first click checks the row and a second one
        // unchecks it, so each pass starts from a clean row.
        clickRow(list, 1, 0, x);
        // Comparing the whole state shows that the row is checked and neither selected nor
        // focused.
        EXPECT_EQ(view->getRow(1)->getState(-1), korvo::gui::rowStateChecked) << x;
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), 0) << x;
        // State image 2 is the checked box and 1 the empty one. Row 0 is asked too, to see that
        // the click touched its own row only.
        EXPECT_EQ(winapi::askCell(list, 1, 0, false).stateImage, 2);
        EXPECT_EQ(winapi::askCell(list, 0, 0, false).stateImage, 1);
        clickRow(list, 1, 0, x);
        EXPECT_EQ(view->getRow(1)->getState(-1), 0) << x;
        EXPECT_EQ(winapi::askCell(list, 1, 0, false).stateImage, 1);
    }
    // The check box takes room in the first column.
    view->getColumn(0)->setWidthMode(korvo::gui::columnWidthFitContent);
    // The wider of cell text and caption counts, plus the usual 16, plus SM_CYSMCAPTION as the
    // room for the check box.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0),
              std::max(textWidth(u"a"), textWidth(u"A")) + 16 + GetSystemMetrics(SM_CYSMCAPTION));
}

TEST_F(TableViewCore, backgroundColoursGoToTheListViewAndBack)
{
    const P<CTableView> view = addView([](CTableView&) {});
    const HWND list = windowOf(view.get());
    // Read before any change, so the reset below is held against what the list view really started
    // with.
    const LRESULT saved = SendMessageW(list, LVM_GETBKCOLOR, 0, 0);
    view->setBackColor(korvo::CColor(0x123456));
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), 0x123456);
    // A list view keeps the colour behind its texts apart from that of its area, so both have to
    // be set and both reset.
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), 0x123456);
    view->resetBackColor();
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), saved);
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), saved);
}

TEST_F(TableViewCore, sizeLimitsCoverTheColumnsAndRows)
{
    const P<CTableView> view = addView([](CTableView& front) {
        addColumn(front, "First column", 0, korvo::gui::columnWidthFitContent);
        addColumn(front, "Second", 1, korvo::gui::columnWidthFitContent);
        for (const char* label : {"a", "b", "c"})
            addRow(front, {label, label});
    });
    const P<korvo::gui::ICoreTableView> core = tableCoreOf(view.get());
    // The captions are wider than the one-letter cells, so they decide the fitted widths.
    const int32_t columns = textWidth(u"First column") + 16 + textWidth(u"Second") + 16;
    const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
    // Indexed by the limit's type: type 0 expects room for one row and type 1 for all three of the
    // view.
    const int32_t rowsOf[] = {1, 3};
    for (const int32_t type : {0, 1}) {
        const korvo::gui::SLayoutSize limit = core->getSizeLimit(type);
        // Both scroll bars are counted in, the vertical one in the width and the horizontal one in
        // the height, with 4 more pixels below. The two types differ by two row heights.
        const CSize client{columns + bar,
                           winapi::listViewHeaderHeight + rowsOf[type] * winapi::listViewRowHeight
                               + GetSystemMetrics(SM_CYHSCROLL) + 4};
        // The sum above is a client size, while the limit is that of the whole window, so the
        // frame is added by the core's own conversion.
        EXPECT_EQ(CSize(limit.width, limit.height), core->clientToWindowSize(client)) << type;
        EXPECT_TRUE(limit.widthSet && limit.heightSet);
    }
    EXPECT_EQ(core->getSizeLimit(2), (korvo::gui::SLayoutSize{-1, -1, true, true}));
}

}
