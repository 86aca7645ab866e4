/*
 * Produces 32-bit pseudo-random numbers with the Mersenne Twister. seed() fills the state,
 * regenerate() renews all of it at once, and next() hands out one mixed word per call. Without an
 * explicit seed, next() uses defaultSeed, which gives the same sequence each time.
 */
#include "korvo/RandomNumbers.h"

#include "korvo/Singleton.h"

namespace korvo {

namespace {

constexpr int32_t middleDistance = 397;
constexpr uint32_t matrix = 0x9908B0DFu;
constexpr uint32_t upperMask = 0x80000000u;
constexpr uint32_t lowerMask = 0x7FFFFFFFu;
constexpr uint32_t seedMultiplier = 1812433253u;

}

void CMersenneTwisterRandomNumberGenerator::seed(uint32_t value)
{
    m_state[0] = value;
    for (int32_t i = 1; i < stateSize; ++i) {
        const uint32_t previous = m_state[i - 1];
        // The unsigned product wraps modulo 2^32, which the method relies on. seed(0) gives the
        // words 0, 1 and 1812433255 first.
        m_state[i] = seedMultiplier * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // Makes next() renew the state before it hands out the first word.
    m_index = stateSize;
}

uint32_t CMersenneTwisterRandomNumberGenerator::next()
{
    if (m_index >= stateSize) {
        if (m_index == unseeded)
            seed(defaultSeed);
        regenerate();
    }
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void CMersenneTwisterRandomNumberGenerator::regenerate()
{
    for (int32_t k = 0; k < stateSize; ++k) {
        const uint32_t y = (m_state[k] & upperMask) | (m_state[(k + 1) % stateSize] & lowerMask);
        // The pass works in place and must run upwards: from k = stateSize - 397 on, the wrapped
        // index reads words already renewed in this pass.
        m_state[k] = m_state[(k + middleDistance) % stateSize] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
    }
    m_index = 0;
}

const P<CMersenneTwisterRandomNumberGenerator>& getRandomGenerator()
{
    static TSingletonHolder<CMersenneTwisterRandomNumberGenerator> holder;
    return getSingleton(holder, [] { return adopt(new CMersenneTwisterRandomNumberGenerator); });
}

}
