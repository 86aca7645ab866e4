/*
 * Exercises a table view whose rows can be checked, from row creation to the notices that follow a
 * check mark. A view without a parent has no core; joining the frame looks up a factory under the
 * view's own key and creates one. Marks set by the user enter through the recording core, reach
 * the row and go on to the row state listeners, which may change further rows from inside the
 * call.
 */
#include "korvo/gui/widgets/CCheckTableView.h"

#include "TableViewFixture.h"
#include "korvo/Errors.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CRowStateRecorder;
using korvotest::Lines;

namespace {

class CheckTableView : public korvotest::TableViewTest {
protected:
    P<CCheckTableView> newCheckView(IWindow* parent)
    {
        P<CCheckTableView> view = adopt(new CCheckTableView(parent, nullptr, nullptr, nullptr, nullptr));
        view->setID(String::fromLatin1Literal("table"));
        return view;
    }
    // Null if the core is not of the check kind, so a non-null result also shows that the right
    // sort of core was made.
    static CRecordingCheckTableViewCore* checkCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingCheckTableViewCore*>(window->getPlatformCore().get());
    }
};

TEST_F(CheckTableView, makesCheckRows)
{
    const P<CCheckTableView> view = newCheckView(nullptr);
    // Three cells, so index 2 is the last. A cell has a null text until one is set, and a row
    // belongs to no view until it is added to one.
    const P<ITableViewRow> row = view->createRow(3);
    EXPECT_NE(cast<ICheckTableViewRow>(row.get()), nullptr);
    EXPECT_TRUE(row->getCellText(2).isNull());
    EXPECT_EQ(row->getTableView(), nullptr);
}

TEST_F(CheckTableView, isPlacedInItsParentWithAnEmptyTextAndGetsACheckCore)
{
    const P<CCheckTableView> view = newCheckView(frame.get());
    EXPECT_EQ(view->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_TRUE(view->getText().isEmpty());
    EXPECT_NE(checkCoreOf(view.get()), nullptr);
    // Starts from the plain window interface, to show that the check interface can be found from
    // there.
    EXPECT_NE(cast<ICheckTableView>(static_cast<IWindow*>(view.get())), nullptr);
}

TEST_F(CheckTableView, usesItsOwnFactoryKey)
{
    const String key = String::fromLatin1Literal(coreCheckTableViewFactoryKey);
    // Takes away this one factory. If the view looked for its core under some other key,
    // addChild() would find a factory and not throw.
    native->removeCoreWindowFactory(key, native->findCoreWindowFactory(key).get());
    const P<CCheckTableView> view = newCheckView(nullptr);
    EXPECT_THROW(frame->addChild(view.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(view->hasCore());
}

TEST_F(CheckTableView, theUsersCheckMarksReachTheListeners)
{
    // The language dialog's use: at most one row checked.
    class CSingleCheck : public CObject, public ITableViewRowStateListener {
    public:
        // Clearing another row's mark calls the row state listeners again, this one included,
        // before the loop goes on.
        void rowStateChanged(ITableView* view, ITableViewRow* row) override
        {
            // Ends that nesting: the inner call is for a row that has just lost its mark, so it
            // returns here.
            if (!row->getState(rowStateChecked))
                return;
            for (int32_t index = 0; index < view->getRowCount(); ++index) {
                const P<ITableViewRow> other = view->getRow(index);
                // Without this test the loop would also clear the mark that the user has just set.
                if (other.get() != row)
                    other->setState(0, rowStateChecked);
            }
        }
    };
    const P<CCheckTableView> view = newCheckView(frame.get());
    addRows(*view, {"English", "Deutsch"});
    const auto single = adopt(new CSingleCheck);
    view->addRowStateListener(single.get());
    Lines heard;
    const auto recorder = adopt(new CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(recorder.get());
    CRecordingCheckTableViewCore* core = checkCoreOf(view.get());
    ASSERT_NE(core, nullptr);
    // The arguments are the row index, the new bits and the mask of bits to change.
    core->userSetState(0, rowStateChecked, rowStateChecked);
    core->userSetState(1, rowStateChecked, rowStateChecked);
    // The mask -1 has every bit set, so this compares the whole state and not just the check mark.
    EXPECT_EQ(view->getRow(0)->getState(-1), 0);
    EXPECT_EQ(view->getRow(1)->getState(-1), rowStateChecked);
    // The recorder was added last and hears each change first. It gets "Deutsch 4" before the
    // other listener clears the first row, and that clearing then brings "English 0". With the
    // calls in the opposite order the last two lines would be swapped.
    EXPECT_EQ(heard, (Lines{"listener English 4", "listener Deutsch 4", "listener English 0"}));
}

}
