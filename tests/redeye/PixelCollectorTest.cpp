// Pixel areas and the search for connected red areas.
#include "redeye/CBaseRedPixelCollector.h"

#include "RedEyeTestSupport.h"
#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// A buffer drawn as text rows: '#' is a red pixel (red byte 255), anything
// else a pixel without red.
struct STextBuffer {
    explicit STextBuffer(const std::vector<std::string>& rows)
        : width(int32_t(rows.front().size()))
        , height(int32_t(rows.size()))
        , bytes(size_t(width) * height * 4)
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (rows[size_t(y)][size_t(x)] == '#')
                    bytes[(size_t(y) * width + x) * 4 + redByte] = 255;
            }
        }
    }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> bytes;
};

korvo::P<CBaseRedPixelCollector> collect(const STextBuffer& buffer, int32_t minPoints = 1, int32_t minWidth = 1,
                                         int32_t minHeight = 1)
{
    korvo::P<CBaseRedPixelCollector> collector = korvo::adopt(new CBaseRedPixelCollector);
    collector->findAllPixelAreas(buffer.bytes.data(), buffer.width, buffer.height, minPoints, minWidth, minHeight,
                                 nullptr);
    return collector;
}

std::vector<int32_t> pointCounts(const CBaseRedPixelCollector& collector)
{
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < collector.getAreaCount(); ++i)
        counts.push_back(collector.getArea(i).getPointCount());
    return counts;
}

TEST(PixelArea, computesItsBoxCentreAndRadiusFromThePoints)
{
    const korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(10, 10));
    area->addPoint(2 * 10 + 7, 7, 2);
    area->addPoint(1 * 10 + 3, 3, 1);
    area->addPoint(4 * 10 + 4, 4, 4);
    area->computeGeometry();
    EXPECT_EQ(area->minX, 3);
    EXPECT_EQ(area->maxX, 7);
    EXPECT_EQ(area->minY, 1);
    EXPECT_EQ(area->maxY, 4);
    EXPECT_EQ(area->width, 5);
    EXPECT_EQ(area->height, 4);
    EXPECT_DOUBLE_EQ(area->centreX, 5.0);
    EXPECT_DOUBLE_EQ(area->centreY, 2.5);
    EXPECT_DOUBLE_EQ(area->radius, 2.5); // sqrt(4^2 + 3^2) / 2
    EXPECT_EQ(area->getPoints().front().index, 13);
    EXPECT_EQ(area->getPoints().back().index, 44);
    EXPECT_TRUE(area->contains(27));
    EXPECT_FALSE(area->contains(28));
    double x = 0.0;
    double y = 0.0;
    area->getCentroid(x, y);
    EXPECT_DOUBLE_EQ(x, 14.0 / 3);
    EXPECT_DOUBLE_EQ(y, 7.0 / 3);
}

TEST(PixelArea, averagesTheColoursOfItsPixels)
{
    std::vector<uint8_t> pixels(2 * 4);
    const SPixelPlane plane = planeOf(pixels.data(), 2, 1);
    plane.setWord(0, 0, wordOf({200, 30, 30}));
    plane.setWord(1, 0, wordOf({100, 50, 0}));
    const korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(2, 1));
    area->addPoint(0, 0, 0);
    area->addPoint(1, 1, 0);
    area->computeColourStatistics(pixels.data());
    EXPECT_NEAR(area->meanRed, 150.0, 1e-9);
    EXPECT_NEAR(area->meanGreen, 40.0, 1e-9);
    EXPECT_NEAR(area->meanBlue, 15.0, 1e-9);
    // Hues 180 and 210, saturations 85 and 100, values 78.4 and 39.2.
    EXPECT_NEAR(area->meanHue, 195.0, 1e-9);
    EXPECT_NEAR(area->meanSaturation, 92.5, 1e-9);
    EXPECT_NEAR(area->meanValue, 100.0 * 150 / 255, 1e-9);
}

struct SConnectivityCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int32_t> pointCounts;
};

void PrintTo(const SConnectivityCase& c, std::ostream* os)
{
    *os << c.name;
}

const SConnectivityCase connectivityCases[] = {
    {"diagonal neighbours are two areas", {"#.", ".#"}, {1, 1}},
    {"anti-diagonal neighbours are two areas", {".#", "#."}, {1, 1}},
    {"a U shape is one area", {"#...#", "#...#", "#...#", "#####"}, {11}},
    {"an upside-down U is one area", {"#####", "#...#", "#...#"}, {9}},
    {"a spiral is one area", {"#######", "......#", "#####.#", "#...#.#", "#.###.#", "#.....#", "#######"}, {31}},
    {"a comb reached only through its base is one area", {"#.#.#.#", "#.#.#.#", "#######"}, {15}},
    {"areas in the order of their first pixel", {"..##", "#...", "#..#"}, {2, 2, 1}},
};

class PixelCollectorConnectivity : public testing::TestWithParam<SConnectivityCase> {};

