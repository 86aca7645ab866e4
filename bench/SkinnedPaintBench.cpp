// Painting 200 skinned controls, each showing a 48 x 48 RGBA picture layer
// and a text layer with its label, laid out in a grid over a 1920 x 1080
// DIB drawing: the host's virtual window parent paints its children (each
// core looks its skin up, then its layer manager paints the layer states),
// against the same pictures drawn by their animation states and the same
// labels drawn by the text tools at the same places into the same kind of
// drawing. The controls live on the tests' fake window system (headless);
// the labels are drawn in DejaVu Sans 13 px from the native font factory.
// One paint of each side into a fresh drawing is compared first: the
// pixels painted and those that differ are printed. The ratio of the
// medians is printed at the end; the target is at most 2.
#include "korvo/Cast.h"
#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageAnimation.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/native/draw/DIBDraw.h"
#include "korvo/gui/native/draw/FontFactory.h"
#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/Skins.h"
#include "korvo/gui/widgets/CTextTools.h"
#include "korvo/gui/window/CVirtualWindowParent.h"

#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/display/PinnedFonts.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

constexpr int32_t canvasWidth = 1920;
constexpr int32_t canvasHeight = 1080;
constexpr int32_t columns = 20;
constexpr int32_t rows = 10;
constexpr int32_t cellWidth = canvasWidth / columns;
constexpr int32_t cellHeight = canvasHeight / rows;
constexpr int32_t controlWidth = 88;
constexpr int32_t controlHeight = 72;
constexpr int32_t pictureSide = 48;
// The text layer's content starts below the picture.
constexpr int32_t textTop = 52;
constexpr CColor textColor{0xFFFFFF};

const char* const skinSetID = "bench";
const char* const skinID = "benchcontrol";

CRect controlRect(int32_t index)
{
    return {(index % columns) * cellWidth + (cellWidth - controlWidth) / 2,
            (index / columns) * cellHeight + (cellHeight - controlHeight) / 2, controlWidth, controlHeight};
}

// The picture layer centres the picture at the top of the control.
CPoint pictureCorner(const CRect& control)
{
    return {control.x + (controlWidth - pictureSide) / 2, control.y};
}

CPoint textCorner(const CRect& control)
{
    return {control.x, control.y + textTop};
}

String label(int32_t index)
{
    return String::fromLatin1(("Item " + std::to_string(index + 1)).c_str());
}

// A disc of colour fading across the picture, transparent outside.
P<IAnimation> pictureAnimation()
{
    static const CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
    const P<CRGBAImage> image = adopt(new CRGBAImage(format, {pictureSide, pictureSide}));
    const int32_t centre = pictureSide / 2;
    for (int32_t y = 0; y < pictureSide; ++y) {
        uint8_t* pixel = image->getFirstRow() + int64_t{y} * image->getStride();
        for (int32_t x = 0; x < pictureSide; ++x, pixel += 4) {
            const int32_t dx = x - centre;
            const int32_t dy = y - centre;
            const bool inside = dx * dx + dy * dy <= centre * centre;
            pixel[0] = static_cast<uint8_t>(x * 5);
            pixel[1] = static_cast<uint8_t>(y * 5);
            pixel[2] = 0x80;
            pixel[3] = inside ? 0xFF : 0x00;
        }
    }
    image->updateOpaque();
    return adopt<IAnimation>(new CImageAnimation(image));
}

P<IFont> labelFont()
{
    return adopt(new gui::win32::CFontFactory)
        ->createFont(String::fromLatin1Literal("DejaVu Sans"), -13, fontStylePlain, fontAntialiasOn, 0, 1);
}

P<gui::win32::CDIBDraw> freshCanvas()
{
    return adopt(new gui::win32::CDIBDraw(canvasWidth, canvasHeight));
}

// The one skin set of the package.
class CBenchSkinPackage : public CObject, public skin::ISkinPackage {
public:
    explicit CBenchSkinPackage(P<skin::CSkinSet> set) : m_set(std::move(set)) {}

    PC<skin::ISkinPackageInfo> getInfo() const override { return {}; }
    PC<skin::ISkinSet> getSkinSet(const String& id) const override
    {
        return id.isNotNull() && id == m_set->getID() ? PC<skin::ISkinSet>(m_set) : PC<skin::ISkinSet>();
    }

private:
    P<skin::CSkinSet> m_set;
};

