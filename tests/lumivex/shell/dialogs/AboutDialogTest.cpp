/*
 * Builds the about dialog from a small in-memory layout and checks the texts it fills in, its
 * owner and icon, its position and the result of its modal loop. The fixture's constructor loads
 * the layout ahead of the test body, because the dialog looks up its frame and children there by
 * id. A test then makes a dialog, reads the children back through childText or scripts a button
 * press, and compares. Two tests replace shared state for a while: one the global string
 * localizer, the other the current application.
 */
#include "lumivex/shell/dialogs/AboutDialog.h"

#include "lumivex/support/DialogTestSupport.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using korvo::P;
using testsupport::utf8;

constexpr const char* aboutLayout = R"(<root>
  <modalframe id="aboutBox" text="About" layout="growvert">
    <textfield id="boldText"/>
    <textarea id="normalText"/>
    <button id="okButton" text="OK"/>
  </modalframe>
</root>)";

const std::string rightsLines = "\xc2\xa9 2026 Quillomar. All rights reserved.\nwww.quillomar.com\n";

class AboutDialog : public shelltest::AppDialogFixture {
protected:
    AboutDialog() { loadLayout("about.xml", aboutLayout); }

    // The lookup result is dereferenced at once, so the id must name a child that aboutLayout
    // declares.
    static std::string childText(lvx::CAboutDialog& dialog, const char* id)
    {
        return utf8(dialog.getFrame()->findChildByID(korvo::String::fromLatin1(id), true)->getText());
    }
};

TEST_F(AboutDialog, showsTheProgramLineWithTheVersionAndTheRightsNotice)
{
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(frame.get()));
    EXPECT_EQ(childText(*dialog, "boldText"), "Quillomar Lumivex 3, Version 3.03\n\n" + rightsLines);
    EXPECT_EQ(dialog->getFrame()->getOwner().get(), static_cast<korvo::gui::IWindow*>(frame.get()));
    const korvo::IValueList* arguments = coreOf(dialog->getFrame())->creationProperties.get();
    ASSERT_NE(arguments, nullptr);
    EXPECT_EQ(testsupport::textOf(arguments->getURI(korvo::String::fromLatin1("iconURI"), nullptr).get()),
              testsupport::textOf(icon.get()));
}

// The library list named a library the program does not use and left out
// most of those it links.
TEST_F(AboutDialog, listsTheLibrariesTheProgramLinksWithTheirHomePages)
{
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(nullptr));
    EXPECT_EQ(childText(*dialog, "normalText"),
              "This program uses the following software libraries:\n"
              "FreeImage (https://freeimage.sourceforge.io)\n"
              "Exiv2 (https://exiv2.org)\n"
              "libmng (https://libmng.com)\n"
              "wxWidgets (https://www.wxwidgets.org)\n"
              "TinyXML (http://www.grinninglizard.com/tinyxml)\n"
              "GTK (https://www.gtk.org)\n"
              "cairo (https://www.cairographics.org)\n"
              "Pango (https://pango.gnome.org)\n");
}

TEST_F(AboutDialog, aTranslationWithoutTheVersionPlaceholderShowsNoVersion)
{
    const P<korvo::IStringLocalizer> translations =
        korvo::adopt<korvo::IStringLocalizer>(new korvo::CStringLocalizer);
    translations->setText(korvo::String::fromLatin1("lvx.AboutBox.Version"), korvo::String::fromLatin1("Ausgabe"));
    translations->setText(korvo::String::fromLatin1("lvx.AboutBox.UseLibraries"),
                          korvo::String::fromLatin1("Benutzte Bibliotheken:"));
    // The translations are global only while the constructor runs. The texts are compared after
    // the old localizer is back, so the dialog must have fixed them during construction.
    const P<korvo::IStringLocalizer> before = std::exchange(korvo::IStringLocalizer::global, translations);
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(frame.get()));
    korvo::IStringLocalizer::global = before;

    EXPECT_EQ(childText(*dialog, "boldText"), "Quillomar Lumivex 3, Ausgabe\n\n" + rightsLines);
    // With a start position of 0, rfind can match only at index 0, which makes this a starts-with
    // test that ignores the rest of the list.
    EXPECT_EQ(childText(*dialog, "normalText").rfind("Benutzte Bibliotheken:\nFreeImage (", 0), 0u);
}

TEST_F(AboutDialog, okEndsTheBoxWithOne)
{
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(frame.get()));
    testsupport::CRecordingModalFrameCore* core = modalCoreOf(dialog->getFrame());
    ASSERT_NE(core, nullptr);
    // The press has to be queued before runModal, which plays the script from inside the modal
    // loop.
    core->script.push_back([&] { press(*dialog->getFrame(), "okButton"); });
    EXPECT_EQ(dialog->getFrame()->runModal(), 1);
}

TEST_F(AboutDialog, isCentredOnItsOwner)
{
    frame->setRect({100, 50, 600, 400});
    const P<lvx::CAboutDialog> dialog = korvo::adopt(new lvx::CAboutDialog(frame.get()));
    const korvo::CRect box = dialog->getFrame()->getRect();
    EXPECT_EQ(box.x, 100 + (600 - box.width) / 2);
    EXPECT_EQ(box.y, 50 + (400 - box.height) / 2);
}

TEST_F(AboutDialog, refusesAnAboutBoxThatIsNoModalFrame)
{
    // The entry has the right id but is a plain frame, so the lookup finds it and the cast to a
    // modal frame is what fails. The fixture's own layout stays untouched, because ScopedApp puts
    // an application with this builder in place.
    const P<korvo::gui::CGUIBuilder> plain = korvo::adopt(new korvo::gui::CGUIBuilder);
    layouts->setFile("plain.xml", std::string("<root><frame id='aboutBox'/></root>"));
    plain->loadFile(layouts->uriOf("plain.xml").get());
    const shelltest::ScopedApp otherApp(korvo::adopt<lvx::IApp>(new shelltest::CFakeApp(plain, icon)));
    EXPECT_THROW(lvx::CAboutDialog(nullptr), korvo::CCastError);
}

}
