/*
 * Tests the character tables, which give a code point its simple case mappings and category, and
 * the run-length unpackers. The tables are global state: initCharTables builds them,
 * releaseCharTables drops them, and charTableLimit is the number of code points covered, 0 when
 * there are none. The CharTables fixture therefore builds the built-in tables before and after a
 * test, so that a test may release them or load broken data. The UnpackRun tests need no tables
 * and feed short byte streams straight to unpackRunBytes and unpackRunWords.
 */
#include "korvo/CharTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvo {
namespace {

class CharTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(initCharTables()); }
    // The tables the static set-up built stay for the tests that follow.
    void TearDown() override { ASSERT_TRUE(initCharTables()); }
};

testing::Message codeTrace(int32_t c)
{
    // std::hex stays set on the Message's own stream, so the number is written in hex. A negative
    // code shows as its 32-bit pattern, -1 as 0xffffffff.
    return testing::Message() << "code point 0x" << std::hex << c;
}

struct SCaseMapping {
    int32_t code;
    int32_t lower;
    int32_t upper;
    int32_t title;
};

TEST_F(CharTables, caseMappings)
{
    // The extreme steps are +743 (0xB5 to 0x39C) and -8383 (0x212A to 0x6B). U+01C5 is itself a
    // title-case letter, so both its lower and its upper form differ from it. Codes outside the
    // tables come back unchanged; a signed comparison with the upper limit alone would let -1 read
    // before the tables.
    const SCaseMapping cases[] = {
        {0x41, 0x61, 0x41, 0x41},
        {0x61, 0x61, 0x41, 0x41},
        {0x30, 0x30, 0x30, 0x30},
        {0xFF, 0xFF, 0x178, 0x178},
        {0x178, 0xFF, 0x178, 0x178},
        // Largest positive delta.
        {0xB5, 0xB5, 0x39C, 0x39C},
        // Simple mapping, not the two-code-point special casing.
        {0x130, 0x69, 0x130, 0x130},
        {0x131, 0x131, 0x49, 0x49},
        {0x17F, 0x17F, 0x53, 0x53},
        {0x1C4, 0x1C6, 0x1C4, 0x1C5},
        {0x1C5, 0x1C6, 0x1C4, 0x1C5},
        {0x1C6, 0x1C6, 0x1C4, 0x1C5},
        {0x2126, 0x3C9, 0x2126, 0x2126},
        // Largest negative delta.
        {0x212A, 0x6B, 0x212A, 0x212A},
        {0x10400, 0x10428, 0x10400, 0x10400},
        {0x10428, 0x10428, 0x10400, 0x10400},
        {0x1F80, 0x1F80, 0x1F88, 0x1F88},
        {0x1F88, 0x1F80, 0x1F88, 0x1F88},
        // The upper case U+2C6F came after 4.0.
        {0x250, 0x250, 0x250, 0x250},
        // Added after 4.0.
        {0x2C00, 0x2C00, 0x2C00, 0x2C00},
        {0x2C30, 0x2C30, 0x2C30, 0x2C30},
        // The last covered code point, then the first one past the tables.
        {0x2FA1D, 0x2FA1D, 0x2FA1D, 0x2FA1D},
        {0x2FA1E, 0x2FA1E, 0x2FA1E, 0x2FA1E},
        {0x10FFFF, 0x10FFFF, 0x10FFFF, 0x10FFFF},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-1, -1, -1, -1},
        {-0x41, -0x41, -0x41, -0x41},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(codeTrace(expected.code));
        EXPECT_EQ(toLowerCaseChar(expected.code), expected.lower);
        EXPECT_EQ(toUpperCaseChar(expected.code), expected.upper);
        EXPECT_EQ(toTitleCaseChar(expected.code), expected.title);
    }
}

