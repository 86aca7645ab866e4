// Fixtures of the shell's dialog tests on the fake window system.
// LayoutFixture: the tests' system service, a stream manager that reads the
// in-memory files of `layouts`, and a GUI builder loaded with the layout
// text a test gives. AppDialogFixture adds a fake application object that
// hands out that builder and `icon`, and message boxes that answer from a
// script.
#pragma once

#include "lumivex/support/FakeApp.h"

#include "korvo/Object.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/MessageBox.h"
#include "support/MemoryStreams.h"
#include "support/StringText.h"
#include "support/TestSystem.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingFrameCore.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace shelltest {

class LayoutFixture : public testsupport::FakeWindowSystemTest {
protected:
    LayoutFixture() : m_previousStreams(korvo::IStreamManager::global)
    {
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(layouts);
    }
    ~LayoutFixture() override { korvo::IStreamManager::global = m_previousStreams; }

    // Loads the text into the builder as the layout file of that name.
    void loadLayout(const std::string& fileName, const std::string& text)
    {
        layouts->setFile(fileName, text);
        builder->loadFile(layouts->uriOf(fileName).get());
    }

    static testsupport::CRecordingModalFrameCore* modalCoreOf(korvo::gui::IWindow* frame)
    {
        return dynamic_cast<testsupport::CRecordingModalFrameCore*>(frame->getPlatformCore().get());
    }

    // Presses the button with the ID below the window, as the user would.
    static void press(korvo::gui::IWindow& window, const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found = window.findChildByID(korvo::String::fromLatin1(id), true);
        auto* button = korvo::cast<korvo::gui::IButton>(found.get());
        ASSERT_NE(button, nullptr) << id;
        korvo::callCallbacks(button->getCallbacks(), button);
    }

    testsupport::ScopedGlobalSystem m_system{korvo::adopt(new testsupport::CTestSystem)};
    const korvo::P<korvo::IStreamManager> m_previousStreams;
    const korvo::P<testsupport::CMemoryStreamFactory> layouts = korvo::adopt(new testsupport::CMemoryStreamFactory);
    korvo::P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    const korvo::P<korvo::IURI> icon = layouts->uriOf("program.ico");
};

// Shows nothing: records every box and answers with the next scripted
// answer, OK once the script is used up.
class CScriptedMessageBoxes : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    struct SShown {
        korvo::gui::IWindow* owner;
        std::string title;
        std::string text;
        int32_t iconKind;
        int32_t buttonSet;
    };

    std::deque<int32_t> answers;
    std::vector<SShown> shown;

    korvo::P<korvo::gui::IMessageBox> createMessageBox(const korvo::String&, const korvo::String&, int32_t,
                                                       int32_t) override
    {
        ADD_FAILURE() << "boxes are shown through showMessageBox";
        return {};
    }
    int32_t showMessageBox(korvo::gui::IWindow* owner, const korvo::String& title, const korvo::String& text,
                           int32_t iconKind, int32_t buttonSet) override
    {
        shown.push_back({owner, testsupport::utf8(title), testsupport::utf8(text), iconKind, buttonSet});
        if (answers.empty())
            return korvo::gui::messageBoxAnswerOk;
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class AppDialogFixture : public LayoutFixture {
protected:
    AppDialogFixture() : m_previousBoxes(std::exchange(korvo::gui::messageBoxFactory, messageBoxes)) {}
    ~AppDialogFixture() override { korvo::gui::messageBoxFactory = m_previousBoxes; }

    const korvo::P<CFakeApp> app = korvo::adopt(new CFakeApp(builder, icon));
    ScopedApp m_app{app};
    const korvo::P<CScriptedMessageBoxes> messageBoxes = korvo::adopt(new CScriptedMessageBoxes);

private:
    korvo::P<korvo::gui::IMessageBoxFactory> m_previousBoxes;
};

}
