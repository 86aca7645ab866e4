// Pictures, faces and services for the red-eye tests: pictures in the
// working format painted with rectangles and disks, a synthetic face with
// two red pupils, the converter manager and an in-memory stream manager for
// the span of a test, a remover that is destroyed at the end of its scope,
// and a progress reactor that counts its calls and may cancel.
#pragma once

#include "korvo/StreamManager.h"
#include "korvo/gui/image/ImageTestSupport.h"
#include "korvo/gui/image/RGBAImage.h"
#include "redeye/PixelPlane.h"
#include "redeye/ProgressReactor.h"
#include "redeye/RedEyeRemover.h"
#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace redeyetest {

struct SColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

inline constexpr SColour background{40, 60, 90};
inline constexpr SColour skin{220, 170, 140};
inline constexpr SColour sclera{235, 235, 235};
inline constexpr SColour pupil{200, 30, 30};
inline constexpr SColour brownIris{110, 78, 55};

inline uint32_t wordOf(SColour colour, uint8_t alpha = 255)
{
    return uint32_t{alpha} << 24 | uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
}

inline korvo::P<korvo::gui::IRGBAImage> pictureOf(int32_t width, int32_t height, SColour colour = background)
{
    korvo::P<korvo::gui::IRGBAImage> picture =
        korvo::gui::newRGBAImage({width, height}, *imagetest::workingFormat());
    const imgu::SPixelPlane plane = imgu::planeOf(*picture);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            plane.setWord(x, y, wordOf(colour));
    }
    return picture;
}

inline bool isInside(const imgu::SPixelPlane& plane, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < plane.width && y < plane.height;
}

inline void fillRect(const imgu::SPixelPlane& plane, korvo::CRect area, SColour colour)
{
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            if (isInside(plane, x, y))
                plane.setWord(x, y, wordOf(colour));
        }
    }
}

// The pixels within the radius of the centre.
inline void fillDisk(const imgu::SPixelPlane& plane, int32_t centreX, int32_t centreY, int32_t radius,
                     SColour colour)
{
    for (int32_t y = centreY - radius; y <= centreY + radius; ++y) {
        for (int32_t x = centreX - radius; x <= centreX + radius; ++x) {
            const int32_t dx = x - centreX;
            const int32_t dy = y - centreY;
            if (dx * dx + dy * dy <= radius * radius && isInside(plane, x, y))
                plane.setWord(x, y, wordOf(colour));
        }
    }
}

// An eye: white left and right of a brown iris of twice the pupil's radius,
// cut off by the lids above and below the pupil, and a red pupil of the
// radius inside it.
inline void paintEye(const imgu::SPixelPlane& plane, int32_t centreX, int32_t centreY, int32_t pupilRadius)
{
    fillRect(plane, {centreX - 4 * pupilRadius, centreY - pupilRadius / 2, 8 * pupilRadius + 1, pupilRadius + 1},
             sclera);
    for (int32_t dy = -pupilRadius; dy <= pupilRadius; ++dy) {
        for (int32_t dx = -2 * pupilRadius; dx <= 2 * pupilRadius; ++dx) {
            if (dx * dx + dy * dy <= 4 * pupilRadius * pupilRadius && isInside(plane, centreX + dx, centreY + dy))
                plane.setWord(centreX + dx, centreY + dy, wordOf(brownIris));
        }
    }
    fillDisk(plane, centreX, centreY, pupilRadius, pupil);
}

// A face of skin over the area with two eyes on one row, a third of the
// way down, at a quarter and three quarters of the width. The eyes' centres
// are given back (left eye first).
struct SFace {
    korvo::CRect area;
    int32_t pupilRadius;
    korvo::CPoint leftEye;
    korvo::CPoint rightEye;
};

inline SFace paintFace(const imgu::SPixelPlane& plane, korvo::CRect area, int32_t pupilRadius)
{
    fillRect(plane, area, skin);
    const int32_t eyeY = area.y + area.height / 3;
    const SFace face{area, pupilRadius, {area.x + area.width / 4, eyeY}, {area.x + area.width * 3 / 4, eyeY}};
    paintEye(plane, face.leftEye.x, face.leftEye.y, pupilRadius);
    paintEye(plane, face.rightEye.x, face.rightEye.y, pupilRadius);
    return face;
}

