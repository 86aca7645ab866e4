// What the GUI builder's tests share: layout files in memory under
// "memory:/layout/", a builder with that folder as its base, on the fake
// window system, and stand-in kinds for the widgets that come later (the
// button and select field kinds are the real ones).
#pragma once

#include "korvo/Errors.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/builder/GUIBuilderKinds.h"
#include "korvo/gui/builder/GUIComponentKinds.h"
#include "korvo/gui/image/LoaderTestSupport.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/window/WindowSequence.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace guibuildertest {

// Reads the elements of the kind "probe" for a test.
inline std::function<void(const korvo::gui::CLayoutElement&)> probeReader;

// Registers the stand-in kinds ("textfield", "probe") for the
// life of the object; the kinds they stand in for come back afterwards.
class ScopedStandInKinds {
public:
    ScopedStandInKinds();
    ~ScopedStandInKinds();
    ScopedStandInKinds(const ScopedStandInKinds&) = delete;
    ScopedStandInKinds& operator=(const ScopedStandInKinds&) = delete;

private:
    void standIn(const char* kind, korvo::gui::ComponentMaker maker);

    // Each kind with the maker it had before; null for none.
    std::vector<std::pair<const char*, korvo::gui::ComponentMaker>> m_replaced;
};

// A real button, for tests that register a kind of their own.
inline korvo::gui::SMadeElement makeButton(korvo::gui::IComponentBuild& build)
{
    return korvo::gui::SMadeElement::component(
        korvo::adopt(new korvo::gui::CButton(build.getProperties(), nullptr)));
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
    standIn("textfield", makeTextField);
    standIn("probe", makeProbe);
}

inline ScopedStandInKinds::~ScopedStandInKinds()
{
    for (const auto& [kind, previous] : m_replaced) {
        const korvo::String name = korvo::String::fromLatin1(kind);
        if (previous)
            korvo::gui::registerComponentKind(name, previous);
        else
            korvo::gui::unregisterComponentKind(name);
    }
    probeReader = nullptr;
}

inline void ScopedStandInKinds::standIn(const char* kind, korvo::gui::ComponentMaker maker)
{
    m_replaced.emplace_back(kind, korvo::gui::findComponentKindByKey(kind));
    korvo::gui::registerComponentKind(korvo::String::fromLatin1(kind), maker);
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
