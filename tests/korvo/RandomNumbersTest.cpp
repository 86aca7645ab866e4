/*
 * Checks the generator against known Mersenne Twister output: two fixed values of the default
 * sequence, and std::mt19937 run side by side for several seeds. Each test draws from its own
 * generator, except the last, which uses the one that getRandomGenerator() shares across the
 * process. Since next() advances the state, the number and order of draws matter in each
 * comparison.
 */
#include "korvo/RandomNumbers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using korvo::adopt;
using korvo::CMersenneTwisterRandomNumberGenerator;
using korvo::P;

namespace {

P<CMersenneTwisterRandomNumberGenerator> newGenerator()
{
    return adopt(new CMersenneTwisterRandomNumberGenerator);
}

// Values past the first two regenerations of the state.
constexpr int comparedCount = 3 * CMersenneTwisterRandomNumberGenerator::stateSize + 5;

}

TEST(MersenneTwister, unseededGeneratorFollowsTheDefaultSeed)
{
    P<CMersenneTwisterRandomNumberGenerator> unseeded = newGenerator();
    P<CMersenneTwisterRandomNumberGenerator> seeded = newGenerator();
    seeded->seed(5489u);
    EXPECT_EQ(unseeded->next(), 3499211612u);
    EXPECT_EQ(seeded->next(), 3499211612u);
    // Each generator has already given its first value, so i = 2 to 9999 takes 9998 more, and the
    // draws after the loop are the 10000th.
    for (int i = 2; i < 10000; ++i)
        ASSERT_EQ(unseeded->next(), seeded->next()) << "value " << i;
    EXPECT_EQ(unseeded->next(), 4123659995u) << "the 10000th value";
    EXPECT_EQ(seeded->next(), 4123659995u);
}

TEST(MersenneTwister, matchesTheReferenceSequenceOfEverySeed)
{
    const uint32_t seeds[] = {0u, 1u, 5489u, 19650218u, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        P<CMersenneTwisterRandomNumberGenerator> generator = newGenerator();
        generator->seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < comparedCount; ++i)
            ASSERT_EQ(generator->next(), reference()) << "value " << i + 1;
    }
}

TEST(MersenneTwister, seedingAgainRestartsTheSequence)
{
    P<CMersenneTwisterRandomNumberGenerator> generator = newGenerator();
    // Part way into the unseeded sequence, then part way into a seeded one.
    for (int i = 0; i < 700; ++i)
        generator->next();
    // Round 0 seeds over the 700 unseeded draws and compares 700 values. Round 1 seeds over those
    // and compares 1000, so leftovers from the earlier position would show up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        generator->seed(42u);
        std::mt19937 reference(42u);
        for (int i = 0; i < 700 + round * 300; ++i)
            ASSERT_EQ(generator->next(), reference()) << "value " << i + 1;
    }
    generator->seed(5489u);
    EXPECT_EQ(generator->next(), 3499211612u);
}

TEST(MersenneTwister, processGeneratorIsOneObjectForEveryThread)
{
    const P<CMersenneTwisterRandomNumberGenerator>& generator = korvo::getRandomGenerator();
    ASSERT_TRUE(generator);
    CMersenneTwisterRandomNumberGenerator* seenElsewhere = nullptr;
    std::thread([&] { seenElsewhere = korvo::getRandomGenerator().get(); }).join();
    EXPECT_EQ(seenElsewhere, generator.get());

    // Seeding through one reference and drawing through a fresh call proves both reach the same
    // state.
    generator->seed(5489u);
    EXPECT_EQ(korvo::getRandomGenerator()->next(), 3499211612u);
}
