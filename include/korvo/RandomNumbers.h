// The process's pseudo-random generator: the 32-bit Mersenne Twister MT19937
// as published, with its standard seeding by one 32-bit word. A generator that
// was never seeded starts from the default seed 5489 on its first value.
//
// Not locked: threads that share a generator must take turns themselves. The
// process-wide one is built on the first call of getRandomGenerator, unseeded,
// and released at exit.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    static constexpr int32_t stateSize = 624;
    static constexpr uint32_t defaultSeed = 5489u;

    CMersenneTwisterRandomNumberGenerator() = default;
    CMersenneTwisterRandomNumberGenerator(const CMersenneTwisterRandomNumberGenerator&) = delete;
    CMersenneTwisterRandomNumberGenerator& operator=(const CMersenneTwisterRandomNumberGenerator&) = delete;

    // Starts the sequence of the given seed.
    void seed(uint32_t value);
    // The next value of the sequence.
    uint32_t next();

private:
    // Marks a generator that was never seeded.
    static constexpr int32_t unseeded = stateSize + 1;

    void regenerate();

    uint32_t m_state[stateSize];
    // The next word to hand out; stateSize when the words are used up.
    int32_t m_index = unseeded;
};

// The process-wide generator.
const P<CMersenneTwisterRandomNumberGenerator>& getRandomGenerator();

}
