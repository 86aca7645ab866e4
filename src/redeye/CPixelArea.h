// One connected group of pixels of a buffer, with its bounding box, centre,
// radius, a state and the colour statistics of its pixels. Points are the
// pixels' indexes into the buffer (x = index mod width, y = index div width);
// the geometry, computed on demand, sorts them by index.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"

#include <cstdint>
#include <vector>

namespace imgu {

// The least points of a red area that is weighed as a pupil of its own.
inline constexpr int32_t leastAreaPoints = 4;

struct SAreaPoint {
    int32_t index;
    int32_t x;
    int32_t y;
};

class CPixelArea : public korvo::CObject {
public:
    // The states of an area; 100 + i marks the area assigned to eye i.
    static constexpr int32_t stateNew = 0;
    static constexpr int32_t stateListed = 1;
    static constexpr int32_t stateEye = 2;
    static constexpr int32_t stateAssignedToEye = 100;

    CPixelArea(int32_t bufferWidth, int32_t bufferHeight);

    void addPoint(int32_t index, int32_t x, int32_t y);
    // Sorts the points by index, then computes the box, width, height,
    // centre of the box and radius (half the box's diagonal from the first
    // to the last column and row). Nothing while the geometry is valid.
    void computeGeometry();
    // Whether the index is one of the points; the geometry must be valid.
    bool contains(int32_t index) const;
    // A new area of the points with their rows and columns swapped, in a
    // buffer of bufferHeight x bufferWidth pixels (PixelPlane.h's
    // transposed).
    korvo::P<CPixelArea> transposed() const;
    // A new area of the points moved by the offset into a buffer of the
    // size, with the state and, computed, the geometry.
    korvo::P<CPixelArea> moved(int32_t offsetX, int32_t offsetY, korvo::CSize buffer) const;
    // Mean x and mean y of the points.
    void getCentroid(double& x, double& y) const;
    // Means of hue (degrees), saturation and value (percent) and of red,
    // green and blue (0..255) of the pixels at the points, read from a packed
    // buffer of the area's size (bytes blue, green, red, alpha).
    void computeColourStatistics(const uint8_t* pixels);

    const std::vector<SAreaPoint>& getPoints() const { return points; }
    int32_t getPointCount() const { return static_cast<int32_t>(points.size()); }

    int32_t imageWidth;
    int32_t imageHeight;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t state = stateNew;
    double meanHue = 0.0;
    double meanSaturation = 0.0;
    double meanValue = 0.0;
    double meanRed = 0.0;
    double meanGreen = 0.0;
    double meanBlue = 0.0;

private:
    bool geometryValid = false;
    std::vector<SAreaPoint> points;
};

}
