// The circle nearest a set of points, for telling how round an outline is
// and where a pupil's arc would close.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace imgu {

struct SFittedCircle {
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
};

// The circle x^2 + y^2 + d x + e y + f = 0 nearest the points in the least
// squares of that sum; none when they lie on a line or are fewer than three.
std::optional<SFittedCircle> fittedCircle(const std::vector<std::pair<double, double>>& points);

}
