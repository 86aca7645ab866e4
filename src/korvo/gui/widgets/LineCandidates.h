// The places where a line of a text may end, from a start position on: each
// blank and TAB, then the first CR or LF, else the end of the text, which
// also ends the list. Found lazily, so a long paragraph is scanned only as
// far as the caller asks.
//
//   "ab cd\tef\ngh"   from 0:  [2 blank] [5 TAB] [8 LF, last]
#pragma once

#include "korvo/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace korvo::gui {

struct SLineCandidate {
    // The separator's position, or the end.
    SStringPosition end;
    // The characters from the start up to the separator.
    int32_t characters;
    // A CR, an LF or the end: no candidate follows.
    bool last;
};

class CLineCandidates {
public:
    CLineCandidates(const String& text, SStringPosition start);

    // False when the list ends before the index.
    bool has(int32_t index);
    // Only for an index that has() answered true for.
    const SLineCandidate& at(int32_t index) const { return m_found[static_cast<size_t>(index)]; }
    // The last candidate of at most the given characters; 0 when even the
    // first is longer.
    int32_t lastWithin(int32_t characters);
    // The index, or the last candidate's when the list ends before it.
    int32_t atMost(int32_t index);

private:
    bool findNext();

    const String& m_text;
    SStringPosition m_start;
    std::vector<SLineCandidate> m_found;
};

// The index of the longest candidate that fits, taking a candidate to fit
// less the longer it is: probes gallop away from the guess, then halve the
// gap. 0 when none fits (the first word stands alone, too wide).
int32_t findLongestFitting(CLineCandidates& candidates, int32_t guess, const std::function<bool(int32_t)>& fits);

}
