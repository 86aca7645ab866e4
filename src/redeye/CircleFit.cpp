/*
 * Fits a circle to points by least squares on the linear form x^2 + y^2 + a x + b y + c = 0, then
 * reads the centre and the radius from a, b and c.
 */
#include "redeye/CircleFit.h"

#include <cmath>

namespace imgu {

std::optional<SFittedCircle> fittedCircle(const std::vector<std::pair<double, double>>& points)
{
    if (points.size() < 3)
        return std::nullopt;
    // Taken from the points' mean, so that the sums stay small.
    double meanX = 0.0;
    double meanY = 0.0;
    for (const auto& [x, y] : points) {
        meanX += x / double(points.size());
        meanY += y / double(points.size());
    }
    // The three normal equations, solved with the largest pivot of each
    // column.
    double m[3][4] = {};
    for (const auto& [pointX, pointY] : points) {
        const double x = pointX - meanX;
        const double y = pointY - meanY;
        // The coefficients of a, b and c, then the right-hand side.
        const double row[4] = {x, y, 1.0, -(x * x + y * y)};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j)
                m[i][j] += row[i] * row[j];
        }
    }
    for (int column = 0; column < 3; ++column) {
        int pivot = column;
        for (int i = column + 1; i < 3; ++i) {
            if (std::fabs(m[i][column]) > std::fabs(m[pivot][column]))
                pivot = i;
        }
        // Points that all coincide or lie on one line leave no usable pivot, and so no circle.
        if (std::fabs(m[pivot][column]) < 1e-12)
            return std::nullopt;
        std::swap(m[column], m[pivot]);
        // Clears the column above the pivot as well as below, so each unknown can be read from its
        // own row.
        for (int i = 0; i < 3; ++i) {
            if (i == column)
                continue;
            const double factor = m[i][column] / m[column][column];
            for (int j = column; j < 4; ++j)
                m[i][j] -= factor * m[column][j];
        }
    }
    // The centre is (-a / 2, -b / 2), and the squared radius is its squared distance from the mean
    // less c.
    const double centreX = -m[0][3] / m[0][0] / 2.0;
    const double centreY = -m[1][3] / m[1][1] / 2.0;
    const double radiusSquared = centreX * centreX + centreY * centreY - m[2][3] / m[2][2];
    if (!(radiusSquared > 0.0))
        return std::nullopt;
    return SFittedCircle{centreX + meanX, centreY + meanY, std::sqrt(radiusSquared)};
}

}
