#include "redeye/HaarCascade.h"

#include "korvo/Errors.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace imgu {

namespace {

// The largest window side a cascade may declare: the shipped ones are 20 to
// 40 pixels.
constexpr int32_t largestWindowSide = 1000;

class CCascadeReader {
public:
    explicit CCascadeReader(const std::string& path) : m_path(path) {}

    SHaarCascade read()
    {
        TiXmlDocument document(m_path.c_str());
        if (!document.LoadFile())
            fail(std::string("cannot be read as XML (") + document.ErrorDesc() + ")");
        const TiXmlElement* root = document.RootElement();
        const TiXmlElement* cascade = root ? root->FirstChildElement("cascade") : nullptr;
        if (!cascade)
            fail("holds no cascade");
        if (textOf(cascade, "stageType") != "BOOST" || textOf(cascade, "featureType") != "HAAR")
            fail("is no boosted cascade of Haar features");
        SHaarCascade result;
        result.windowWidth = integerOf(cascade, "width");
        result.windowHeight = integerOf(cascade, "height");
        if (result.windowWidth < 3 || result.windowHeight < 3 || result.windowWidth > largestWindowSide
            || result.windowHeight > largestWindowSide)
            fail("declares a window of a wrong size");
        readFeatures(mustFind(cascade, "features"), result);
        readStages(mustFind(cascade, "stages"), result);
        if (result.stages.empty())
            fail("holds no stage");
        return result;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw korvo::CError(korvo::String(("The eye finder's cascade " + m_path + " " + what + ".").c_str()));
    }

    const TiXmlElement* mustFind(const TiXmlElement* parent, const char* name) const
    {
        const TiXmlElement* child = parent->FirstChildElement(name);
        if (!child)
            fail(std::string("lacks its ") + name);
        return child;
    }

    std::string textOf(const TiXmlElement* parent, const char* name) const
    {
        const char* text = mustFind(parent, name)->GetText();
        return text ? text : "";
    }

    std::vector<double> numbersOf(const TiXmlElement* parent, const char* name) const
    {
        return numbersIn(textOf(parent, name).c_str(), name);
    }

    // The numbers of the text, apart by white space.
    std::vector<double> numbersIn(const char* text, const char* name) const
    {
        std::vector<double> numbers;
        const char* next = text;
        while (true) {
            while (*next == ' ' || *next == '\n' || *next == '\r' || *next == '\t')
                ++next;
            if (*next == '\0')
                return numbers;
            char* end = nullptr;
            errno = 0;
            const double number = std::strtod(next, &end);
            if (end == next || errno != 0 || !std::isfinite(number))
                fail(std::string("holds a number it cannot read in ") + name);
            numbers.push_back(number);
            next = end;
        }
    }

    int32_t integerOf(const TiXmlElement* parent, const char* name) const
    {
        const std::vector<double> numbers = numbersOf(parent, name);
        if (numbers.size() != 1)
            fail(std::string("holds no single number in ") + name);
        return toInteger(numbers[0], name);
    }

    int32_t toInteger(double number, const char* name) const
    {
        if (number != std::trunc(number) || std::fabs(number) > 1.0e9)
            fail(std::string("holds no whole number in ") + name);
        return static_cast<int32_t>(number);
    }

    void readFeatures(const TiXmlElement* features, SHaarCascade& cascade) const
    {
        for (const TiXmlElement* item = features->FirstChildElement("_"); item;
             item = item->NextSiblingElement("_")) {
            if (const TiXmlElement* tilted = item->FirstChildElement("tilted");
                tilted && tilted->GetText() && std::strcmp(tilted->GetText(), "0") != 0)
                fail("holds tilted features");
            SHaarFeature feature;
            for (const TiXmlElement* rect = mustFind(item, "rects")->FirstChildElement("_"); rect;
                 rect = rect->NextSiblingElement("_")) {
                if (feature.rectCount == maximumHaarRects)
                    fail("holds a feature of too many rectangles");
                feature.rects[static_cast<size_t>(feature.rectCount++)] = rectOf(rect, cascade);
            }
            if (feature.rectCount == 0)
                fail("holds a feature without rectangles");
            cascade.features.push_back(feature);
        }
    }

    SHaarRect rectOf(const TiXmlElement* rect, const SHaarCascade& cascade) const
    {
        const char* text = rect->GetText();
        const std::vector<double> numbers = numbersIn(text ? text : "", "rects");
        if (numbers.size() != 5)
            fail("holds a rectangle not of five numbers");
        SHaarRect result{toInteger(numbers[0], "rects"), toInteger(numbers[1], "rects"),
                         toInteger(numbers[2], "rects"), toInteger(numbers[3], "rects"), numbers[4]};
        if (result.x < 0 || result.y < 0 || result.width <= 0 || result.height <= 0
            || result.x + result.width > cascade.windowWidth || result.y + result.height > cascade.windowHeight)
            fail("holds a rectangle outside its window");
        return result;
    }

    void readStages(const TiXmlElement* stages, SHaarCascade& cascade) const
    {
        for (const TiXmlElement* item = stages->FirstChildElement("_"); item; item = item->NextSiblingElement("_")) {
            SHaarStage stage;
            const std::vector<double> threshold = numbersOf(item, "stageThreshold");
            if (threshold.size() != 1)
                fail("holds no single stage threshold");
            stage.threshold = threshold[0];
            for (const TiXmlElement* weak = mustFind(item, "weakClassifiers")->FirstChildElement("_"); weak;
                 weak = weak->NextSiblingElement("_"))
                stage.classifiers.push_back(weakClassifierOf(weak, cascade));
            if (stage.classifiers.empty())
                fail("holds a stage without weak classifiers");
            cascade.stages.push_back(std::move(stage));
        }
    }

    // Nodes are listed as left, right, feature and threshold; a child node
    // comes after its parent, so that every walk ends at a leaf.
    SHaarWeakClassifier weakClassifierOf(const TiXmlElement* weak, const SHaarCascade& cascade) const
    {
        const std::vector<double> numbers = numbersOf(weak, "internalNodes");
        SHaarWeakClassifier classifier;
        classifier.leaves = numbersOf(weak, "leafValues");
        if (numbers.empty() || numbers.size() % 4 != 0)
            fail("holds a weak classifier whose nodes are not of four numbers");
        const auto nodeCount = static_cast<int32_t>(numbers.size() / 4);
        const auto leafCount = static_cast<int32_t>(classifier.leaves.size());
        for (int32_t index = 0; index < nodeCount; ++index) {
            const double* node = numbers.data() + 4 * index;
            SHaarNode result{toInteger(node[2], "internalNodes"), node[3], toInteger(node[0], "internalNodes"),
                             toInteger(node[1], "internalNodes")};
            if (result.feature < 0 || result.feature >= static_cast<int32_t>(cascade.features.size()))
                fail("refers to a feature it lacks");
            for (const int32_t child : {result.left, result.right}) {
                if ((child > 0 && (child <= index || child >= nodeCount)) || (child <= 0 && -child >= leafCount))
                    fail("refers to a node or leaf it lacks");
            }
            classifier.nodes.push_back(result);
        }
        return classifier;
    }

    std::string m_path;
};

}

SHaarCascade readHaarCascade(const std::string& path)
{
    return CCascadeReader(path).read();
}

}
