// Two sides of a comparison run one after the other, the first one first
// in every other round, so that neither always finds the caches the other
// left behind.
#pragma once

#include <cstdint>

namespace benchsupport {

template <class One, class Other>
void runInTurns(int64_t& round, One one, Other other)
{
    if (round++ % 2 == 0) {
        one();
        other();
    } else {
        other();
        one();
    }
}

}