TEST_P(PixelCollectorConnectivity, findsTheFourConnectedAreas)
{
    const korvo::P<CBaseRedPixelCollector> collector = collect(STextBuffer(GetParam().rows));
    EXPECT_EQ(pointCounts(*collector), GetParam().pointCounts);
    for (int32_t i = 0; i < collector->getAreaCount(); ++i)
        EXPECT_EQ(collector->getArea(i).state, CPixelArea::stateListed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PixelCollectorConnectivity, testing::ValuesIn(connectivityCases),
                         caseName<SConnectivityCase>);

TEST(PixelCollector, keepsOnlyAreasOfTheMinimumPointsAndSize)
{
    const STextBuffer buffer({
        "####.##..#",
        ".....##..#",
        ".........#",
        "#.........",
    });
    EXPECT_EQ(pointCounts(*collect(buffer, 4, 1, 1)), (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(pointCounts(*collect(buffer, 3, 1, 1)), (std::vector<int32_t>{4, 4, 3}));
    EXPECT_EQ(pointCounts(*collect(buffer, 1, 2, 2)), (std::vector<int32_t>{4}));
    EXPECT_EQ(pointCounts(*collect(buffer, 1, 1, 3)), (std::vector<int32_t>{3}));
}

TEST(PixelCollector, replacesTheAreasOfTheLastSearch)
{
    const korvo::P<CBaseRedPixelCollector> collector = collect(STextBuffer({"#.#.#"}));
    ASSERT_EQ(collector->getAreaCount(), 3);
    const STextBuffer other({"##..."});
    collector->findAllPixelAreas(other.bytes.data(), other.width, other.height, 1, 1, 1, nullptr);
    EXPECT_EQ(pointCounts(*collector), (std::vector<int32_t>{2}));
}

TEST(PixelCollector, stepsAndStopsWhenTheReactorAborts)
{
    const STextBuffer buffer(std::vector<std::string>(50, std::string(50, '#')));
    const korvo::P<CBaseRedPixelCollector> collector = korvo::adopt(new CBaseRedPixelCollector);
    const korvo::P<CCountingReactor> counting = korvo::adopt(new CCountingReactor);
    collector->findAllPixelAreas(buffer.bytes.data(), 50, 50, 1, 1, 1, counting.get());
    EXPECT_EQ(counting->steps, 3);

    const korvo::P<CCountingReactor> aborting = korvo::adopt(new CCountingReactor(1));
    EXPECT_EQ(testsupport::errorText<korvo::CError>(
                  [&] { collector->findAllPixelAreas(buffer.bytes.data(), 50, 50, 1, 1, 1, aborting.get()); }),
              "CBaseRedPixelCollector::findAllPixelAreas - abort by User");
    EXPECT_EQ(collector->getAreaCount(), 0);
}

// A search of the parts of a whole buffer, each copied out of it alone.
struct SPartsCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<korvo::CRect> parts;
    int32_t minPoints;
};

void PrintTo(const SPartsCase& c, std::ostream* os)
{
    *os << c.name;
}

const SPartsCase partsCases[] = {
    {"one part inside the buffer", {"......", ".##...", ".#....", "......"}, {{1, 1, 3, 2}}, 1},
    {"areas on a part's edges", {"#..#", "#..#", "####"}, {{0, 0, 4, 3}}, 1},
    {"two parts whose areas take turns by rows",
     {"#.......", "......##", "#.....##", "........"},
     {{0, 0, 2, 4}, {5, 1, 3, 2}},
     1},
    {"a part listed after one below it",
     {"...##", "...##", ".....", "##...", "##..."},
     {{0, 3, 2, 2}, {3, 0, 2, 2}},
     1},
    {"areas too small are left out as in the whole", {"#..##", "...##", "#...."}, {{0, 0, 1, 3}, {3, 0, 2, 2}}, 2},
};

class PixelCollectorInParts : public testing::TestWithParam<SPartsCase> {};

TEST_P(PixelCollectorInParts, findsTheAreasOfTheWholeBuffer)
{
    const SPartsCase& c = GetParam();
    const STextBuffer whole(c.rows);
    std::vector<std::vector<uint8_t>> copies;
    std::vector<SBufferPart> parts;
    for (const korvo::CRect& box : c.parts) {
        std::vector<uint8_t> copy;
        for (int32_t y = box.y; y < box.y + box.height; ++y) {
            const auto row = whole.bytes.begin() + (int64_t{y} * whole.width + box.x) * 4;
            copy.insert(copy.end(), row, row + int64_t{box.width} * 4);
        }
        copies.push_back(std::move(copy));
        parts.push_back({copies.back().data(), box});
    }
    const korvo::P<CBaseRedPixelCollector> inParts = korvo::adopt(new CBaseRedPixelCollector);
    inParts->findPixelAreasInParts(parts, {whole.width, whole.height}, c.minPoints, 1, 1);
    const korvo::P<CBaseRedPixelCollector> inWhole = collect(whole, c.minPoints);

    ASSERT_EQ(inParts->getAreaCount(), inWhole->getAreaCount());
    for (int32_t i = 0; i < inWhole->getAreaCount(); ++i) {
        SCOPED_TRACE(i);
        const CPixelArea& found = inParts->getArea(i);
        const CPixelArea& expected = inWhole->getArea(i);
        ASSERT_EQ(found.getPointCount(), expected.getPointCount());
        for (int32_t point = 0; point < expected.getPointCount(); ++point) {
            EXPECT_EQ(found.getPoints()[size_t(point)].index, expected.getPoints()[size_t(point)].index);
            EXPECT_EQ(found.getPoints()[size_t(point)].x, expected.getPoints()[size_t(point)].x);
            EXPECT_EQ(found.getPoints()[size_t(point)].y, expected.getPoints()[size_t(point)].y);
        }
        EXPECT_EQ(found.imageWidth, expected.imageWidth);
        EXPECT_EQ(found.imageHeight, expected.imageHeight);
        EXPECT_EQ(found.state, expected.state);
        EXPECT_EQ(found.minX, expected.minX);
        EXPECT_EQ(found.minY, expected.minY);
        EXPECT_EQ(found.width, expected.width);
        EXPECT_EQ(found.height, expected.height);
        EXPECT_EQ(found.centreX, expected.centreX);
        EXPECT_EQ(found.centreY, expected.centreY);
        EXPECT_EQ(found.radius, expected.radius);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelCollectorInParts, testing::ValuesIn(partsCases), caseName<SPartsCase>);

}
