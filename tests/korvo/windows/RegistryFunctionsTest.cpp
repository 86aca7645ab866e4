/*
 * Checks the free functions that read, write and delete registry values and keys, and the buffer
 * pool that belongs to the same header. The registry tests run on a fixture that points
 * KORVO_REGISTRY_DIR at a temporary folder, write values with chosen types and byte counts, and
 * read them back. The pool test needs no registry, but it works on shared state and therefore
 * shuts that down before and after itself.
 */
#include "korvo/windows/RegistryFunctions.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo::win32;
using testsupport::TemporaryFolder;

namespace {

// The environment variable takes its value from m_folder, so the folder must be declared first.
// Each test gets a new fixture and with it a new folder, so values do not carry over.
class RegistryFunctions : public testing::Test {
protected:
    static bool writeText(const char16_t* subKey, const char16_t* name, std::u16string_view text)
    {
        // A string_view need not be terminated, so the text is copied to get a terminator that may
        // be written along with it. The size counts that terminator in bytes: "here" gives (4 + 1)
        // * 2 = 10.
        const std::u16string terminated(text);
        return writeCurrentUserRegistryValue(subKey, name, REG_SZ, reinterpret_cast<const BYTE*>(terminated.c_str()),
                                             static_cast<DWORD>((terminated.size() + 1) * sizeof(char16_t)));
    }

    TemporaryFolder m_folder;
    testsupport::ScopedEnvironment m_environment{"KORVO_REGISTRY_DIR", m_folder.path().c_str()};
};

const char16_t* const appKey = u"Software\\Quillomar\\App";

}

TEST(RegistryFunctionsPool, reusesUpToTwentyBuffersAndNeverPoolsLargeOnes)
{
    // Drops whatever state earlier code in this process left, so that the pool count starts at 0.
    ufShutdown();
    UnicodeFallbackState* state = ufGetState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->isNT, 1);
    EXPECT_EQ(state->poolCount, 0);

    std::vector<void*> buffers;
    // One buffer more than the pool can hold is taken before any is given back, so the releases
    // below must overflow the pool by exactly one.
    for (int i = 0; i < ufPoolCapacity + 1; ++i) {
        buffers.push_back(ufAcquireBuffer(100));
        ASSERT_NE(buffers.back(), nullptr);
        // Every pooled buffer holds the full size, whatever was asked.
        std::memset(buffers.back(), 0x5A, ufPoolBufferSize);
    }
    for (void* buffer : buffers)
        ufReleaseBuffer(buffer);
    // The 21st buffer given back was freed.
    EXPECT_EQ(state->poolCount, ufPoolCapacity);
    // The pool works last in, first out. Buffers went back in order and the final one no longer
    // fitted, so the top is the one at index ufPoolCapacity - 1. A request for exactly
    // ufPoolBufferSize is still served from the pool.
    void* reused = ufAcquireBuffer(ufPoolBufferSize);
    EXPECT_EQ(reused, buffers[ufPoolCapacity - 1]);
    EXPECT_EQ(state->poolCount, ufPoolCapacity - 1);
    ufReleaseBuffer(reused);

    // One byte over the pooled size is the smallest request that a pooled buffer cannot hold.
    void* large = ufAcquireBuffer(ufPoolBufferSize + 1);
    ASSERT_NE(large, nullptr);
    std::memset(large, 0x5A, ufPoolBufferSize + 1);
    ufReleaseBuffer(large);
    EXPECT_EQ(state->poolCount, ufPoolCapacity);

    // Null and small integers are no buffers.
    ufReleaseBuffer(nullptr);
    ufReleaseBuffer(reinterpret_cast<void*>(uintptr_t(1)));
    ufReleaseBuffer(reinterpret_cast<void*>(uintptr_t(0xFFFF)));
    EXPECT_EQ(state->poolCount, ufPoolCapacity);

    // Shutting down frees the pool; the next use starts a fresh state.
    ufShutdown();
    // The state is fetched again because the earlier pointer belongs to the state that was just
    // shut down. The last shutdown then removes the one this call made.
    EXPECT_EQ(ufGetState()->poolCount, 0);
    ufShutdown();
}

TEST_F(RegistryFunctions, writesReadsAndDeletesUnderTheCurrentUser)
{
    ASSERT_TRUE(writeText(appKey, u"Language", u"Deutsch"));
    // The marker text shows whether a call wrote to its output: a successful read replaces it, a
    // failed one further down must leave it alone.
    std::u16string text = u"untouched";
    ASSERT_TRUE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Language", text));
    EXPECT_EQ(text, u"Deutsch");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(queryRegistryString(HKEY_CURRENT_USER, appKey, u"Language", bytes));
    // The raw query includes the terminator: seven letters plus one unit, two bytes each.
    EXPECT_EQ(bytes.size(), 16u);

    EXPECT_TRUE(deleteCurrentUserRegistryValue(appKey, u"Language"));
    // Deleting reports false when the value is already gone, and likewise below when the key
    // itself is missing.
    EXPECT_FALSE(deleteCurrentUserRegistryValue(appKey, u"Language"));
    text = u"untouched";
    EXPECT_FALSE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Language", text));
    EXPECT_EQ(text, u"untouched");
    EXPECT_FALSE(deleteCurrentUserRegistryValue(u"Software\\Missing", u"Language"));
}