TEST_F(CharTables, categories)
{
    // The high digit is the group and the low digit the member: Lu, Ll, Lt and Lm are 0x11 to
    // 0x14. 0x00 means unassigned and is also the answer for a code outside the tables. Between
    // the two ends of a First/Last range the answer is 0x00 as well, as 0x4E01 shows.
    const struct {
        int32_t code;
        uint8_t category;
    } cases[] = {
        {0x00, 0x71}, // Cc
        {0x20, 0x61}, // Zs
        {0x2B, 0x51}, // Sm
        {0x30, 0x31}, // Nd
        {0x41, 0x11}, // Lu
        {0x5F, 0x41}, // Pc
        {0x61, 0x12}, // Ll
        {0xAD, 0x72}, // Cf
        {0x1C5, 0x13}, // Lt
        {0x2B0, 0x14}, // Lm
        {0x300, 0x21}, // Mn
        {0x2028, 0x62}, // Zl
        {0x2029, 0x63}, // Zp
        {0x20AC, 0x52}, // Sc
        {0x2160, 0x30}, // Nl
        {0x2C00, 0x00}, // added after 4.0
        {0xFFFF, 0x00}, // noncharacter
        // First/Last ranges: the ends only, cut to what 4.0 had.
        {0x3400, 0x10},
        {0x4DB5, 0x10},
        {0x4DB6, 0x00},
        {0x4E00, 0x10},
        {0x4E01, 0x00},
        {0x9FA4, 0x00},
        {0x9FA5, 0x10},
        {0x9FA6, 0x00},
        {0xAC00, 0x10},
        {0xAC01, 0x00},
        {0xD7A3, 0x10},
        {0xD800, 0x73},
        {0xD801, 0x00},
        {0xDFFF, 0x73},
        {0xE000, 0x74},
        {0xF8FF, 0x74},
        {0x20000, 0x10},
        {0x2A6D6, 0x10},
        {0x2A6D7, 0x00},
        {0x2FA1D, 0x10},
        {0x2FA1E, 0x00},
        {-1, 0x00},
        {INT32_MIN, 0x00},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(codeTrace(expected.code));
        EXPECT_EQ(getCharCategory(expected.code), expected.category);
    }
}

// Over every covered code point: only assigned characters have mappings, and
// every mapping lands on an assigned character. Catches wrong signs and
// blocks wired to the wrong pool block.
TEST_F(CharTables, mappingsJoinAssignedCharacters)
{
    // Without this check absent tables would give a limit of 0, and the loop would pass having
    // looked at nothing.
    ASSERT_EQ(charTableLimit, charTableCodePointCount);
    int mappedCount = 0;
    for (int32_t c = 0; c < charTableLimit; ++c) {
        for (const int32_t mapped : {toLowerCaseChar(c), toUpperCaseChar(c), toTitleCaseChar(c)}) {
            if (mapped == c) {
                continue;
            }
            // Counts mappings, not characters: U+01C5 adds two, one for its lower and one for its
            // upper form.
            ++mappedCount;
            ASSERT_NE(getCharCategory(c), 0) << codeTrace(c);
            // The range is checked before the category of the target, because getCharCategory
            // answers 0 outside the tables too and would blur the two kinds of failure.
            ASSERT_GE(mapped, 0) << codeTrace(c);
            ASSERT_LT(mapped, charTableLimit) << codeTrace(c);
            ASSERT_NE(getCharCategory(mapped), 0) << codeTrace(c);
        }
    }
    EXPECT_GT(mappedCount, 2000);
}

TEST_F(CharTables, identityWhenAbsent)
{
    // SetUp has built the tables, so an answer left over from them would show below: 0x41 had a
    // mapping and 0x4E00 a category.
    releaseCharTables();
    EXPECT_EQ(charTableLimit, 0);
    for (const int32_t c : {0, 0x41, 0x61, 0x130, 0x212A, 0x4E00, 0x10400, 0x2FA1D, -1}) {
        SCOPED_TRACE(codeTrace(c));
        EXPECT_EQ(toLowerCaseChar(c), c);
        EXPECT_EQ(toUpperCaseChar(c), c);
        EXPECT_EQ(toTitleCaseChar(c), c);
        EXPECT_EQ(getCharCategory(c), 0);
    }
    // Releasing twice is harmless.
    releaseCharTables();
    EXPECT_EQ(charTableLimit, 0);
}

TEST_F(CharTables, initTwiceReplacesTables)
{
    ASSERT_TRUE(initCharTables());
    EXPECT_EQ(charTableLimit, charTableCodePointCount);
    EXPECT_EQ(toLowerCaseChar(0x41), 0x61);
    EXPECT_EQ(getCharCategory(0x41), 0x11);
}

