// What the tests of the effects and colour-correction tools share: the
// image processor's fixture (real picture files in a temporary folder), the
// tool groups built from a shipped skin's layout files on the fake window
// system, a picture panel that records what the tools ask of it, and a fake
// main window as the tools' reactor that ends a tool's run as the main
// window does.
#pragma once

#include "lumivex/mainwindow/picture/ImageProcessorFixture.h"

#include "korvo/Callbacks.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "lumivex/mainwindow/picture/AdvancedReactor.h"
#include "lumivex/mainwindow/picture/EffectsReactor.h"
#include "lumivex/mainwindow/toolpanels/EditToolFactories.h"
#include "support/FileText.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace tooltest {

using processortest::SPixel;

// Records its calls in order: "changed", "finished 0", "finished 1".
class CFakeToolReactor : public korvo::CObject, public lvx::IEffectsReactor, public lvx::IAdvancedReactor {
public:
    void onToolFinished(int32_t result) override
    {
        calls.push_back("finished " + std::to_string(result));
        if (endRun)
            endRun();
    }
    void onImageChanged() override
    {
        calls.push_back("changed");
        if (processor)
            processor->setResultDirty();
    }
    korvo::P<korvo::gui::IWindow> getToolWindow() override { return toolWindow; }

    std::vector<std::string> calls;
    korvo::P<korvo::gui::IWindow> toolWindow;
    // The main window's part: the processor's result is marked on every
    // change, and the tool's run ends with the tool.
    lvx::CImageProcessor* processor = nullptr;
    std::function<void()> endRun;
};

// Records the calls of the tools in order.
class CRecordingPanel : public processortest::CFakePanel {
public:
    void repaint() override { calls.push_back("repaint"); }
    void paintImage(korvo::gui::IDraw*) override { calls.push_back("paintImage"); }
    void captureMouse(korvo::gui::IMouseButtonEvent*) override { calls.push_back("captureMouse"); }
    void mouseMoveHook(korvo::gui::IMouseMoveEvent*) override { calls.push_back("mouseMoveHook"); }

    std::vector<std::string> calls;
};

// The two tool groups inside one frame, "toolPanels", as in the main window.
constexpr const char* toolPanelsLayout = R"(<layouts>
  <frame id="toolPanels" layout="growvert">
    <layoutgroup id="toolEffects" layout="growvert">
      <include uri="toolEffects.inc.xml"/>
    </layoutgroup>
    <layoutgroup id="toolAdvanced" layout="growvert">
      <include uri="toolAdvanced.inc.xml"/>
    </layoutgroup>
  </frame>
</layouts>)";

class ToolPanelTest : public processortest::ImageProcessorTest {
protected:
    ToolPanelTest() : m_previousStreams(korvo::IStreamManager::global)
    {
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(layouts);
        builder->setBaseURI(layouts->uriOf("/layout/").get());
    }
    ~ToolPanelTest() override { korvo::IStreamManager::global = m_previousStreams; }

    // Builds the tool frame from the given layout, its includes taken from
    // the shipped skin's layout folder, and makes it the reactor's window.
    void buildTools(const std::string& skin = "Daylight", const std::string& layout = toolPanelsLayout)
    {
        for (const char* include : {"toolEffects.inc.xml", "toolAdvanced.inc.xml"}) {
            layouts->setFile(
                std::string("/layout/") + include,
                testsupport::readText(std::string(LUMIVEX_SKINS_SOURCE_FOLDER) + "/" + skin + "/layout/" + include));
        }
        layouts->setFile("/layout/tools.xml", layout);
        builder->loadFile(layouts->uriOf("/layout/tools.xml").get());
        reactor->toolWindow =
            builder->buildComponent(korvo::String("toolPanels"), nullptr, korvo::PFrail<korvo::IValueList>());
    }

    // The picture open with the two tools made by the program's factories;
    // the reactor marks its result and ends the run as the main window does.
    korvo::P<lvx::CImageProcessor> openWithTools(const std::string& name, void (lvx::CImageProcessor::*endRun)())
    {
        lvx::SEditToolFactories factories;
        lvx::fillEffectsAndColorTuneFactories(factories);
        const korvo::P<lvx::CImageProcessor> processor = korvo::adopt(
            new lvx::CImageProcessor(*uri(name), *panel, nullptr, reactor.get(), reactor.get(), nullptr, factories));
        reactor->processor = processor.get();
        reactor->endRun = [raw = processor.get(), endRun] { (raw->*endRun)(); };
        return processor;
    }
    // The reactor forgets the processor.
    void letGo()
    {
        reactor->processor = nullptr;
        reactor->endRun = nullptr;
    }

    template <class TControl>
    TControl& control(const char* id)
    {
        const korvo::P<korvo::gui::IWindow> found =
            reactor->toolWindow->findChildByID(korvo::String::fromLatin1(id), true);
        auto* typed = korvo::cast<TControl>(found.get());
        if (!typed)
            throw korvo::CNoSuchObjectError(korvo::String::fromLatin1(id));
        return *typed;
    }

    // As the user presses it.
    void press(const char* id)
    {
        korvo::gui::IButton& button = control<korvo::gui::IButton>(id);
        korvo::callCallbacks(button.getCallbacks(), &button);
    }

    // As the user drags the knob there.
    void moveSlider(const char* id, double position)
    {
        korvo::gui::ISliderBar& slider = control<korvo::gui::ISliderBar>(id);
        slider.setSliderPosition(position);
        korvo::callCallbacks(slider.getCallbacks(), &slider);
    }

    double sliderPosition(const char* id) { return control<korvo::gui::ISliderBar>(id).getSliderPosition(); }

    std::vector<SPixel> workingPixels() const
    {
        return historytest::pixelsOf(*historytest::ScopedWorkingPicture::current());
    }

    testsupport::ScopedMutexFactory m_mutexFactory;
    korvo::P<testsupport::CFakeWindowSystem> native = korvo::adopt(new testsupport::CFakeWindowSystem("native"));
    testsupport::ScopedDefaultWindowSystem m_defaultWindowSystem{native.get()};
    const korvo::P<testsupport::CMemoryStreamFactory> layouts = korvo::adopt(new testsupport::CMemoryStreamFactory);
    korvo::P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    korvo::P<CFakeToolReactor> reactor = korvo::adopt(new CFakeToolReactor);
    korvo::P<CRecordingPanel> toolPanel = korvo::adopt(new CRecordingPanel);

private:
    korvo::P<korvo::IStreamManager> m_previousStreams;
};

}
