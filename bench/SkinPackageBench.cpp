// Loading a skin package of 60 TGA pictures (64 x 64) named by a skin.xml of
// 500 lines, against loading the same 60 pictures alone through the
// animation manager; both read files served from memory. The description
// names no fonts, so no window system is needed. The ratio of the
// medians is printed at the end: the description should add at most half.
// The parse of the description alone, as the package reader parses it, is
// printed against the pictures too: a part of the load no reader can skip.
#include "korvo/StreamManager.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/TGAImageLoader.h"
#include "korvo/gui/skinned/SkinPackage.h"

#include "support/MedianReporter.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

constexpr int pictureCount = 60;
constexpr int descriptionLines = 500;
constexpr uint16_t pictureSide = 64;

std::vector<uint8_t> picture()
{
    std::vector<uint8_t> bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, pictureSide, 0, pictureSide, 0, 32, 0x28};
    bytes.insert(bytes.end(), size_t{pictureSide} * pictureSide * 4, 0x7F);
    return bytes;
}

std::string pictureName(int index)
{
    return "images/p" + std::to_string(index) + ".tga";
}

// Button skins of four layers each, one picture layer per line, until the
// file has its lines; the layers name the pictures in turn.
std::string description()
{
    std::string text = "<?xml version=\"1.0\"?>\n<skinpackage>\n<skininfo name=\"Bench\"/>\n<skinset id=\"main\">\n";
    int lines = 4;
    int layer = 0;
    for (int skin = 0; lines + 2 < descriptionLines; ++skin) {
        text += "<buttonskin id=\"b" + std::to_string(skin) + "\">\n";
        ++lines;
        for (int i = 0; i < 4 && lines + 3 < descriptionLines; ++i, ++lines, ++layer)
            text += "  <animlayer states=\"normal, hover\" transitions=\"*-down\"><file uri=\""
                + pictureName(layer % pictureCount)
                + "\"/><contentmargins left=\"2\" leftfactor=\"0.5\"/><scalemargins left=\"4\" "
                  "right=\"4\"/></animlayer>\n";
        text += "</buttonskin>\n";
        ++lines;
    }
    return text + "</skinset>\n</skinpackage>\n";
}

class CSkinWorld {
public:
    CSkinWorld()
    {
        IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
        IStreamManager::global->addStreamFactory(m_files);
        animationManager = adopt<IAnimationManager>(new CAnimationManager);
        animationManager->addLoader(adopt(new CImageAnimationLoader(adopt(new CTGAImageLoader))));
        const std::vector<uint8_t> bytes = picture();
        for (int i = 0; i < pictureCount; ++i)
            m_files->setFile("/skin/" + pictureName(i), bytes);
        const std::string text = description();
        m_files->setFile("/skin/skin.xml", std::vector<uint8_t>(text.begin(), text.end()));
    }
    ~CSkinWorld()
    {
        animationManager = nullptr;
        IStreamManager::global = nullptr;
    }
    CSkinWorld(const CSkinWorld&) = delete;
    CSkinWorld& operator=(const CSkinWorld&) = delete;

    P<IURI> folder() const { return m_files->uriOf("/skin/"); }
    P<IURI> pictureURI(int index) const { return m_files->uriOf("/skin/" + pictureName(index)); }

private:
    ScopedMutexFactory m_mutexFactory;
    P<CMemoryStreamFactory> m_files = adopt(new CMemoryStreamFactory);
};

void loadSkinPackage(benchmark::State& state)
{
    CSkinWorld world;
    const P<skin::CSkinPackageInfo> info = adopt(new skin::CSkinPackageInfo);
    skin::loadSkinPackageInfo(*info, *world.folder());
    for (auto _ : state) {
        const P<skin::ISkinPackage> package = info->loadPackage();
        benchmark::DoNotOptimize(package->getSkinSet(String::fromLatin1Literal("main")));
    }
}
BENCHMARK(loadSkinPackage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void loadPicturesAlone(benchmark::State& state)
{
    CSkinWorld world;
    std::vector<P<IURI>> uris;
    for (int i = 0; i < pictureCount; ++i)
        uris.push_back(world.pictureURI(i));
    for (auto _ : state) {
        for (const P<IURI>& uri : uris)
            benchmark::DoNotOptimize(mustLoadAnimation(uri.get(), nullptr, true));
    }
}
BENCHMARK(loadPicturesAlone)->Unit(benchmark::kMillisecond)->Repetitions(5);

void parseDescriptionAlone(benchmark::State& state)
{
    const std::string text = description();
    for (auto _ : state) {
        TiXmlDocument document;
        document.SetTabSize(0);
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(parseDescriptionAlone)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("skin.xml: %d lines naming %d pictures of %d x %d\n", descriptionLines, pictureCount, pictureSide,
                pictureSide);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "loadSkinPackage", "loadPicturesAlone", 1.5);
    const double pictures = reporter.median("loadPicturesAlone");
    if (pictures > 0)
        std::printf("%-28s / %-28s = %5.2f (the XML alone)\n", "parseDescriptionAlone", "loadPicturesAlone",
                    reporter.median("parseDescriptionAlone") / pictures);
    benchmark::Shutdown();
    return 0;
}