// Hand-made tables: two delta blocks and two category blocks, so that each
// index and the sign extension can be followed by hand.
TEST_F(CharTables, buildsFromGivenStreams)
{
    // A delta is a signed 15-bit number with its sign in bit 14, so 0x7FFF is -1 and 0x4000 is
    // -16384. Block 0 holds five deltas and is filled up to 512 items with zeros: 0x81 0xBA is a
    // run of 256 + 186 + 65 = 507.
    const uint8_t deltaPool[] = {
        0xC0, 0xFF, 0xFF, // 0xFFFF: bit 15 ignored, -1
        0xC0, 0x80, 0x05, // 0x8005: 5
        0x7F, 0xFF, // -1
        0x40, 0x00, // -16384
        0x3F, 0xFF, // 16383
        0x81, 0xBA, 0x00, 0x00, // 507 × 0, end of block 0
        0x81, 0xBF, 0x00, 0x01, // block 1: 512 × 1
    };
    const uint8_t categoryPool[] = {0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x12, 0xFF, 0x12};
    // An index has one entry per block of code points. For 0x2FA1E = 195102 code points that is
    // 1525 entries at 128 per category block and 382 at 512 per delta block.
    const uint8_t categoryIndex[] = {0x01, 0x85, 0xB3, 0x00}; // 1, then 1524 × 0
    const uint8_t allBlock0[] = {0x81, 0x3D, 0x00}; // 382 × 0
    const uint8_t allBlock1[] = {0x81, 0x3D, 0x01};
    const uint8_t firstBlock1[] = {0x01, 0x81, 0x3C, 0x00}; // 1, then 381 × 0
    // Lower case uses delta block 0 throughout, upper case block 1 throughout, and title case
    // block 1 for the first 512 code points only. Swapped indexes therefore change the results.
    const SPackedCharTables packed = {
        {categoryPool, sizeof categoryPool},
        {categoryIndex, sizeof categoryIndex},
        {allBlock0, sizeof allBlock0},
        {allBlock1, sizeof allBlock1},
        {firstBlock1, sizeof firstBlock1},
        {deltaPool, sizeof deltaPool},
        2,
        2,
    };
    ASSERT_TRUE(initCharTables(packed));
    EXPECT_EQ(charTableLimit, charTableCodePointCount);

    // 513 is offset 1 in its block: lower case adds 5 from delta block 0 and gives 518, upper case
    // adds 1 and gives 514. Results are not clamped, so 0 with delta -1 gives -1.
    const SCaseMapping cases[] = {
        {0, -1, 1, 1},        {1, 6, 2, 2},
        {2, 1, 3, 3},         {3, 3 - 16384, 4, 4},
        {4, 4 + 16383, 5, 5}, {5, 5, 6, 6},
        {511, 511, 512, 512}, {512, 511, 513, 511},
        {513, 518, 514, 518}, {0x2FA1D, 0x2FA1D, 0x2FA1E, 0x2FA1D},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(codeTrace(expected.code));
        EXPECT_EQ(toLowerCaseChar(expected.code), expected.lower);
        EXPECT_EQ(toUpperCaseChar(expected.code), expected.upper);
        EXPECT_EQ(toTitleCaseChar(expected.code), expected.title);
    }
    EXPECT_EQ(getCharCategory(0), 0x12);
    EXPECT_EQ(getCharCategory(127), 0x12);
    EXPECT_EQ(getCharCategory(128), 0x11);
    EXPECT_EQ(getCharCategory(0x2FA1D), 0x11);
}

using StreamMember = SPackedCharTables::SStream SPackedCharTables::*;

