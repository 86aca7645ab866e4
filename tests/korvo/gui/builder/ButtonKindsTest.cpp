/*
 * Loads small layout texts, builds them on the fake window system and checks the button, check
 * box, select field and image button that come out. The checks go from the single widget with its
 * recording core to what the builder ties together afterwards: pictures, select groups, a frame's
 * focus sequence, a modal frame's default button and callbacks connected by ID. A test first loads
 * its text, then builds an entry by ID and holds the returned window, because the widgets looked
 * up in it are plain pointers.
 */
#include "GUIBuilderTestSupport.h"
#include "korvo/gui/image/ScopedTgaImages.h"
#include "korvo/gui/image/TGATestFiles.h"

#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CImageButton.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "support/gui/RecordingButtonCores.h"
#include "support/gui/RecordingChoiceCores.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::CCallLog;
using testsupport::utf8;

namespace {

using ButtonKinds = GUIBuilderTest;

// Gives null both when no child has the ID and when the child is of another class, so a null check
// on the result covers the two. The pointer owns nothing: the caller must hold the parent for as
// long as it uses the widget.
template <class T>
T* built(IWindow* parent, const char* id)
{
    return dynamic_cast<T*>(parent->findChildByID(String::fromLatin1(id), true).get());
}

TEST_F(ButtonKinds, eachElementBuildsItsWidgetWithACore)
{
    loadMain("<root><textfield id='dialog' layout='growvert'>"
             "<button id='ok' text='OK'/><checkbox id='box' text='Again'/>"
             "<selectfield id='small' text='Small'/><imagebutton id='open' text='Open'/>"
             "</textfield></root>");
    const P<IWindow> dialog = build("dialog", frame.get());

    CButton* const ok = built<CButton>(dialog.get(), "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(utf8(ok->getText()), "OK");
    // The core's class tells which kind of core the window system was asked for, which the
    // widget's own class would not show.
    EXPECT_NE(dynamic_cast<testsupport::CRecordingButtonCore*>(coreOf(ok)), nullptr);

    CCheckBox* const box = built<CCheckBox>(dialog.get(), "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(utf8(box->getText()), "Again");
    // The layout says nothing about a check mark, so the box starts unchecked.
    EXPECT_FALSE(box->isChecked());
    EXPECT_NE(dynamic_cast<testsupport::CRecordingCheckBoxCore*>(coreOf(box)), nullptr);

    CSelectField* const small = built<CSelectField>(dialog.get(), "small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(utf8(small->getText()), "Small");
    EXPECT_NE(dynamic_cast<testsupport::CRecordingSelectFieldCore*>(coreOf(small)), nullptr);

    CImageButton* const open = built<CImageButton>(dialog.get(), "open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(utf8(open->getText()), "Open");
    // Without an image attribute the button has a text and no picture; the next test covers the
    // other case.
    EXPECT_EQ(open->getImage(), nullptr);
    EXPECT_NE(dynamic_cast<testsupport::CRecordingImageButtonCore*>(coreOf(open)), nullptr);
}

TEST_F(ButtonKinds, anImageButtonShowsThePictureItsImageAttributeNames)
{
    // Declared before the build and alive to the end of the test, since the picture is loaded
    // while the button is built.
    const imagetest::ScopedTgaImages images;
    tgatest::STGAFile picture;
    picture.width = 3;
    picture.height = 2;
    // Four bytes for each of the 3 * 2 pixels, 24 in all.
    picture.pixelData = tgatest::Bytes(3 * 2 * 4, 0xff);
    // The builder's base is "/layout/", so the relative name open.tga in the layout text leads to
    // this file.
    m_files.files().setFile("/layout/open.tga", picture.bytes());
    loadMain("<root><textfield id='dialog'>"
             "<imagebutton id='open' image='open.tga'/>"
             "</textfield></root>");
    const P<IWindow> dialog = build("dialog", frame.get());

    CImageButton* const open = built<CImageButton>(dialog.get(), "open");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->getImage(), nullptr);
    EXPECT_EQ(open->getImage()->getSize(), (CSize{3, 2}));
    // The core must hold the very image object the widget returns, not just one of equal size.
    EXPECT_EQ(dynamic_cast<testsupport::CRecordingImageButtonCore*>(coreOf(open))->image, open->getImage());
}

TEST_F(ButtonKinds, selectFieldsOfOneGroupDeselectEachOther)
{
    // The names 'size' and 'Size' differ in case only and must form one group.
    loadMain("<root><textfield id='dialog'>"
             "<selectfield id='small' selectgroup='size'/><selectfield id='large' selectgroup='Size'/>"
             "<selectfield id='red' selectgroup='colour'/><selectfield id='blue' selectgroup='colour'/>"
             "</textfield></root>");
    const P<IWindow> dialog = build("dialog", frame.get());
    CSelectField* const small = built<CSelectField>(dialog.get(), "small");
    CSelectField* const large = built<CSelectField>(dialog.get(), "large");
    CSelectField* const red = built<CSelectField>(dialog.get(), "red");
    ASSERT_TRUE(small && large && red);

    // The order matters: red is selected between small and large, so the last call shows that
    // large deselects small in its own group and leaves red, in the other group, alone.
    small->setSelected(true);
    red->setSelected(true);
    large->setSelected(true);
    EXPECT_FALSE(small->isSelected());
    EXPECT_TRUE(large->isSelected());
    EXPECT_TRUE(red->isSelected());
}

// Tab walks a frame's controls that take the keyboard in layout order, also
// from the frame itself; labels stay out, and a build that is no frame
// makes no sequence.
TEST_F(ButtonKinds, aFramesKeyboardControlsFormItsFocusSequenceInLayoutOrder)
{
    loadMain("<root><frame id='main' layout='growvert'>"
             "<button id='ok'/><textfield id='label'/>"
             "<layoutgroup layout='growhorz'><checkbox id='box'/><imagebutton id='open'/></layoutgroup>"
             "<selectfield id='small'/></frame>"
             "<textfield id='panel'><button id='alone'/></textfield></root>");
    // Built without a parent, as a frame stands on its own.
    const P<IWindow> main = build("main");
    const P<IWindowSequence> sequence = main->getWindowSequence();
    ASSERT_TRUE(sequence);
    std::vector<std::string> order;
    P<IWindow> member = sequence->getFirst();
    // The sequence is circular, so the walk needs a bound. Four controls and five steps bring it
    // back to "ok", which proves the wrap-around as well as the order. The check box and the image
    // button appear in their place although they sit in a nested layout group.
    for (int step = 0; step < 5 && member; ++step, member = sequence->getNext(member.get())) {
        order.push_back(utf8(member->getID()));
        // The link must hold in both directions: the sequence lists the control, and the control
        // knows the same sequence as the frame.
        EXPECT_EQ(member->getWindowSequence().get(), sequence.get()) << order.back();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "box", "open", "small", "ok"}));
    EXPECT_FALSE(sequence->contains(built<IWindow>(main.get(), "label")));

    const P<IWindow> panel = build("panel", frame.get());
    // The button would take the keyboard, but its outermost window is no frame, so it belongs to
    // no sequence.
    EXPECT_FALSE(built<IWindow>(panel.get(), "alone")->getWindowSequence());
}

// The button marked default is the default button of the modal frame built
// round it; a frame without one has none.
TEST_F(ButtonKinds, theButtonMarkedDefaultIsItsModalFramesDefaultButton)
{
    // The button with default='false' stands beside the marked one, so the mere presence of the
    // attribute must not count.
    loadMain("<root><modalframe id='dialog' layout='growhorz'>"
             "<button id='ok' default='true'/><button id='cancel' default='false'/></modalframe>"
             "<modalframe id='notice'><button id='close'/></modalframe></root>");
    const P<IModalFrameWindow> dialog(mustCast<IModalFrameWindow>(build("dialog").get()));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getDefaultButton().get(), built<IButton>(dialog.get(), "ok"));

    const P<IModalFrameWindow> notice(mustCast<IModalFrameWindow>(build("notice").get()));
    ASSERT_TRUE(notice);
    // The notice does contain a button; being the only one does not make it the default.
    EXPECT_EQ(notice->getDefaultButton(), nullptr);
}

TEST_F(ButtonKinds, aBuiltButtonCallsTheCallbacksThatConnectButtonByIDAdds)
{
    loadMain("<root><textfield id='dialog'><button id='ok'/></textfield></root>");
    const P<IWindow> dialog = build("dialog", frame.get());
    const P<CCallLog> calls = adopt(new CCallLog);
    class CPressed : public CObject {
    public:
        // The log is shared with the test, which reads it after the press.
        explicit CPressed(P<CCallLog> into) : log(std::move(into)) {}
        void pressed(IBase*) { log->add("pressed"); }
        const P<CCallLog> log;
    };
    // Held in a local to the end of the test, so that the object behind the method callback is
    // alive when the button is pressed.
    const P<CPressed> target = adopt(new CPressed(calls));
    ASSERT_TRUE(connectButtonByID(dialog.get(), String("ok"), makeMethodCallback(target.get(), &CPressed::pressed)));

    CButton* const ok = built<CButton>(dialog.get(), "ok");
    ASSERT_NE(ok, nullptr);
    // The press starts at the core, as the platform's would, and has to travel through the button
    // to its callback list.
    dynamic_cast<testsupport::CRecordingButtonCore*>(coreOf(ok))->press();
    // Comparing the whole log shows that the callback ran exactly once.
    EXPECT_EQ(calls->take(), std::vector<std::string>{"pressed"});
}

}
