// Where a trackbar's parts lie, for drawing and for mouse input. "Along"
// runs in the direction of the range (x on a horizontal bar, y on a
// vertical one, the minimum at the left or top), "across" the other way.
#pragma once

#include "winapi/user32.h"

#include <vector>

namespace winapi {

struct TrackbarRange {
    int minimum = 0;
    int maximum = 100;
};

class TrackbarGeometry {
public:
    static constexpr int thumbBreadth = 11;
    static constexpr int tickLength = 3;

    // `along` and `across`: the client size; `ticksShown`: room is kept
    // below (right of) the thumb for tick marks.
    TrackbarGeometry(int along, int across, bool vertical, bool ticksShown, TrackbarRange range);

    // The pixel along of a position (held within the range).
    int pixelOf(int position) const;
    // The position nearest to a pixel along, held within the range.
    int positionAt(int pixel) const;
    // The pixels along of the tick marks: one every `frequency` positions
    // from the minimum and one at the maximum (`everyFrequency`), or the two
    // ends only; none for a frequency of 0 or less. Each pixel once, in
    // order; the work grows with the pixels, not with the range.
    std::vector<int> tickPixels(int frequency, bool everyFrequency) const;

    RECT thumbRect(int position) const;
    RECT channelRect() const;
    // The rectangle of the tick mark at a pixel along.
    RECT tickRect(int pixel) const;
    // The pixel along of a client point.
    int alongOf(POINT point) const { return m_vertical ? point.y : point.x; }

private:
    RECT rectOf(int alongStart, int alongEnd, int acrossStart, int acrossEnd) const;
    // The smallest position whose pixel is at least `pixel`.
    long long firstPositionAtOrAfter(int pixel) const;

    bool m_vertical;
    TrackbarRange m_range;
    int m_channelStart;
    // At least 1.
    int m_channelLength;
    int m_thumbAcrossStart;
    int m_thumbAcross;
};

}