// A failed build must leave no tables, neither the earlier ones nor a half-built set. The good
// tables are built again before each row, so that their disappearance can be seen.
TEST_F(CharTables, malformedDataLeavesTablesAbsent)
{
    static const uint8_t leftOver[] = {0x81, 0x3D, 0x00, 0x00}; // 382 × 0, then one more
    // 1525 × block 200, far past the category pool.
    static const uint8_t pastPool[] = {0x85, 0xB4, 0xC8};
    // A cut pool stream ends before its pool is full. The index that points past the pool unpacks
    // to the right length, 5 × 256 + 180 + 65 = 1525, so only a check of its entries can refuse
    // it.
    const struct {
        const char* name;
        StreamMember stream;
        SPackedCharTables::SStream replacement;
    } cases[] = {
        {"category pool empty", &SPackedCharTables::categoryPool, {nullptr, 0}},
        {"category index empty", &SPackedCharTables::categoryIndex, {nullptr, 0}},
        {"lower-case index empty", &SPackedCharTables::lowerCaseIndex, {nullptr, 0}},
        {"upper-case index empty", &SPackedCharTables::upperCaseIndex, {nullptr, 0}},
        {"title-case index empty", &SPackedCharTables::titleCaseIndex, {nullptr, 0}},
        {"delta pool empty", &SPackedCharTables::deltaPool, {nullptr, 0}},
        {"category pool cut",
         &SPackedCharTables::categoryPool,
         {builtinCharTables.categoryPool.data, builtinCharTables.categoryPool.length - 1}},
        {"delta pool cut",
         &SPackedCharTables::deltaPool,
         {builtinCharTables.deltaPool.data, builtinCharTables.deltaPool.length - 1}},
        {"title-case index left over", &SPackedCharTables::titleCaseIndex, {leftOver, sizeof leftOver}},
        {"category index past pool", &SPackedCharTables::categoryIndex, {pastPool, sizeof pastPool}},
    };
    for (const auto& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        ASSERT_TRUE(initCharTables());
        SPackedCharTables packed = builtinCharTables;
        packed.*malformed.stream = malformed.replacement;
        EXPECT_FALSE(initCharTables(packed));
        EXPECT_EQ(charTableLimit, 0);
        EXPECT_EQ(toLowerCaseChar(0x41), 0x41);
        EXPECT_EQ(toUpperCaseChar(0x61), 0x61);
        EXPECT_EQ(toTitleCaseChar(0x61), 0x61);
        EXPECT_EQ(getCharCategory(0x41), 0);
    }

    // A pool count that disagrees with its stream.
    SPackedCharTables packed = builtinCharTables;
    // The stream now holds one block more than the count allows, so input is left over.
    --packed.deltaBlockCount;
    EXPECT_FALSE(initCharTables(packed));
    EXPECT_EQ(charTableLimit, 0);

    ASSERT_TRUE(initCharTables());
    EXPECT_EQ(charTableLimit, charTableCodePointCount);
    EXPECT_EQ(toLowerCaseChar(0x41), 0x61);
    EXPECT_EQ(getCharCategory(0x41), 0x11);
}

struct SRun {
    size_t count;
    uint16_t value;
};

std::vector<uint16_t> expand(std::initializer_list<SRun> runs)
{
    std::vector<uint16_t> values;
    for (const auto& run : runs) {
        values.insert(values.end(), run.count, run.value);
    }
    return values;
}

// A failed ASSERT leaves this helper only, and the caller goes on with its next case. The last
// read relies on the unpackers allocating one item more than was asked for.
template <typename T>
void expectUnpacked(const std::unique_ptr<T[]>& unpacked, const std::vector<uint16_t>& expected)
{
    ASSERT_NE(unpacked, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(unpacked[i], expected[i]) << "at item " << i;
    }
    // One zero item past the end.
    EXPECT_EQ(unpacked[expected.size()], 0);
}

struct SUnpackCase {
    const char* name;
    std::vector<uint8_t> packed;
    std::vector<uint16_t> expected;
};

