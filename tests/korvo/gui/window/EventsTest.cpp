/*
 * Checks the window layer's event objects from two sides. Most tests construct an event directly
 * and read its values back through the getters, including those that setters or addURI change
 * later. The last test fires events from a recording core and lets one listener object note the
 * source and content of each. The source must be the window the user code knows, not the core
 * behind it, and it is compared by pointer identity.
 */
#include "korvo/gui/window/DragDropTargetEvent.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"

#include "korvo/CURI.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

class Events : public FakeWindowSystemTest {};

// One object listens for three kinds of event, so their order across the kinds ends up in a single
// list. Each handler adds one entry to both vectors, which keeps them equally long.
class CSourceCheck : public CObject,
                     public IMouseButtonListener,
                     public IMouseCrossListener,
                     public IFileDropListener {
public:
    // Plain pointers that hold no reference; they are only compared, not followed.
    std::vector<IBase*> sources;
    std::vector<std::string> seen;

    void mouseButton(IMouseButtonEvent* event) override
    {
        sources.push_back(event->getSource().get());
        seen.push_back("button " + std::to_string(event->getButton()) + " action "
                       + std::to_string(event->getAction()));
    }
    void mouseCrossed(IMouseCrossEvent* event) override
    {
        sources.push_back(event->getSource().get());
        seen.push_back("cross " + std::to_string(event->getKind()));
    }
    void filesDropped(IFileDropEvent* event) override
    {
        sources.push_back(event->getSource().get());
        // Notes the number of URIs, not their text, so a drop of one file reads "files 1".
        seen.push_back("files " + std::to_string(event->enumURIs()->getCount()));
    }
};

P<IURI> uri(const char* text)
{
    return adopt<IURI>(new CURI(String::fromLatin1Literal(text)));
}

}

TEST_F(Events, theMouseEventsAnswerWhatTheyWereMadeWith)
{
    // The coordinates differ from each other here and below, so x and y put in the wrong order
    // would show.
    const P<CMouseButtonEvent> button =
        adopt(new CMouseButtonEvent(frame.get(), mouseButtonRight, mouseButtonUp, {3, 4}));
    EXPECT_EQ(button->getButton(), mouseButtonRight);
    EXPECT_EQ(button->getAction(), mouseButtonUp);
    EXPECT_EQ(button->getPosition(), (CPoint{3, 4}));

    const P<CMouseMoveEvent> move = adopt(new CMouseMoveEvent(frame.get(), {5, 6}));
    EXPECT_EQ(move->getPosition(), (CPoint{5, 6}));

    const P<CMouseCrossEvent> cross = adopt(new CMouseCrossEvent(frame.get(), mouseLeft));
    EXPECT_EQ(cross->getKind(), mouseLeft);

    // The point where the drag began comes before the current one; two different points tell them
    // apart.
    const P<CMouseDragEvent> drag = adopt(new CMouseDragEvent(frame.get(), {1, 2}, {7, 8}, mouseButtonMiddle));
    EXPECT_EQ(drag->getStartPosition(), (CPoint{1, 2}));
    EXPECT_EQ(drag->getPosition(), (CPoint{7, 8}));
    EXPECT_EQ(drag->getButton(), mouseButtonMiddle);

    // The four events share only the IEvent interface here. The frame is cast to IBase because
    // that is the pointer type the source is compared as.
    for (IEvent* event : std::vector<IEvent*>{button.get(), move.get(), cross.get(), drag.get()})
        EXPECT_EQ(event->getSource().get(), static_cast<IBase*>(frame.get()));
}

TEST_F(Events, theWheelEventTakesItsSourceLastAndHasNoExtra)
{
    // Unlike the mouse events above, this constructor takes the source after the delta and the
    // position.
    const P<CMouseWheelEvent> towardTheUser = adopt(new CMouseWheelEvent(-1.0, {9, 10}, frame.get()));
    EXPECT_EQ(towardTheUser->getDelta(), -1.0);
    EXPECT_EQ(towardTheUser->getPosition(), (CPoint{9, 10}));
    // No constructor argument supplies this value, so an event made this way answers 0.
    EXPECT_EQ(towardTheUser->getExtra(), 0);
    EXPECT_EQ(towardTheUser->getSource().get(), static_cast<IBase*>(frame.get()));
}

