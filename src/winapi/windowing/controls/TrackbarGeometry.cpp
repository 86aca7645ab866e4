/*
 * Converts trackbar positions to client pixels and back, and lays out channel, thumb and ticks.
 * The constructor fixes the layout for one size, orientation and range, and the other methods only
 * read it, so a change in any of these needs a new object. Rectangles are worked out along and
 * across the bar, and rectOf turns them into x and y at the end.
 */
#include "winapi/windowing/controls/TrackbarGeometry.h"

#include <algorithm>

namespace winapi {

namespace {

constexpr int edgeMargin = 2;
constexpr int tickGap = 2;
constexpr int largestThumbAcross = 20;
constexpr int smallestThumbAcross = 4;

long long spanOf(TrackbarRange range)
{
    // Widened before subtracting, since the full int range does not fit an int. A reversed range
    // counts as 0, a single point.
    return std::max(0LL, static_cast<long long>(range.maximum) - range.minimum);
}

}

TrackbarGeometry::TrackbarGeometry(int along, int across, bool vertical, bool ticksShown, TrackbarRange range)
    : m_vertical(vertical)
    , m_range(range)
{
    // Leaves room for half the thumb at both ends: 11 / 2 + 2 = 7. With 100 pixels along, the
    // channel covers pixels 7 to 92, and the thumb at the maximum covers 87 to 97.
    m_channelStart = thumbBreadth / 2 + edgeMargin;
    m_channelLength = std::max(1, along - 2 * m_channelStart);
    const int tickRoom = ticksShown ? tickGap + tickLength : 0;
    m_thumbAcross = std::clamp(across - 2 * edgeMargin - tickRoom, smallestThumbAcross, largestThumbAcross);
    m_thumbAcrossStart = std::max(0, (across - tickRoom - m_thumbAcross) / 2);
}

int TrackbarGeometry::pixelOf(int position) const
{
    const long long span = spanOf(m_range);
    if (span == 0)
        return m_channelStart;
    const long long offset = std::clamp(static_cast<long long>(position) - m_range.minimum, 0LL, span);
    // Multiplies before dividing and rounds down; firstPositionAtOrAfter relies on this rounding.
    return m_channelStart + static_cast<int>(offset * (m_channelLength - 1) / span);
}

int TrackbarGeometry::positionAt(int pixel) const
{
    const long long span = spanOf(m_range);
    if (span == 0 || m_channelLength == 1)
        return m_range.minimum;
    const long long offset = std::clamp(pixel - m_channelStart, 0, m_channelLength - 1);
    const long long steps = m_channelLength - 1;
    // Adding half the steps rounds to the nearest position: offset 43 of 85 steps over a span of
    // 100 is 50.59 and gives 51.
    return static_cast<int>(m_range.minimum + (offset * span + steps / 2) / steps);
}

long long TrackbarGeometry::firstPositionAtOrAfter(int pixel) const
{
    const long long span = spanOf(m_range);
    const long long steps = m_channelLength - 1;
    if (span == 0 || steps == 0)
        return m_range.minimum;
    // pixelOf floors offset * steps / span; the smallest offset reaching
    // `pixel` is the ceiling of (pixel - start) * span / steps.
    const long long wanted = pixel - m_channelStart;
    return m_range.minimum + (wanted * span + steps - 1) / steps;
}

std::vector<int> TrackbarGeometry::tickPixels(int frequency, bool everyFrequency) const
{
    std::vector<int> pixels;
    if (frequency <= 0)
        return pixels;
    auto add = [&](int pixel) {
        if (pixels.empty() || pixels.back() < pixel)
            pixels.push_back(pixel);
    };
    add(pixelOf(m_range.minimum));
    if (everyFrequency) {
        long long position = static_cast<long long>(m_range.minimum) + frequency;
        while (position < m_range.maximum) {
            const int pixel = pixelOf(static_cast<int>(position));
            add(pixel);
            // Skip the positions that fall on the pixel just drawn.
            const long long next = firstPositionAtOrAfter(pixel + 1);
            // Rounds up to whole frequencies, so ticks stay on their grid; at least 1 keeps the
            // loop moving. With 0 to 1000, frequency 1 and 85 steps, position 1 shares the
            // minimum's pixel, the next pixel starts at 12, and 11 positions are skipped.
            const long long skipped = std::max(1LL, (next - position + frequency - 1) / frequency);
            position += skipped * frequency;
        }
    }
    add(pixelOf(m_range.maximum));
    return pixels;
}

RECT TrackbarGeometry::thumbRect(int position) const
{
    const int start = pixelOf(position) - thumbBreadth / 2;
    return rectOf(start, start + thumbBreadth, m_thumbAcrossStart, m_thumbAcrossStart + m_thumbAcross);
}

RECT TrackbarGeometry::channelRect() const
{
    const int middle = m_thumbAcrossStart + m_thumbAcross / 2;
    return rectOf(m_channelStart - edgeMargin, m_channelStart + m_channelLength + edgeMargin, middle - 2,
                  middle + 2);
}

RECT TrackbarGeometry::tickRect(int pixel) const
{
    const int start = m_thumbAcrossStart + m_thumbAcross + tickGap;
    return rectOf(pixel, pixel + 1, start, start + tickLength);
}

RECT TrackbarGeometry::rectOf(int alongStart, int alongEnd, int acrossStart, int acrossEnd) const
{
    if (m_vertical)
        return RECT{acrossStart, alongStart, acrossEnd, alongEnd};
    return RECT{alongStart, acrossStart, alongEnd, acrossEnd};
}

}
