// Finds the objects of a Haar cascade (HaarCascade.h) in a region of a
// picture: the region's grey values are resampled once for each scale so
// that the cascade's window covers windows of the picture from the smallest
// size asked to the largest, each a scaleStep larger than the one before;
// at each scale the window slides over the resampled region (by a pixel
// where a resampled pixel stands for more than two of the picture's, else by
// two), and each window is weighed by the cascade's stages, its feature
// values taken against its standard deviation (of the window less a pixel
// all round), so that the light and the contrast of the picture do not
// matter. Sums over rectangles come from the integral images of the grey
// values and of their squares.
//
// The windows every stage lets pass lie in clusters round each object:
// windows that match each other's edges within a fifth of their size join
// a cluster, and a cluster of more than leastNeighbours windows is one
// object, the mean of its windows; one that lies inside another of at least
// as many windows is taken as a part of it.
//
// The cascade is trained on upright objects; the region may be searched
// turned by a quarter either way instead, so that the eyes of a face lying
// on its side are found too, still given in the picture's coordinates.
//
// A search for the object round a point weighs only the windows that hold
// the point, or miss it by less than a cluster's reach: an object that
// holds the point is the mean of such windows. In a region many times the
// smallest window's size that spares nearly every window of the small
// scales, where the cost of a search lies.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/HaarCascade.h"
#include "redeye/PixelPlane.h"

#include <optional>
#include <vector>

namespace imgu {

// How the region is turned before it is searched.
enum class ESearchTurn { upright, clockwise, anticlockwise, halfTurn };

// Whether the turn lays the region on its side (its width becomes its
// height).
constexpr bool isQuarterTurn(ESearchTurn turn)
{
    return turn == ESearchTurn::clockwise || turn == ESearchTurn::anticlockwise;
}

// A point of a picture in its pixels' coordinates, which fall between them.
struct SPicturePoint {
    double x = 0.0;
    double y = 0.0;
};

struct SCascadeSearch {
    // The sides of the smallest and the largest windows, in the picture's
    // pixels; the smallest may be below the cascade's own window (the
    // region is then enlarged).
    double smallestWindow = 20.0;
    double largestWindow = 1.0e9;
    double scaleStep = 1.1;
    int32_t leastNeighbours = 3;
    ESearchTurn turn = ESearchTurn::upright;
    // When given, in the picture's coordinates: only the windows that hold
    // it are weighed; objects that do not hold it may then be missed.
    std::optional<SPicturePoint> heldPoint = std::nullopt;
};

struct SCascadeObject {
    korvo::CRect box;
    // The windows of its cluster.
    int32_t windows = 0;
};

// The grey values of a region of a picture, row by row; those of a part
// may be changed before the region is searched.
struct SGreyRegion {
    // In the picture's coordinates, inside the picture.
    korvo::CRect rect;
    std::vector<double> values;

    double& at(int32_t x, int32_t y) { return values[static_cast<size_t>(y - rect.y) * rect.width + (x - rect.x)]; }
};

// The grey values (lumaAt) of the region of the pixels, clipped to them.
SGreyRegion greyRegionOf(const SConstPixelPlane& pixels, korvo::CRect region);

// The objects the cascade finds in the region of the pixels (clipped to
// them), in the pixels' coordinates.
std::vector<SCascadeObject> findWithCascade(const SHaarCascade& cascade, const SConstPixelPlane& pixels,
                                            korvo::CRect region, const SCascadeSearch& search);
// The objects the cascade finds in the grey region, in the coordinates of
// its picture.
std::vector<SCascadeObject> findWithCascade(const SHaarCascade& cascade, const SGreyRegion& region,
                                            const SCascadeSearch& search);

}