TEST_F(Events, theKeyEventAnswersItsActionAndKey)
{
    const P<CKeyEvent> tab = adopt(new CKeyEvent(frame.get(), keyUp, 9));
    EXPECT_EQ(tab->getAction(), keyUp);
    EXPECT_EQ(tab->getKey(), 9);
}

TEST_F(Events, aFileDropEventMadeWithoutAFirstURIIsEmptyUntilURIsAreAdded)
{
    // A null first URI adds no entry at all, rather than a null one. The negative position is kept
    // as given, without clamping.
    const P<CFileDropEvent> empty = adopt(new CFileDropEvent(frame.get(), {-1, -1}, nullptr));
    EXPECT_FALSE(empty->enumURIs()->hasMoreElements());
    EXPECT_EQ(empty->getPosition(), (CPoint{-1, -1}));
    empty->addURI(uri("file:///a.jpg").get());
    empty->addURI(uri("file:///b.png").get());
    // Taken after both URIs are added. Each nextAs moves the enumeration on, so the two reads
    // below must stay in the order of adding.
    const P<IEnum> uris = empty->enumURIs();
    EXPECT_EQ(textOf(nextAs<IURI>(uris).get()), "file:///a.jpg");
    EXPECT_EQ(textOf(nextAs<IURI>(uris).get()), "file:///b.png");
    EXPECT_FALSE(uris->hasMoreElements());

    const P<CFileDropEvent> withFirst = adopt(new CFileDropEvent(frame.get(), {1, 1}, uri("file:///c.tga").get()));
    EXPECT_EQ(withFirst->enumURIs()->getCount(), 1);
}

TEST_F(Events, aDragDropTargetEventKeepsItsDataAndTakesANewPositionAndMode)
{
    const P<CMultiFormatData> data = adopt(new CMultiFormatData(String::fromLatin1Literal("uri")));
    const P<CDragDropTargetEvent> event =
        adopt(new CDragDropTargetEvent(frame.get(), data.get(), {1, 2}, dropEffectNone));
    // Identity, not equality: the event hands back the very data object it was given.
    EXPECT_EQ(event->getData().get(), static_cast<IMultiFormatData*>(data.get()));
    EXPECT_EQ(event->getMode(), dropEffectNone);
    // Position and mode can be replaced after construction, and the getters then answer the new
    // values.
    event->setPosition({3, 4});
    event->setMode(dropEffectCopy);
    EXPECT_EQ(event->getPosition(), (CPoint{3, 4}));
    EXPECT_EQ(event->getMode(), dropEffectCopy);
}

TEST_F(Events, theSourceOfEveryEventACoreMakesIsTheFrontWindow)
{
    const P<CTestWindow> window = makeWindow("w");
    frame->addChild(window.get(), nullptr);
    const P<CSourceCheck> listener = adopt(new CSourceCheck);
    window->addMouseButtonListener(listener.get());
    window->addMouseCrossListener(listener.get());
    window->addFileDropListener(listener.get());
    CRecordingCoreWindow* core = coreOf(window.get());
    // Fired at the core, as the platform would, so the event is built on the way from the core to
    // the listeners.
    core->fireMouseButton(mouseButtonLeft, mouseButtonUp, {1, 1});
    core->fireMouseButton(mouseButtonLeft, mouseButtonClick, {1, 1});
    core->fireMouseCross(mouseEntered);
    core->fireFilesDropped({2, 2}, {uri("file:///x.bmp")});
    // The numbers are the enumerators' values: the left button is 0, up is action 1, click is
    // action 2, and entered is cross 0. The lines stand in the order of firing.
    EXPECT_EQ(listener->seen,
              (std::vector<std::string>{"button 0 action 1", "button 0 action 2", "cross 0", "files 1"}));
    // The four lines checked above mean that there are four sources too, so this loop cannot pass
    // by being empty.
    for (IBase* source : listener->sources)
        EXPECT_EQ(source, static_cast<IBase*>(window.get()));
    // The listener is declared after the window, so its P ends first; taking it off the window's
    // lists before that leaves no entry for it behind.
    window->removeMouseButtonListener(listener.get());
    window->removeMouseCrossListener(listener.get());
    window->removeFileDropListener(listener.get());
}
