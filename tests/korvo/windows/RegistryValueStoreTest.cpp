/*
 * Tests the value store that maps registry: URIs to registry keys. Stores are opened through the
 * factory and used by their interface, while raw helpers look at or plant the same values through
 * the Win32 calls, so that stored types and bytes are checked independently of the store's own
 * reading. The tests cover how each kind is stored, when a read falls back to the default, how
 * read and write access differ, and what happens to missing, removed or shared keys.
 */
#include "korvo/windows/RegistryValueStore.h"
#include "korvo/Errors.h"
#include "korvo/MemoryBlock.h"
#include "korvo/URI.h"
#include "support/ScopedEnvironment.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "winapi/advapi32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace korvo;
using korvo::win32::CRegistryValueStore;
using korvo::win32::CRegistryValueStoreFactory;
using testsupport::TemporaryFolder;
using testsupport::utf8;

namespace {

// Gives each test its own registry folder through KORVO_REGISTRY_DIR. The variable is set from
// m_folder, so that member has to stay declared before m_environment.
class RegistryValueStore : public testing::Test {
protected:
    // Returns a null store when the factory does not serve the scheme, so tests that expect a
    // store should check it before use.
    P<IValueStore> open(const char* uri, int32_t mode)
    {
        const P<IURI> parsed = createURI(String(uri));
        return m_factory->openValueStore(parsed.get(), mode);
    }

    // Type and bytes of a value as the registry holds it.
    static std::optional<std::pair<DWORD, std::vector<uint8_t>>> rawValue(const char16_t* keyPath,
                                                                          const char16_t* name)
    {
        // A null keyPath opens HKEY_CURRENT_USER itself. A missing key and a missing value both
        // come back as nullopt.
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD type = 0;
        DWORD size = 0;
        std::optional<std::pair<DWORD, std::vector<uint8_t>>> result;
        // Queried twice: the first call has no buffer and yields type and size, the second fills a
        // buffer of just that size.
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<uint8_t> data(size);
            if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
                result = std::make_pair(type, data);
        }
        RegCloseKey(key);
        return result;
    }

    // Writes past the store, so tests can plant types and sizes that its setters would not
    // produce. The size is in bytes and is taken as given, without adding a terminator. Missing
    // keys on the path are created.
    static void setRaw(const char16_t* keyPath, const char16_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static bool keyExists(const char16_t* keyPath)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // Collected in a set because registry enumeration promises no useful order.
    static std::set<std::string> namesOf(P<IConstEnum> names)
    {
        std::set<std::string> result;
        while (names->hasMoreElements())
            result.insert(utf8(String(nextAs<IString>(names))));
        return result;
    }

    template <class Call>
    static std::string errorTextOf(Call call)
    {
        // Handlers are tried in order, so a missing file becomes its fixed text before the general
        // handler could report a description. Exceptions of other types pass through and fail the
        // test.
        try {
            call();
        } catch (const CFileNotFoundError&) {
            return "file not found";
        } catch (const CException& error) {
            return utf8(error.getDescription());
        }
        return "no error";
    }

    TemporaryFolder m_folder;
    P<CRegistryValueStoreFactory> m_factory = adopt(new CRegistryValueStoreFactory);
    testsupport::ScopedEnvironment m_environment{"KORVO_REGISTRY_DIR", m_folder.path().c_str()};
};

const char* const settingsURI = "registry:HKEY_CURRENT_USER/Software/Quillomar/Test";

}

TEST_F(RegistryValueStore, otherSchemesAreNotServed)
{
    // Another scheme and a null URI are both answered with no store instead of an exception.
    EXPECT_FALSE(open("file:///tmp/settings", ValueStoreAccess::readWrite));
    EXPECT_FALSE(m_factory->openValueStore(nullptr, ValueStoreAccess::read));
}

TEST_F(RegistryValueStore, writingCreatesEveryMissingKeyOfThePath)
{
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Top/Middle/Bottom", ValueStoreAccess::write);
    ASSERT_TRUE(store);
    // None of Top, Middle and Bottom exists beforehand; a store opened just for writing has to
    // make all three.
    store->setInt(String("n"), 3);
    EXPECT_TRUE(keyExists(u"Software\\Top\\Middle\\Bottom"));
    const auto value = rawValue(u"Software\\Top\\Middle\\Bottom", u"n");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->first, REG_DWORD);
}

TEST_F(RegistryValueStore, aRootNameAloneOpensTheRootKey)
{
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER", ValueStoreAccess::readWrite);
    store->setString(String("AtRoot"), String("yes"));
    // With no path after the root name, the value must be found directly at the root, hence the
    // null key path.
    const auto value = rawValue(nullptr, u"AtRoot");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->first, REG_SZ);
}