// A kind of one state that shows the state's layers of its skin.
class CBenchControlCore : public skin::CCoreWindow {
public:
    explicit CBenchControlCore(IWindow* outerWindow) : CCoreWindow(outerWindow)
    {
        setDefaultSkinID(String::fromLatin1Literal(skinID));
        lookupSkin(false);
    }

    void loadSkinLayers() override
    {
        skin::CLayerManager& layers = getLayerManager();
        layers.clearLayers();
        const P<skin::IStateSkin> skin = stateSkin();
        if (!skin)
            return;
        const P<IConstEnum> shown = skin->getStateLayers(0);
        while (shown->hasMoreElements())
            layers.addLayer(nextAs<skin::ILayer>(shown));
    }
    void showState(bool redraw) override { switchState(stateSkin().get(), getLayerManager(), 0, 0, redraw); }

private:
    P<skin::IStateSkin> stateSkin() const { return P<skin::IStateSkin>(cast<skin::IStateSkin>(getSkin().get())); }
};

class CBenchControl : public CWindow {
public:
    CBenchControl() : CWindow(nullptr, nullptr) {}

protected:
    void createCore() override { setCore(adopt(new CBenchControlCore(this)).get()); }
};

// The skin of the controls: the picture layer, then the text layer below it.
P<skin::CSkinSet> benchSkinSet(const P<IAnimation>& picture, const P<IFont>& font)
{
    const auto pictureLayer = adopt(new skin::CAnimationLayer(1));
    pictureLayer->picture = picture;
    pictureLayer->scaled = false;
    pictureLayer->horizontalAlignment = 0.5;
    const auto textLayer = adopt(new skin::CTextLayer(2));
    textLayer->font = font;
    textLayer->textColor = textColor;
    textLayer->contentMargins.top = textTop;
    const auto buttonSkin = adopt(new skin::CButtonSkin(String::fromLatin1Literal(skinID)));
    buttonSkin->layers().addStateLayer(0, pictureLayer);
    buttonSkin->layers().addStateLayer(0, textLayer);
    const auto set = adopt(new skin::CSkinSet(String::fromLatin1Literal(skinSetID)));
    set->addSkin(buttonSkin);
    return set;
}

// A frame with a panel whose core offers the host (a virtual window parent)
// to the 200 skinned controls laid out on it.
class CSkinnedGrid {
public:
    CSkinnedGrid(const P<IAnimation>& picture, const P<IFont>& font)
    {
        m_system->log->enabled = false;
        m_frame->ensureCore();
        m_frame->setRect({0, 0, canvasWidth, canvasHeight});
        m_frame->addChild(m_panel.get(), nullptr);
        m_panel->setRect({0, 0, canvasWidth, canvasHeight});
        CRecordingCoreWindow::of(m_panel.get())->objects[virtualWindowParentKey] =
            P<IBase>(static_cast<IVirtualWindowParent*>(m_host.get()));
        const String text = String::fromLatin1Literal(skinSetID);
        m_panel->getValueList()->set(String::fromLatin1Literal("skinset"), P<IBase>(text.get()));
        skin::ISkinManager::global = m_skinManager;
        m_skinManager->setSkinPackage(adopt(new CBenchSkinPackage(benchSkinSet(picture, font))).get());
        for (int32_t index = 0; index < columns * rows; ++index) {
            const P<CBenchControl> control = adopt(new CBenchControl);
            control->setText(label(index));
            control->setRect(controlRect(index));
            m_panel->addChild(control.get(), nullptr);
            m_controls.push_back(control);
        }
    }
    ~CSkinnedGrid()
    {
        // The cores leave the host before it goes.
        for (const P<CBenchControl>& control : m_controls)
            m_panel->removeChild(control.get());
        m_controls.clear();
        skin::ISkinManager::global = nullptr;
    }
    CSkinnedGrid(const CSkinnedGrid&) = delete;
    CSkinnedGrid& operator=(const CSkinnedGrid&) = delete;