TEST(UnpackRun, bytes)
{
    // The first byte tells the form. Below 0x80 it is the value itself; from 0xC0 it is a run of 1
    // to 64; from 0x80 to 0xBF it forms, with the next byte, a 14-bit count to which 65 is added.
    // So 0x81 0x02 means 256 + 2 + 65 = 323 items, and 0xBF 0xFF means 16448, the longest run.
    const SUnpackCase cases[] = {
        {"empty", {}, {}},
        {"single values", {0x00, 0x01, 0x7F}, {0x00, 0x01, 0x7F}},
        {"run of one above 0x7F", {0xC0, 0xFF}, {0xFF}},
        {"short run", {0xC3, 0x05}, expand({{4, 0x05}})},
        {"longest short run", {0xFF, 0x09}, expand({{64, 0x09}})},
        {"shortest long run", {0x80, 0x00, 0x07}, expand({{65, 0x07}})},
        {"long run with high count bits", {0x81, 0x02, 0x03}, expand({{323, 0x03}})},
        {"longest long run", {0xBF, 0xFF, 0x02}, expand({{16448, 0x02}})},
        {"mixed",
         {0x01, 0xC1, 0x80, 0x80, 0x3F, 0xEE, 0x02},
         expand({{1, 0x01}, {2, 0x80}, {128, 0xEE}, {1, 0x02}})},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto unpacked =
            unpackRunBytes(testCase.packed.data(), testCase.packed.size(), testCase.expected.size());
        expectUnpacked(unpacked, testCase.expected);
    }
}

TEST(UnpackRun, words)
{
    // Words share the count bytes, but their values take two bytes, high byte first. A value from
    // 0x8000 up needs a run of one, since its high byte would be read as a count.
    const SUnpackCase cases[] = {
        {"empty", {}, {}},
        {"single values", {0x12, 0x34, 0x7F, 0xFF, 0x00, 0x00}, {0x1234, 0x7FFF, 0x0000}},
        {"run of one above 0x7FFF", {0xC0, 0x80, 0x01}, {0x8001}},
        {"short run", {0xC2, 0xAB, 0xCD}, expand({{3, 0xABCD}})},
        {"long run", {0x80, 0x05, 0x40, 0x01}, expand({{70, 0x4001}})},
        {"split run", {0xBF, 0xFF, 0x00, 0x01, 0xC0, 0x00, 0x01}, expand({{16449, 0x0001}})},
        {"mixed",
         {0x00, 0x02, 0x81, 0x00, 0xFF, 0xFE, 0x01, 0x00},
         expand({{1, 0x0002}, {321, 0xFFFE}, {1, 0x0100}})},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto unpacked =
            unpackRunWords(testCase.packed.data(), testCase.packed.size(), testCase.expected.size());
        expectUnpacked(unpacked, testCase.expected);
    }
}

TEST(UnpackRun, malformedStreamsGiveNull)
{
    // A stream is valid only if it is used up exactly when the output is full. 0xC9 0x05 asks for
    // 10 items where 3 fit; 0x80 0x40 after a single value asks for 129 where 64 are left.
    const struct {
        const char* name;
        size_t valueWidth;
        std::vector<uint8_t> packed;
        size_t size;
    } cases[] = {
        {"bytes: input left over", 1, {0x01, 0x02}, 1},
        {"bytes: input for an empty output", 1, {0x01}, 0},
        {"bytes: count byte missing", 1, {0x80}, 100},
        {"bytes: value missing after short run", 1, {0xC1}, 2},
        {"bytes: value missing after long run", 1, {0x80, 0x00}, 65},
        {"bytes: short run past the end", 1, {0xC9, 0x05}, 3},
        {"bytes: long run past the end", 1, {0x01, 0x80, 0x40, 0x01}, 65},
        {"bytes: output too short", 1, {0xC1, 0x05}, 3},
        {"bytes: no input", 1, {}, 1},
        {"words: input left over", 2, {0x00, 0x01, 0x00, 0x02}, 1},
        {"words: count byte missing", 2, {0x81}, 400},
        {"words: low byte of a single value missing", 2, {0x12}, 1},
        {"words: value missing after short run", 2, {0xC1}, 2},
        {"words: half a value after short run", 2, {0xC1, 0x12}, 2},
        {"words: half a value after long run", 2, {0x80, 0x00, 0x12}, 65},
        {"words: run past the end", 2, {0xC9, 0x00, 0x05}, 3},
        {"words: output too short", 2, {0x00, 0x05}, 2},
    };
    for (const auto& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        if (malformed.valueWidth == 1) {
            EXPECT_EQ(unpackRunBytes(malformed.packed.data(), malformed.packed.size(), malformed.size), nullptr);
        } else {
            EXPECT_EQ(unpackRunWords(malformed.packed.data(), malformed.packed.size(), malformed.size), nullptr);
        }
    }
}

}
}