TEST_F(RegistryValueStore, rootNamesAreCaseSensitive)
{
    // The lower-case name is refused although key and value names below the root are matched
    // without regard to case. The message repeats the name as it was given.
    EXPECT_EQ(errorTextOf([&] { open("registry:hkey_current_user/Software", ValueStoreAccess::read); }),
              "Unknown registry base key: hkey_current_user");
    EXPECT_EQ(errorTextOf([&] { open("registry:HKEY_NOWHERE/Software", ValueStoreAccess::read); }),
              "Unknown registry base key: HKEY_NOWHERE");
}

TEST_F(RegistryValueStore, eachKindIsStoredWithItsTypeAndBytes)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    const uint8_t bytes[] = {0, 1, 2, 0xFF};
    store->setString(String("s"), String(u"Gr\u00fc\u00dfe"));
    store->setInt(String("i"), -5);
    store->setInt64(String("q"), INT64_C(0x123456789A));
    store->setBool(String("b"), true);
    store->setDouble(String("d"), 2.5);
    store->setBinary(String("bin"), bytes, 4);
    P<IMemoryBlock> block = createMemoryBlock(3);
    // Only the first three of the four bytes are copied, so the block is expected as 0, 1, 2.
    block->setData(bytes, 3);
    store->setMemoryBlock(String("block"), block.get());

    // Copies the bytes of a variable as they lie in memory, so numbers are compared in the
    // machine's own byte order.
    const auto bytesOf = [](const void* data, size_t size) {
        const auto* start = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(start, start + size);
    };
    const int32_t minusFive = -5;
    const int64_t large = INT64_C(0x123456789A);
    const DWORD one = 1;
    const double twoAndAHalf = 2.5;
    const struct {
        const char16_t* name;
        DWORD type;
        // The string takes 12 bytes: five letters and the terminator at two bytes each, with each
        // umlaut or sharp s being one unit. A bool shares REG_DWORD with the 32-bit integer, and a
        // double is stored as its 8 raw bytes under REG_BINARY.
        std::vector<uint8_t> data;
    } expected[] = {
        {u"s", REG_SZ, bytesOf(u"Gr\u00fc\u00dfe", 12)}, {u"i", REG_DWORD, bytesOf(&minusFive, 4)},
        {u"q", REG_QWORD, bytesOf(&large, 8)},           {u"b", REG_DWORD, bytesOf(&one, 4)},
        {u"d", REG_BINARY, bytesOf(&twoAndAHalf, 8)},    {u"bin", REG_BINARY, bytesOf(bytes, 4)},
        {u"block", REG_BINARY, bytesOf(bytes, 3)},
    };
    for (const auto& entry : expected) {
        const auto value = rawValue(u"Software\\Quillomar\\Test", entry.name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->first, entry.type);
        EXPECT_EQ(value->second, entry.data);
    }

    // Now the same values are read back through the store, where found tells a stored value from a
    // default that happens to be equal.
    bool found = false;
    EXPECT_EQ(utf8(store->getString(String("s"), String("x"), &found)), "Gr\u00fc\u00dfe");
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt(String("i"), 0, &found), -5);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt64(String("q"), 0, &found), large);
    EXPECT_TRUE(found);
    EXPECT_TRUE(store->getBool(String("b"), false, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getDouble(String("d"), 0, &found), 2.5);
    EXPECT_TRUE(found);
    P<IMemoryBlock> read = store->getMemoryBlock(String("bin"), nullptr, &found);
    ASSERT_TRUE(read);
    EXPECT_TRUE(found);
    EXPECT_EQ(bytesOf(read->getData(), static_cast<size_t>(read->getSize())), bytesOf(bytes, 4));
}

TEST_F(RegistryValueStore, aValueOfAnotherKindGivesTheDefault)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    store->setBool(String("flag"), true);
    bool found = false;
    // A bool is stored as a DWORD of 1, so reading it as a 32-bit integer is a match, not a
    // fallback. The wider integer, the double and the string each need another type and return
    // their defaults.
    EXPECT_EQ(store->getInt(String("flag"), 9, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt64(String("flag"), 9, &found), 9);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getDouble(String("flag"), 1.5, &found), 1.5);
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(store->getString(String("flag"), String("none"), &found)), "none");
    EXPECT_FALSE(found);

    // 14 bytes hold %HOME% with its terminator. An expandable string is neither expanded nor
    // returned as it stands; it counts as another kind.
    setRaw(u"Software\\Quillomar\\Test", u"expand", REG_EXPAND_SZ, u"%HOME%", 14);
    EXPECT_EQ(utf8(store->getString(String("expand"), String("default"), &found)), "default");
    EXPECT_FALSE(found);

    EXPECT_EQ(store->getInt(String("missing"), 4, &found), 4);
    EXPECT_FALSE(found);
    P<IMemoryBlock> fallback = createMemoryBlock(0);
    // The very block passed in as default is returned, even though it is empty.
    EXPECT_EQ(store->getMemoryBlock(String("missing"), fallback, &found), fallback);
    EXPECT_FALSE(found);
}