// The picture turned by a quarter clockwise or anticlockwise (as a camera
// held on its side shows a face lying on its side), or by half (a face
// upside down).
enum class EPictureTurn { clockwise, anticlockwise, halfTurn };

// Where a point of a picture of the size lies in the picture turned.
inline korvo::CPoint pointTurned(korvo::CPoint point, korvo::CSize size, EPictureTurn turn)
{
    switch (turn) {
    case EPictureTurn::clockwise:
        return {size.height - 1 - point.y, point.x};
    case EPictureTurn::anticlockwise:
        return {point.y, size.width - 1 - point.x};
    case EPictureTurn::halfTurn:
        break;
    }
    return {size.width - 1 - point.x, size.height - 1 - point.y};
}

inline korvo::P<korvo::gui::IRGBAImage> pictureTurned(korvo::gui::IRGBAImage& picture, EPictureTurn turn)
{
    const imgu::SPixelPlane from = imgu::planeOf(picture);
    const bool sideways = turn != EPictureTurn::halfTurn;
    korvo::P<korvo::gui::IRGBAImage> result = korvo::gui::newRGBAImage(
        sideways ? korvo::CSize{from.height, from.width} : korvo::CSize{from.width, from.height},
        *imagetest::workingFormat());
    const imgu::SPixelPlane to = imgu::planeOf(*result);
    for (int32_t y = 0; y < from.height; ++y) {
        for (int32_t x = 0; x < from.width; ++x) {
            const korvo::CPoint turned = pointTurned({x, y}, {from.width, from.height}, turn);
            to.setWord(turned.x, turned.y, from.word(x, y));
        }
    }
    return result;
}

// The detection's radius of a painted pupil: half the diagonal of its box.
inline double detectedRadius(int32_t pupilRadius)
{
    return pupilRadius * std::sqrt(2.0);
}

// The converter manager of the image model, and a global stream manager
// with a memory stream factory for "memory:" URIs.
class ScopedRedEyeServices {
public:
    ScopedRedEyeServices()
    {
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(files);
    }
    ~ScopedRedEyeServices() { korvo::IStreamManager::global = nullptr; }
    ScopedRedEyeServices(const ScopedRedEyeServices&) = delete;
    ScopedRedEyeServices& operator=(const ScopedRedEyeServices&) = delete;

    korvo::P<korvo::IURI> uri(const std::string& name) const { return files->uriOf(name); }
    std::vector<uint8_t> bytes(const std::string& name) const
    {
        return files->getFile(name).value_or(std::vector<uint8_t>());
    }

    imagetest::ScopedConverterManager converters;
    testsupport::ScopedMutexFactory mutexes;
    const korvo::P<testsupport::CMemoryStreamFactory> files = korvo::adopt(new testsupport::CMemoryStreamFactory);
};

struct SRemoverDestroyer {
    void operator()(imgu::IRedEyeRemover* remover) const { remover->destroy(); }
};
using RemoverPointer = std::unique_ptr<imgu::IRedEyeRemover, SRemoverDestroyer>;

inline RemoverPointer newRemover()
{
    return RemoverPointer(imgu::createRedEyeRemover());
}

// Counts its calls; answers true to isAborted from the given step on
// (never when negative).
class CCountingReactor : public korvo::CObject, public imgu::IProgressReactor {
public:
    explicit CCountingReactor(int32_t abortAtStep = -1) : m_abortAtStep(abortAtStep) {}

    void setRange(int32_t stepCount) override { ranges.push_back(stepCount); }
    void reset() override { ++resets; }
    void step() override { ++steps; }
    bool isAborted() override
    {
        ++questions;
        return m_abortAtStep >= 0 && steps >= m_abortAtStep;
    }

    std::vector<int32_t> ranges;
    int32_t resets = 0;
    int32_t steps = 0;
    int32_t questions = 0;

private:
    int32_t m_abortAtStep;
};

// A case's name made of letters, digits and underscores, for the names of
// parameterised tests.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& caseInfo)
{
    std::string name;
    for (const char* c = caseInfo.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The picture's bytes, row after row.
inline std::vector<uint8_t> bytesOf(const korvo::gui::IRGBAImage& picture)
{
    return imagetest::bytesOf(picture);
}

}