    CVirtualWindowParent& host() { return *m_host; }

private:
    ScopedMutexFactory m_mutexFactory;
    P<CFakeWindowSystem> m_system = adopt(new CFakeWindowSystem("bench"));
    ScopedDefaultWindowSystem m_defaultWindowSystem{m_system.get()};
    P<CTestTopLevelWindow> m_frame = makeWindow<CTestTopLevelWindow>("frame");
    P<CTestWindow> m_panel = makeWindow("panel");
    P<CVirtualWindowParent> m_host = adopt(new CVirtualWindowParent(m_panel.get()));
    P<skin::ISkinManager> m_skinManager = adopt<skin::ISkinManager>(new skin::CSkinManager);
    std::vector<P<CBenchControl>> m_controls;
};

// The same pictures and labels at the same places, each picture with an
// animation state of its own as a layer keeps one.
class CDirectGrid {
public:
    CDirectGrid(const P<IAnimation>& picture, P<IFont> font) : m_font(std::move(font))
    {
        for (int32_t index = 0; index < columns * rows; ++index) {
            const CRect rect = controlRect(index);
            m_items.push_back({picture->createState(), pictureCorner(rect), textCorner(rect), label(index)});
        }
    }

    void paint(IDraw& draw)
    {
        draw.setFont(m_font);
        draw.setColor(textColor);
        CTextTools tools(&draw);
        for (const SItem& item : m_items) {
            item.playback->draw(&draw, item.pictureCorner, nullptr);
            tools.drawLine(nullptr, &draw, item.textCorner, item.label);
        }
    }

private:
    struct SItem {
        P<IAnimationState> playback;
        CPoint pictureCorner;
        CPoint textCorner;
        String label;
    };

    P<IFont> m_font;
    std::vector<SItem> m_items;
};

void paintSkinnedControls(benchmark::State& state)
{
    CSkinnedGrid grid(pictureAnimation(), labelFont());
    const P<gui::win32::CDIBDraw> canvas = freshCanvas();
    for (auto _ : state)
        grid.host().paintChildren(canvas.get());
}
BENCHMARK(paintSkinnedControls)->Unit(benchmark::kMillisecond)->Repetitions(5);

void paintPicturesAndTextsDirectly(benchmark::State& state)
{
    CDirectGrid grid(pictureAnimation(), labelFont());
    const P<gui::win32::CDIBDraw> canvas = freshCanvas();
    for (auto _ : state)
        grid.paint(*canvas);
}
BENCHMARK(paintPicturesAndTextsDirectly)->Unit(benchmark::kMillisecond)->Repetitions(5);

struct SComparison {
    int64_t painted = 0;
    int64_t differing = 0;
};

// One paint of each side into a fresh (black) drawing: the pixels the
// direct side painted, and those in which the two differ.
SComparison compareOnePaint()
{
    const P<IAnimation> picture = pictureAnimation();
    const P<IFont> font = labelFont();
    const P<gui::win32::CDIBDraw> skinned = freshCanvas();
    {
        CSkinnedGrid grid(picture, font);
        grid.host().paintChildren(skinned.get());
    }
    const P<gui::win32::CDIBDraw> direct = freshCanvas();
    CDirectGrid(picture, font).paint(*direct);
    const P<IRGBAImage> left = skinned->getImage();
    const P<IRGBAImage> right = direct->getImage();
    static constexpr uint8_t black[4] = {0, 0, 0, 0xFF};
    SComparison comparison;
    for (int32_t y = 0; y < canvasHeight; ++y) {
        const uint8_t* leftRow = left->getFirstRow() + int64_t{y} * left->getStride();
        const uint8_t* rightRow = right->getFirstRow() + int64_t{y} * right->getStride();
        for (int32_t x = 0; x < canvasWidth; ++x) {
            comparison.painted += std::memcmp(rightRow + x * 4, black, 4) != 0 ? 1 : 0;
            comparison.differing += std::memcmp(leftRow + x * 4, rightRow + x * 4, 4) != 0 ? 1 : 0;
        }
    }
    return comparison;
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    benchmark::Initialize(&argc, argv);
    const SComparison comparison = compareOnePaint();
    std::printf("%d skinned controls (%d x %d picture, label) on %d x %d\n", columns * rows, pictureSide,
                pictureSide, canvasWidth, canvasHeight);
    std::printf("One paint: %lld pixels painted, %lld of the pixels differ between the sides\n",
                static_cast<long long>(comparison.painted), static_cast<long long>(comparison.differing));
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "paintSkinnedControls", "paintPicturesAndTextsDirectly", 2.0);
    benchmark::Shutdown();
    return 0;
}