TEST_F(RegistryValueStore, anEmptyStringIsStoredAsItsTerminator)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    store->setString(String("empty"), String(""));
    const auto value = rawValue(u"Software\\Quillomar\\Test", u"empty");
    ASSERT_TRUE(value);
    // The two bytes are the single terminating unit. They let a stored empty text be told from a
    // value with no data.
    EXPECT_EQ(value->second, (std::vector<uint8_t>{0, 0}));
    bool found = false;
    const String read = store->getString(String("empty"), String("default"), &found);
    EXPECT_TRUE(found);
    // The result is an empty string, not a null one, and the default is not used.
    EXPECT_TRUE(read.isNotNull());
    EXPECT_EQ(read.length(), 0);
}

// A string value written by others without its terminator keeps its last
// character; an odd byte count ends with the last whole unit.
TEST_F(RegistryValueStore, stringsWithoutTerminatorKeepTheirLastCharacter)
{
    // Whole units are counted first, and a final terminator is removed only if there is one. Three
    // bytes hold one unit, so "odd size" keeps 'a' and loses the half unit of 'b'; four bytes
    // without terminator keep both letters.
    const struct {
        const char* label;
        std::vector<uint8_t> data;
        const char* expected;
    } cases[] = {
        {"terminated", {'a', 0, 'b', 0, 0, 0}, "ab"},
        {"unterminated", {'a', 0, 'b', 0}, "ab"},
        {"odd size", {'a', 0, 'b'}, "a"},
        {"one unit", {'z', 0}, "z"},
    };
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.label);
        setRaw(u"Software\\Quillomar\\Test", u"raw", REG_SZ, entry.data.data(),
               static_cast<DWORD>(entry.data.size()));
        bool found = false;
        EXPECT_EQ(utf8(store->getString(String("raw"), String("default"), &found)), entry.expected);
        EXPECT_TRUE(found);
    }
    // Fewer than two bytes hold no unit at all.
    setRaw(u"Software\\Quillomar\\Test", u"raw", REG_SZ, "x", 1);
    // Starts as true so that a read which left the flag alone would be noticed.
    bool found = true;
    EXPECT_EQ(utf8(store->getString(String("raw"), String("default"), &found)), "default");
    EXPECT_FALSE(found);
}

TEST_F(RegistryValueStore, aFixedWidthReadOfALargerValueThrows)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    store->setString(String("text"), String("longer than four bytes"));
    // The text takes 23 units with its terminator, 46 bytes, which do not fit the 4 bytes of an
    // int. The size error surfaces as an exception before the type can lead to the default. A
    // value that is small enough but of another type gives the default instead.
    EXPECT_EQ(errorTextOf([&] { store->getInt(String("text"), 0); }), "More data is available.");
}

