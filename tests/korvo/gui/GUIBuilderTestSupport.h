// What the GUI builder's tests share: layout files in memory under
// "memory:/layout/", a builder with that folder as its base, on the fake
// window system, and stand-in kinds for the widgets that come later.
#pragma once

#include "LoaderTestSupport.h"
#include "korvo/Errors.h"
#include "korvo/gui/Button.h"
#include "korvo/gui/CGUIBuilder.h"
#include "korvo/gui/GUIComponentKinds.h"
#include "korvo/gui/SelectField.h"
#include "korvo/gui/WindowSequence.h"
#include "support/FakeWindowSystemTest.h"
#include "support/StringText.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace guibuildertest {

// A push button: a test window with a callback list.
class CStandInButton : public testsupport::CTestWindow, public virtual korvo::gui::IButton {
public:
    using CTestWindow::CTestWindow;
    ~CStandInButton() override { korvo::clearCallbacks(m_callbacks); }
    CStandInButton(const CStandInButton&) = delete;
    CStandInButton& operator=(const CStandInButton&) = delete;

    korvo::CCallbackRecord*& getCallbacks() override { return m_callbacks; }

private:
    korvo::CCallbackRecord* m_callbacks = nullptr;
};

// A select field that keeps the group it was joined to.
class CStandInSelectField : public testsupport::CTestWindow, public virtual korvo::gui::ISelectField {
public:
    using CTestWindow::CTestWindow;

    void setSelectGroup(korvo::gui::IWindowSequence* group) override { selectGroup = group; }

    korvo::P<korvo::gui::IWindowSequence> selectGroup;
};

// A scroll panel: a test window holding its content panel as its only child.
class CStandInScrollPanel : public testsupport::CTestWindow {
public:
    explicit CStandInScrollPanel(const korvo::IValueList* properties) : CTestWindow(properties)
    {
        addChild(content.get(), nullptr);
    }

    const korvo::P<testsupport::CTestWindow> content = korvo::adopt(new testsupport::CTestWindow);
};

// Reads the elements of the kind "probe" for a test.
inline std::function<void(const korvo::gui::CLayoutElement&)> probeReader;

// Registers the stand-in kinds ("button", "selectfield", "scrollpanel",
// "textfield", "probe") for the life of the object.
class ScopedStandInKinds {
public:
    ScopedStandInKinds();
    ~ScopedStandInKinds();
    ScopedStandInKinds(const ScopedStandInKinds&) = delete;
    ScopedStandInKinds& operator=(const ScopedStandInKinds&) = delete;
};

inline korvo::gui::SMadeElement makeButton(korvo::gui::IComponentBuild& build)
{
    return korvo::gui::SMadeElement::component(korvo::adopt(new CStandInButton(build.getProperties())));
}

inline korvo::gui::SMadeElement makeSelectField(korvo::gui::IComponentBuild& build)
{
    const korvo::P<CStandInSelectField> field = korvo::adopt(new CStandInSelectField(build.getProperties()));
    build.enterSelectGroup(build.getElement().getLowerCaseText("selectgroup"), field.get());
    return korvo::gui::SMadeElement::component(field);
}

inline korvo::gui::SMadeElement makeScrollPanel(korvo::gui::IComponentBuild& build)
{
    const korvo::P<CStandInScrollPanel> panel = korvo::adopt(new CStandInScrollPanel(build.getProperties()));
    return korvo::gui::SMadeElement::component(panel, panel->content);
}

inline korvo::gui::SMadeElement makeTextField(korvo::gui::IComponentBuild& build)
{
    return korvo::gui::SMadeElement::component(korvo::adopt(new testsupport::CTestWindow(build.getProperties())));
}

inline korvo::gui::SMadeElement makeProbe(korvo::gui::IComponentBuild& build)
{
    if (probeReader)
        probeReader(build.getElement());
    return makeTextField(build);
}

inline ScopedStandInKinds::ScopedStandInKinds()
{
    using korvo::String;
    korvo::gui::registerComponentKind(String::fromLatin1Literal("button"), makeButton);
    korvo::gui::registerComponentKind(String::fromLatin1Literal("selectfield"), makeSelectField);
    korvo::gui::registerComponentKind(String::fromLatin1Literal("scrollpanel"), makeScrollPanel);
    korvo::gui::registerComponentKind(String::fromLatin1Literal("textfield"), makeTextField);
    korvo::gui::registerComponentKind(String::fromLatin1Literal("probe"), makeProbe);
}

inline ScopedStandInKinds::~ScopedStandInKinds()
{
    using korvo::String;
    for (const char* kind : {"button", "selectfield", "scrollpanel", "textfield", "probe"})
        korvo::gui::unregisterComponentKind(String::fromLatin1Literal(kind));
    probeReader = nullptr;
}

// Layout files in memory and a builder whose base is their folder.
class GUIBuilderTest : public testsupport::FakeWindowSystemTest {
protected:
    GUIBuilderTest() { builder->setBaseURI(m_files.uriOf("/layout/").get()); }

    void file(const std::string& name, const std::string& text) { m_files.files().setFile("/layout/" + name, text); }
    void load(const std::string& name)
    {
        builder->loadFile(korvo::makeURI(korvo::String::fromLatin1(name.c_str())).get());
    }
    // Loads one file "main.xml" with the text.
    void loadMain(const std::string& text)
    {
        file("main.xml", text);
        load("main.xml");
    }
    korvo::P<korvo::gui::IWindow> build(const char* id, korvo::gui::IWindow* parent = nullptr,
                                        korvo::IValueList* properties = nullptr)
    {
        return builder->buildComponent(korvo::String::fromLatin1Literal(id), parent,
                                       korvo::PFrail<korvo::IValueList>(properties, false));
    }
    // The description of the error that the action raises; "no error" when
    // it raises none.
    template <class TError = korvo::CException>
    std::string errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const TError& error) {
            return testsupport::utf8(error.getDescription());
        }
        return "no error";
    }

    loadertest::ScopedMemoryFiles m_files;
    ScopedStandInKinds m_kinds;
    const korvo::P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
};

}
