/*
 * Checks table view columns in two settings. Alone, a column is a plain holder of values and needs
 * no window system, so those tests use no fixture. In a shown view its setters also report to the
 * view's core, and the tests compare the complete log, which is why it is emptied right before the
 * step under test. The last two tests follow a column out of its view and into another one.
 */
#include "korvo/gui/widgets/CTableViewColumn.h"

#include "TableViewFixture.h"
#include "korvo/gui/widgets/CTableView.h"
#include "support/Latin1Text.h"
#include "support/PlainObject.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::Lines;

namespace {

// The contents do not matter: the tests only ask which limits object a column holds, or whether it
// holds one.
P<IGUISizeLimits> limits()
{
    return adopt<IGUISizeLimits>(new CGUISizeLimits({}, {}, {}, {}));
}

TEST(TableViewColumn, holdsWhatItWasMadeWith)
{
    const P<CTableViewColumn> column = adopt(new CTableViewColumn(fromLatin1("Name"), 2, columnWidthFitContent));
    EXPECT_EQ(utf8(column->getCaption()), "Name");
    EXPECT_EQ(column->getCellIndex(), 2);
    EXPECT_EQ(column->getWidthMode(), columnWidthFitContent);
    // What the constructor does not take starts as null, and so does the owner until a view takes
    // the column in.
    EXPECT_EQ(column->getSizeLimits(), nullptr);
    EXPECT_EQ(column->getAttachedObject(), nullptr);
    EXPECT_EQ(column->getUserObject(), nullptr);
    EXPECT_EQ(column->getTableView(), nullptr);
}

TEST(TableViewColumn, keepsEveryChangeOutsideAView)
{
    const P<CTableViewColumn> column = adopt(new CTableViewColumn(fromLatin1("Name"), 0, 0));
    const P<IGUISizeLimits> widths = limits();
    const auto attached = adopt(new CPlainObject);
    const auto user = adopt(new CPlainObject);
    column->setCaption(fromLatin1("Comment"));
    column->setCellIndex(3);
    column->setWidthMode(columnWidthFitContent);
    column->setSizeLimits(widths.get());
    column->setAttachedObject(attached.get());
    column->setUserObject(user.get());
    EXPECT_EQ(utf8(column->getCaption()), "Comment");
    EXPECT_EQ(column->getCellIndex(), 3);
    EXPECT_EQ(column->getWidthMode(), columnWidthFitContent);
    // Comparing pointers shows that the column hands back the very object it was given, not a copy
    // with equal contents.
    EXPECT_EQ(column->getSizeLimits().get(), widths.get());
    EXPECT_EQ(column->getAttachedObject().get(), attached.get());
    EXPECT_EQ(column->getUserObject().get(), user.get());
}

class TableViewColumnInView : public korvotest::TableViewTest {};

TEST_F(TableViewColumnInView, reportsEverySetterEvenWithAnUnchangedValue)
{
    const P<CTableView> view = newShownView();
    // addColumns makes the column with cell index 0 and width mode 1, so the calls with those
    // values below change nothing and are reported all the same.
    const P<ITableViewColumn> column = addColumns(*view, {"Name"}).front();
    const P<IGUISizeLimits> widths = limits();
    log().take();
    column->setCaption(fromLatin1("Name"));
    column->setCaption(fromLatin1("Name"));
    column->setWidthMode(1);
    column->setWidthMode(0);
    // Width mode and size limits share one report, which gives the mode and then "set" or "null"
    // for the limits.
    column->setSizeLimits(widths.get());
    column->setSizeLimits(nullptr);
    column->setCellIndex(0);
    column->setCellIndex(2);
    // The attached object and the user object are of no concern to the core: ten setter calls
    // leave eight lines.
    column->setAttachedObject(widths.get());
    column->setUserObject(widths.get());
    EXPECT_EQ(log().take(),
              (Lines{
                  "table columnCaptionChanged \"Name\"",
                  "table columnCaptionChanged \"Name\"",
                  "table columnWidthChanged \"Name\" 1 null",
                  "table columnWidthChanged \"Name\" 0 null",
                  "table columnWidthChanged \"Name\" 0 set",
                  "table columnWidthChanged \"Name\" 0 null",
                  "table columnCellIndexChanged \"Name\" 0",
                  "table columnCellIndexChanged \"Name\" 2",
              }));
}

TEST_F(TableViewColumnInView, aColumnOutOfItsViewReportsNothing)
{
    const P<CTableView> view = newShownView();
    // The test's own reference keeps the column alive after the view has removed it.
    const P<ITableViewColumn> column = addColumns(*view, {"Name"}).front();
    EXPECT_EQ(view->removeColumn(column.get()), 0);
    // Drops the lines of the removal itself, so that any line left would come from the setters.
    log().take();
    column->setCaption(fromLatin1("Other"));
    column->setWidthMode(1);
    column->setCellIndex(1);
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(column->getTableView(), nullptr);
}

TEST_F(TableViewColumnInView, aColumnInsertedIntoASecondViewLeavesTheFirst)
{
    const P<CTableView> first = newShownView();
    const P<CTableView> second = newView();
    // Renamed before it is shown, so its core's lines begin with "second" and can be told from
    // those of the first view.
    second->setID(fromLatin1("second"));
    show(second.get());
    const P<ITableViewColumn> column = addColumns(*first, {"Name"}).front();
    log().take();
    second->addColumn(column.get());
    // The new view announces the insertion, the old view then gives the column up, and only after
    // that is the insertion complete. The column is thus never in both views.
    EXPECT_EQ(log().take(),
              (Lines{
                  "second beforeColumnInsert 0 \"Name\"",
                  "table beforeColumnRemove \"Name\" 0",
                  "table columnRemoved \"Name\" 0",
                  "second columnInserted 0 \"Name\"",
              }));
    EXPECT_EQ(first->getColumnCount(), 0);
    EXPECT_EQ(column->getTableView().get(), static_cast<ITableView*>(second.get()));
    EXPECT_EQ(column->getTableViewConst().get(), static_cast<const ITableView*>(second.get()));
}

}