TEST_F(RegistryValueStore, aMissingKeyOpenedForReadingReadsDefaults)
{
    // Opening for reading does not create the key and does not fail either; it yields a store with
    // no key behind it.
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Absent", ValueStoreAccess::read);
    ASSERT_TRUE(store);
    bool found = true;
    EXPECT_EQ(store->getInt(String("n"), 7, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(store->getString(String("s"), String("d"))), "d");
    EXPECT_FALSE(store->hasValue(String("n")));
    EXPECT_FALSE(store->hasSubStore(String("x")));
    EXPECT_TRUE(namesOf(store->getValueNames()).empty());
    EXPECT_TRUE(namesOf(store->getSubStoreNames()).empty());
    // Without a key, writing is refused as access denied, while both kinds of removal report that
    // there is nothing to remove.
    EXPECT_EQ(errorTextOf([&] { store->setInt(String("n"), 1); }), "Access to the resource was denied.");
    EXPECT_EQ(errorTextOf([&] { store->removeValue(String("n")); }), "file not found");
    EXPECT_EQ(errorTextOf([&] { store->removeSubStore(String("x")); }), "file not found");
    // A sub-store below it reads defaults too and cannot be made.
    P<IValueStore> below = store->openSubStore(String("Deeper"), ValueStoreAccess::read);
    EXPECT_EQ(below->getInt(String("n"), 8), 8);
    EXPECT_EQ(errorTextOf([&] { store->openSubStore(String("Deeper"), ValueStoreAccess::write); }),
              "Access to the resource was denied.");
    // It stays without a key even once the key exists.
    setRaw(u"Software\\Absent", u"n", REG_DWORD, "\x01\0\0\0", 4);
    // The value planted just above is 1, so getting 7 shows that the store does not look for its
    // key again. A new store has to be opened to see it.
    EXPECT_EQ(store->getInt(String("n"), 7), 7);
    EXPECT_FALSE(keyExists(u"Software\\Absent\\Deeper"));
}

TEST_F(RegistryValueStore, aStoreOpenedForReadingRefusesWrites)
{
    // The temporary store is released at the end of this statement, leaving a key with a value for
    // the reading store.
    open(settingsURI, ValueStoreAccess::write)->setInt(String("n"), 1);
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::read);
    EXPECT_EQ(store->getInt(String("n"), 0), 1);
    EXPECT_EQ(errorTextOf([&] { store->setInt(String("n"), 2); }), "Access to the resource was denied.");
    // Here the key exists, so removal fails for lack of access; on a store without a key the same
    // call says file not found.
    EXPECT_EQ(errorTextOf([&] { store->removeValue(String("n")); }), "Access to the resource was denied.");
    EXPECT_EQ(store->getInt(String("n"), 0), 1);
}

TEST_F(RegistryValueStore, subStoresAreListedOpenedAndRemovedWithEverythingBelow)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    store->setInt(String("one"), 1);
    store->setString(String("two"), String("2"));
    // A backslash in the name leads through several levels, and both are created. Only Child is a
    // direct sub-key, so the listing below shows it without Grandchild.
    P<IValueStore> child = store->openSubStore(String("Child\\Grandchild"), ValueStoreAccess::readWrite);
    child->setInt(String("deep"), 3);
    // The returned store is dropped at once: opening for writing is enough to create the key.
    store->openSubStore(String("Other"), ValueStoreAccess::write);

    EXPECT_EQ(namesOf(store->getValueNames()), (std::set<std::string>{"one", "two"}));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::set<std::string>{"Child", "Other"}));
    // Sub-store and value names are found whatever their case, unlike the root names in a URI.
    EXPECT_TRUE(store->hasSubStore(String("child\\grandchild")));
    EXPECT_TRUE(store->hasValue(String("ONE")));

    // Child still has Grandchild below it, so the store has to remove the whole branch; the plain
    // key deletion function refuses a key with sub-keys.
    store->removeSubStore(String("Child"));
    EXPECT_FALSE(store->hasSubStore(String("Child")));
    EXPECT_FALSE(keyExists(u"Software\\Quillomar\\Test\\Child\\Grandchild"));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::set<std::string>{"Other"}));
    EXPECT_EQ(errorTextOf([&] { store->removeSubStore(String("Child")); }), "file not found");
    // Accepts whatever error comes, as long as there is one. An empty name would mean the store's
    // own key, so the next check makes sure that key is still there.
    EXPECT_EQ(errorTextOf([&] { store->removeSubStore(String("")); }).find("no error"), std::string::npos);
    EXPECT_TRUE(keyExists(u"Software\\Quillomar\\Test"));

    store->removeValue(String("one"));
    EXPECT_FALSE(store->hasValue(String("one")));
    EXPECT_EQ(errorTextOf([&] { store->removeValue(String("one")); }), "file not found");
    // The handle below the removed key is stale.
    EXPECT_EQ(errorTextOf([&] { child->setInt(String("deep"), 4); }), "The registry key was marked for deletion.");
}

TEST_F(RegistryValueStore, valuesWrittenInAnotherProcessAreRead)
{
    P<IValueStore> store = open(settingsURI, ValueStoreAccess::readWrite);
    store->setInt(String("mine"), 1);
    // The parent's store is open before the fork, so the later read shows that it sees changes
    // made after it was opened.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must leave through _exit with a code. Returning or throwing would carry on the
        // test run in the copied process, including the fixture's clean-up, so exceptions are
        // caught and become code 1.
        int code = 0;
        try {
            open(settingsURI, ValueStoreAccess::write)->setString(String("theirs"), String("written"));
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int status = 0;
    // Waiting for the child makes sure its write is finished before the parent reads.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(utf8(store->getString(String("theirs"), String())), "written");
    // The child wrote to the same key, and the parent's own value must survive that.
    EXPECT_EQ(store->getInt(String("mine"), 0), 1);
}