TEST_F(RegistryFunctions, aNullSubKeyMeansTheRootItself)
{
    ASSERT_TRUE(writeText(nullptr, u"TopLevel", u"here"));
    std::u16string text;
    ASSERT_TRUE(readRegistryString(HKEY_CURRENT_USER, nullptr, u"TopLevel", text));
    EXPECT_EQ(text, u"here");
    DWORD size = 0;
    // A null data pointer asks for the size alone. Reading through the API confirms that the value
    // sits directly at the root.
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"TopLevel", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 10u);
    EXPECT_TRUE(deleteCurrentUserRegistryValue(nullptr, u"TopLevel"));
}

TEST_F(RegistryFunctions, onlyPlainStringValuesAreRead)
{
    const DWORD number = 5;
    ASSERT_TRUE(writeCurrentUserRegistryValue(appKey, u"Number", REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                              sizeof number));
    const std::u16string expandable = u"%HOME%";
    // 14 bytes are the six units of %HOME% and the terminator.
    ASSERT_TRUE(writeCurrentUserRegistryValue(appKey, u"Expand", REG_EXPAND_SZ,
                                              reinterpret_cast<const BYTE*>(expandable.c_str()), 14));
    std::u16string text = u"untouched";
    // Four reasons to fail: a number, an expandable string, a missing value and a missing key.
    // They share one output text, so the single check at the end covers them all.
    EXPECT_FALSE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Number", text));
    EXPECT_FALSE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Expand", text));
    EXPECT_FALSE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Missing", text));
    EXPECT_FALSE(readRegistryString(HKEY_CURRENT_USER, u"Software\\Missing", u"Number", text));
    EXPECT_EQ(text, u"untouched");
}

TEST_F(RegistryFunctions, theDefaultValueAndClassesRootAreRead)
{
    // A null name addresses the key's default value. HKEY_CLASSES_ROOT shows the user's
    // Software\Classes, so the value written there is found under plain .jpg.
    ASSERT_TRUE(writeText(u"Software\\Classes\\.jpg", nullptr, u"Lumivex.Image"));
    std::u16string text;
    ASSERT_TRUE(readRegistryString(HKEY_CLASSES_ROOT, u".jpg", nullptr, text));
    EXPECT_EQ(text, u"Lumivex.Image");
}

// A string value stored without terminator, or with an odd byte count, is
// read up to its last whole unit and not beyond its bytes.
TEST_F(RegistryFunctions, stringsEndAtTheValuesSize)
{
    // The size is cut to whole units first: 5 bytes give two units, and the lone 'c' is dropped.
    // Within those units the first terminator ends the text, so a, NUL, c reads as "a".
    const struct {
        const char* label;
        std::vector<uint8_t> data;
        std::u16string expected;
    } cases[] = {
        {"unterminated", {'a', 0, 'b', 0, 'c', 0}, u"abc"},
        {"odd size", {'a', 0, 'b', 0, 'c'}, u"ab"},
        {"inner terminator", {'a', 0, 0, 0, 'c', 0}, u"a"},
        {"empty", {}, u""},
        {"single byte", {'a'}, u""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.label);
        ASSERT_TRUE(writeCurrentUserRegistryValue(appKey, u"Raw", REG_SZ, entry.data.data(),
                                                  static_cast<DWORD>(entry.data.size())));
        std::u16string text = u"untouched";
        // Reading succeeds even with no whole unit stored; the marker is then replaced by an empty
        // text rather than kept.
        ASSERT_TRUE(readRegistryString(HKEY_CURRENT_USER, appKey, u"Raw", text));
        EXPECT_EQ(text, entry.expected);
    }
}

TEST_F(RegistryFunctions, aKeyWithSubKeysIsNotDeleted)
{
    // Writing creates the whole chain of keys, which gives Inner a sub-key and makes the first
    // deletion fail. Keys have to be deleted from the bottom up.
    ASSERT_TRUE(writeText(u"Software\\Quillomar\\App\\Inner\\Deepest", u"v", u"x"));
    EXPECT_FALSE(deleteCurrentUserRegistryKey(appKey, u"Inner"));
    EXPECT_TRUE(deleteCurrentUserRegistryKey(u"Software\\Quillomar\\App\\Inner", u"Deepest"));
    EXPECT_TRUE(deleteCurrentUserRegistryKey(appKey, u"Inner"));
    EXPECT_FALSE(deleteCurrentUserRegistryKey(appKey, u"Inner"));
    EXPECT_FALSE(deleteCurrentUserRegistryKey(u"Software\\Missing", u"Inner"));
}
