/*
 * Lists the places where a line may end and searches them for the longest line that fits. The list
 * grows only on demand: has pulls in entries through findNext, and at may read only what has been
 * found. Separators further along make longer lines, which is what lets the search skip candidates
 * and halve gaps instead of testing one after another.
 */
#include "LineCandidates.h"

#include <algorithm>

namespace korvo::gui {

namespace {

// Indexes in the set: 0 CR, 1 LF, 2 blank, 3 TAB.
constexpr char separators[] = "\r\n \t";
// findNext treats every index up to this one as the end of a paragraph, so CR and LF have to stay
// in front of blank and TAB in the set.
constexpr int32_t lineFeed = 1;

}

CLineCandidates::CLineCandidates(const String& text, SStringPosition start) : m_text(text), m_start(start)
{
}

bool CLineCandidates::has(int32_t index)
{
    while (static_cast<int32_t>(m_found.size()) <= index) {
        if (!findNext())
            return false;
    }
    return true;
}

int32_t CLineCandidates::lastWithin(int32_t characters)
{
    int32_t index = 0;
    // has must come first, since it fetches the entry that at reads. For lengths 2, 5 and 8, a
    // limit of 5 gives index 1.
    while (has(index + 1) && at(index + 1).characters <= characters)
        ++index;
    return index;
}

int32_t CLineCandidates::atMost(int32_t index)
{
    // When has answers false the whole list has been found, so its last entry is the true last
    // candidate.
    return has(index) ? index : static_cast<int32_t>(m_found.size()) - 1;
}

bool CLineCandidates::findNext()
{
    if (!m_found.empty() && m_found.back().last)
        return false;
    // The search goes on one character after the previous separator; from the separator itself it
    // would find the same one again.
    const SStringPosition from = m_found.empty() ? m_start : m_text.positionAt(m_found.back().end, 1);
    int32_t which = -1;
    const SStringPosition end = m_text->findAnyChar(TCharSet<char>(separators), from, &which);
    const int32_t stop = end.isEnd() ? m_text.length() : end.m_nIndex;
    // The length counts from the start of the line, not from the previous separator.
    m_found.push_back({end, stop - m_start.m_nIndex, end.isEnd() || which <= lineFeed});
    return true;
}

int32_t findLongestFitting(CLineCandidates& candidates, int32_t guess, const std::function<bool(int32_t)>& fits)
{
    // -1 means that no such candidate is known yet.
    int32_t fitting = -1;
    int32_t tooWide = -1;
    if (fits(guess)) {
        fitting = guess;
        // The steps double from the guess: from 3 the probes are 4, 5, 7 and 11, until one is too
        // wide or the last candidate fits.
        for (int32_t distance = 1; !candidates.at(fitting).last; distance *= 2) {
            const int32_t probe = candidates.atMost(guess + distance);
            if (!fits(probe)) {
                tooWide = probe;
                break;
            }
            fitting = probe;
        }
    } else {
        tooWide = guess;
        // The same downwards, stopping at 0: from 5 the probes are 4, 3, 1 and 0.
        for (int32_t distance = 1; tooWide > 0; distance *= 2) {
            const int32_t probe = std::max(guess - distance, 0);
            if (fits(probe)) {
                fitting = probe;
                break;
            }
            tooWide = probe;
        }
    }
    if (fitting < 0)
        return 0;
    // The candidate at fitting fits and the one at tooWide does not, so the answer is found once
    // they are neighbours. If 5 fits and 7 does not, only 6 is tested. When nothing was too wide,
    // tooWide is still -1 and the loop is skipped.
    while (tooWide > fitting + 1) {
        const int32_t middle = fitting + (tooWide - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooWide = middle;
    }
    return fitting;
}

}
