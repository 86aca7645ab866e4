/*
 * Tests the registry functions from the API down to the hive files. The calls go in as on Windows,
 * and the results are checked by status codes, by queries and in the text on disk. The fixture
 * points KORVO_REGISTRY_DIR at a temporary folder, so its tests start without any hive. Pointing
 * the variable at another folder makes the process read that folder's files, and forked children
 * show that the files carry the keys from one process to another.
 */
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/advapi32.h"
#include "winapi/shlwapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testsupport::readText;
using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;

namespace {

// Copies the bytes as they lie in memory. A number compared this way has the same byte order as
// the one that was handed to RegSetValueExW.
std::vector<uint8_t> bytesOf(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

// Adds no terminator. A caller that wants one stored gives the view a length that takes it in, as
// in (text, 8) for the seven letters of "Picture".
std::vector<uint8_t> wideBytes(std::u16string_view text)
{
    return bytesOf(text.data(), text.size() * sizeof(char16_t));
}

// Holds the folder and the override that leads the registry to it. The folder must stay declared
// first, since the override takes its path while the members are being built.
class Registry : public testing::Test {
protected:
    Registry() : m_environment("KORVO_REGISTRY_DIR", m_folder.path().c_str()) {}

    // The checks in these helpers are EXPECT ones, because ASSERT macros return without a value
    // and so do not compile in a function that returns one. The caller goes on after a failure and
    // has to close the handle it gets.
    HKEY create(HKEY root, const char16_t* path, REGSAM access = KEY_ALL_ACCESS)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
        return key;
    }

    HKEY open(HKEY root, const char16_t* path, REGSAM access)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(root, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }

    // Type and bytes of a value, through a size query first.
    std::optional<std::pair<DWORD, std::vector<uint8_t>>> query(HKEY key, const char16_t* name)
    {
        DWORD type = 0;
        DWORD size = 0;
        // Without a buffer the call reports the type and the size needed. Any failure here, not
        // just a missing value, gives an empty result.
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        // For an empty value this vector has no elements and data() may be null. The second call
        // is then another size query and must still succeed with a size of 0.
        std::vector<uint8_t> data(size);
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, data.size());
        return std::make_pair(type, data);
    }

    std::string hivePath(const char* root) const { return m_folder.file(std::string(root) + ".txt"); }

    TemporaryFolder m_folder;
    ScopedEnvironment m_environment;
};

// One value to store. The label serves both as the value's name in the registry and as the text
// shown on failure.
struct SValueCase {
    const char* label;
    DWORD type;
    std::vector<uint8_t> data;
};

const std::vector<SValueCase>& valueCases()
{
    // The lengths given take in terminators that a plain literal would lose: 13 is twelve
    // characters and the null. Data need not fit its type, such as a REG_DWORD of two bytes or a
    // string of three, and has to come back byte for byte without being padded, cut or terminated.
    static const std::vector<SValueCase> cases = {
        {"string", REG_SZ, wideBytes(std::u16string_view(u"Gr\u00fc\u00dfe \"a\\b\"\n", 13))},
        {"unterminated string", REG_SZ, wideBytes(u"abc")},
        {"odd-sized string", REG_SZ, {'a', 0, 'b'}},
        {"empty string", REG_SZ, wideBytes(std::u16string_view(u"", 1))},
        {"expandable", REG_EXPAND_SZ, wideBytes(std::u16string_view(u"%HOME%\\x", 9))},
        {"multi", REG_MULTI_SZ, wideBytes(std::u16string_view(u"one\0two\0\0", 9))},
        {"lone surrogate", REG_SZ, wideBytes(std::u16string_view(u"\xD800x\0", 3))},
        {"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"short dword", REG_DWORD, {1, 2}},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0xFF}},
        {"binary", REG_BINARY, {0, 0xFF, 0x10, '\n', '"'}},
        {"empty binary", REG_BINARY, {}},
        {"unknown type", 42, {9, 8, 7}},
    };
    return cases;
}

}

// Every value comes back with its type and bytes, from this process's tree
// and from the text another folder's first access parses.
TEST_F(Registry, valuesKeepTheirTypeAndBytes)
{
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Values");
    for (const SValueCase& value : valueCases()) {
        const std::u16string name = testsupport::utf16(value.label);
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, value.type, value.data.data(),
                                 static_cast<DWORD>(value.data.size())),
                  ERROR_SUCCESS)
            << value.label;
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    TemporaryFolder copy;
    // No flush is asked for before the copy, so each successful set must already have reached the
    // file.
    std::filesystem::copy_file(hivePath("HKEY_CURRENT_USER"), copy.file("HKEY_CURRENT_USER.txt"));
    for (const char* folder : {m_folder.path().c_str(), copy.path().c_str()}) {
        // Lives for one round, so the keys opened and queried in it belong to that round's folder.
        ScopedEnvironment environment("KORVO_REGISTRY_DIR", folder);
        key = open(HKEY_CURRENT_USER, u"Software\\Values", KEY_READ);
        for (const SValueCase& value : valueCases()) {
            const auto stored = query(key, testsupport::utf16(value.label).c_str());
            // Ends the test when the value is missing, as the next lines look into the result.
            ASSERT_TRUE(stored) << value.label;
            EXPECT_EQ(stored->first, value.type) << value.label;
            EXPECT_EQ(stored->second, value.data) << value.label;
        }
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
}

// The two spellings of the key differ in U+00C4 and U+00E4, the capital and the small form of one
// letter. They name the same key only if the comparison folds case beyond ASCII.
TEST_F(Registry, keysCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\MyApp\u00c4", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\myapp\u00e4", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    const DWORD number = 7;
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    key = open(HKEY_CURRENT_USER, u"software", KEY_READ);
    char16_t name[32];
    // In characters: the room in `name` on the way in, the length without the terminator on the
    // way out. That is why the text is built from both below.
    DWORD size = 32;
    ASSERT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // Opening the key as "myapp" did not rename it; the spelling it was made with stays.
    EXPECT_EQ(std::u16string(name, size), u"MyApp\u00c4");
    HKEY sub = open(key, u"MYAPP\u00c4", KEY_READ);
    // Value names ignore case too: it was stored as "Count".
    const auto value = query(sub, u"COUNT");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->second, bytesOf(&number, 4));
    RegCloseKey(sub);
    RegCloseKey(key);
}

TEST_F(Registry, queriesFollowTheSizeProtocol)
{
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Protocol");
    const std::u16string text = u"hello";
    // Sizes are in bytes: five letters and the terminator, two bytes each, make 12.
    ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), 12),
              ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 12u);

    // Four bytes cannot hold the twelve. The call must say so and put the size needed into `size`,
    // so that a caller can try again with a larger buffer.
    BYTE small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);

    BYTE exact[12] = {};
    size = sizeof exact;
    EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(exact, text.c_str(), 12), 0);

    // A buffer without its size is refused, since the call could not know how much room there is.
    EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A null name asks for the default value, which has not been set yet.
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // The default value answers to a null and to an empty name.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, exact, 3), ERROR_SUCCESS);
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 3u);

    // Starts with a made-up non-null handle, so the null check shows that a failed open clears it.
    // The null handle is then refused as invalid by the query.
    HKEY missing = reinterpret_cast<HKEY>(uintptr_t(0x1234));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(RegQueryValueExW(missing, u"Text", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

TEST_F(Registry, enumerationsAndKeyInformationFollowTheProtocol)
{
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Enum");
    // Made out of alphabetical order on purpose: the enumeration below must give them sorted by
    // name.
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma-long-name"})
        RegCloseKey(create(key, name));
    const BYTE data[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(RegSetValueExW(key, u"second", 0, REG_BINARY, data, 6), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"first-value", 0, REG_BINARY, data, 2), ERROR_SUCCESS);

    std::vector<std::u16string> keys;
    char16_t name[64];
    DWORD index = 0;
    for (;; ++index) {
        // Set anew in each round, because the call replaces it with the length of the name. Left
        // at 4 after "beta", it would be too small for "gamma-long-name", which needs 16 with its
        // terminator.
        DWORD size = 64;
        const LSTATUS status = RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            break;
        }
        keys.emplace_back(name, size);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma-long-name"}));

    DWORD size = 5; // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD type = 0;
    // Index 0 is "second" with six bytes of data, so four are too few; the size needed comes back
    // as 6.
    BYTE buffer[4];
    DWORD dataSize = sizeof buffer;
    size = 64;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &size, nullptr, &type, buffer, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 6u);
    size = 64;
    dataSize = 0;
    // Values come in the order they were set, unlike the sub-keys: "first-value" was set second
    // and has index 1, although it sorts before "second".
    EXPECT_EQ(RegEnumValueW(key, 1, name, &size, nullptr, &type, nullptr, &dataSize), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, size), u"first-value");
    EXPECT_EQ(dataSize, 2u);
    size = 64;
    EXPECT_EQ(RegEnumValueW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, longestData = 0;
    FILETIME written{};
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                               &longestData, nullptr, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // Lengths are in characters without the terminator: 15 for "gamma-long-name" and 11 for
    // "first-value". The longest data is in bytes, the six of "second".
    EXPECT_EQ(longestKey, 15u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(longestName, 11u);
    EXPECT_EQ(longestData, 6u);
    // A FILETIME counts steps of 100 nanoseconds from the year 1601, and its high half leaves zero
    // after about seven minutes. Non-zero therefore means that a time was filled in.
    EXPECT_NE(written.dwHighDateTime, 0u);
    RegCloseKey(key);
}

// Each right allows its own operations and no others.
TEST_F(Registry, accessRightsAreEnforced)
{
    // The child gives the enumeration something to find and is the existing key opened further
    // down.
    RegCloseKey(create(HKEY_CURRENT_USER, u"Software\\Rights\\Child"));
    HKEY setup = open(HKEY_CURRENT_USER, u"Software\\Rights", KEY_ALL_ACCESS);
    const DWORD number = 1;
    // Set with full rights beforehand, so that the query of "v" below depends on the tested right
    // alone.
    ASSERT_EQ(RegSetValueExW(setup, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    RegCloseKey(setup);

    struct SCase {
        REGSAM access;
        bool query, set, remove, enumerate, createSubKey;
    };
    // The pairs show what the combined rights add: KEY_READ can also enumerate where
    // KEY_QUERY_VALUE cannot, and KEY_WRITE can also make sub-keys where KEY_SET_VALUE cannot.
    const SCase cases[] = {
        {KEY_READ, true, false, false, true, false},    {KEY_QUERY_VALUE, true, false, false, false, false},
        {KEY_WRITE, false, true, true, false, true},    {KEY_SET_VALUE, false, true, true, false, false},
        {KEY_ALL_ACCESS, true, true, true, true, true},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.access);
        HKEY key = open(HKEY_CURRENT_USER, u"Software\\Rights", entry.access);
        const auto expected = [](bool allowed) { return allowed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; };
        DWORD size = 0;
        EXPECT_EQ(static_cast<DWORD>(RegQueryValueExW(key, u"v", nullptr, nullptr, nullptr, &size)),
                  expected(entry.query));
        EXPECT_EQ(
            static_cast<DWORD>(RegSetValueExW(key, u"w", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4)),
            expected(entry.set));
        // Removes the "w" set just above, so the next case starts without it. Where the set was
        // denied there is no "w", and the answer must still be ERROR_ACCESS_DENIED: the right is
        // checked before the value is looked for.
        EXPECT_EQ(static_cast<DWORD>(RegDeleteValueW(key, u"w")), expected(entry.remove));
        char16_t name[16];
        DWORD nameSize = 16;
        EXPECT_EQ(static_cast<DWORD>(RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr)),
                  expected(entry.enumerate));
        HKEY made = nullptr;
        EXPECT_EQ(static_cast<DWORD>(RegCreateKeyExW(key, u"New", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr)),
                  expected(entry.createSubKey));
        // An existing key opens whatever the parent's rights.
        HKEY existing = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key, u"Child", 0, nullptr, 0, KEY_READ, nullptr, &existing, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(existing);
        if (made) {
            RegCloseKey(made);
            // "New" must be gone before the next case. An existing key opens whatever the parent's
            // rights are, so one left over would let the create succeed for a handle that may not
            // make sub-keys.
            EXPECT_EQ(RegDeleteKeyW(key, u"New"), ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
}

TEST_F(Registry, deletingKeysRespectsSubKeysAndInvalidatesHandles)
{
    HKEY tree = create(HKEY_CURRENT_USER, u"Software\\Tree\\Leaf\\Deeper");
    // "Tree" still has the sub-key "Leaf", and RegDeleteKeyW takes only a key without any. The
    // empty path names the root itself, which cannot be deleted either.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    // Unlike RegDeleteKeyW this removes the key with all that lies below it, and it finds the key
    // in another spelling of case.
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\TREE"), ERROR_SUCCESS);

    // The handle below the deleted tree is stale now.
    const DWORD number = 1;
    EXPECT_EQ(RegSetValueExW(tree, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_KEY_DELETED);
    // A stale handle can still be closed, and closing it uses it up: the second close finds no
    // such handle.
    EXPECT_EQ(RegCloseKey(tree), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(tree), ERROR_INVALID_HANDLE);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tree", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree"), ERROR_FILE_NOT_FOUND);

    // Without sub-keys the plain delete succeeds.
    RegCloseKey(create(HKEY_CURRENT_USER, u"Software\\Single"));
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Single"), ERROR_SUCCESS);
}

TEST_F(Registry, badPathsAndHandlesAreRefused)
{
    HKEY key = nullptr;
    // Empty names in a path are refused: here the one before the leading backslash, in the next
    // call the one between two backslashes.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\\\x", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    // The 1 is the options argument, which is 0 in the other calls; this value is refused.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a", 0, nullptr, 1, KEY_READ, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(uintptr_t(0x4242)), u"a", 0, KEY_READ, &key),
              ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds and changes nothing: the next call still opens it.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // A null path opens the key itself. For a predefined root that is the same handle again, not a
    // new one.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_CURRENT_USER);
}

// Keys were made at any depth, and deep ones broke writing the hive.
TEST_F(Registry, keysNestAtMost512LevelsBelowTheHiveRoot)
{
    // `levels` counts the names in the path below `root`. The limit counts from the root of the
    // hive, so HKEY_CLASSES_ROOT, already at level 2, has room for 512 - 2 = 510.
    struct SCase {
        HKEY root;
        size_t levels;
        DWORD expected;
    };
    // HKEY_CLASSES_ROOT lies two levels down in its hive.
    const SCase cases[] = {
        {HKEY_CURRENT_USER, 512, ERROR_SUCCESS},
        {HKEY_CURRENT_USER, 513, ERROR_INVALID_PARAMETER},
        {HKEY_CLASSES_ROOT, 510, ERROR_SUCCESS},
        {HKEY_CLASSES_ROOT, 511, ERROR_INVALID_PARAMETER},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.levels);
        std::u16string path = u"k";
        // Starts at 2 because the first name is already there: three levels give k\k\k.
        for (size_t level = 2; level <= entry.levels; ++level)
            path += u"\\k";
        HKEY key = nullptr;
        EXPECT_EQ(static_cast<DWORD>(RegCreateKeyExW(entry.root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                     nullptr, &key, nullptr)),
                  entry.expected);
        // A refused path gives no key to look below.
        if (entry.expected != ERROR_SUCCESS)
            continue;
        // A handle at the deepest level makes nothing below it either.
        HKEY below = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key, u"k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
                  ERROR_INVALID_PARAMETER);
        // Starts at 1, so the 0 must come from the call. It shows that the refused create left no
        // key behind.
        DWORD subKeys = 1;
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(subKeys, 0u);
        RegCloseKey(key);
    }
}

TEST_F(Registry, classesRootIsAViewOfTheUsersClassesAndMachineIsItsOwnHive)
{
    const std::u16string text = u"Picture";
    HKEY classes = create(HKEY_CLASSES_ROOT, u".jpg");
    // The null name sets the key's default value. Seven letters and the terminator at two bytes
    // each make 16 bytes.
    ASSERT_EQ(RegSetValueExW(classes, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), 16),
              ERROR_SUCCESS);
    RegCloseKey(classes);

    // The same key must be found by its place in the user's hive, here with the extension in
    // capitals.
    HKEY user = open(HKEY_CURRENT_USER, u"Software\\Classes\\.JPG", KEY_READ);
    const auto value = query(user, nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->second, wideBytes(std::u16string_view(text.c_str(), 8)));
    RegCloseKey(user);

    HKEY machine = create(HKEY_LOCAL_MACHINE, u"Software\\Machine");
    RegCloseKey(machine);
    HKEY wrong = nullptr;
    // What was made under the machine root must not show up under the user's, and the next check
    // finds it in the machine's own file.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Machine", 0, KEY_READ, &wrong), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(readText(hivePath("HKEY_LOCAL_MACHINE")).find("\"Machine\""), std::string::npos);
}

TEST_F(Registry, writesReplaceTheHiveWholeAndLeaveNoTemporaryFiles)
{
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Files");
    const DWORD number = 5;
    ASSERT_EQ(RegSetValueExW(key, u"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before the comparison. The
    // dot of ".lock" sorts before the "H".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "HKEY_CURRENT_USER.txt"}));
    const std::string text = readText(hivePath("HKEY_CURRENT_USER"));
    EXPECT_EQ(text.rfind("korvo registry hive 2\n", 0), 0u);
    EXPECT_NE(text.find("key "), std::string::npos);
    EXPECT_NE(text.find("value \"n\" dword u32:5\n"), std::string::npos);
    // The end marker has to be the last line, because a hive without it at the end is taken for a
    // cut one.
    EXPECT_TRUE(text.ends_with("\nend\n"));
}

// Does without the fixture, which would set KORVO_REGISTRY_DIR and so hide the choice of folder
// tested here. The folder is first looked for under XDG_CONFIG_HOME and then under HOME.
TEST(RegistryFolder, isMadeWithOwnerOnlyModeUnderTheConfigurationFolder)
{
    TemporaryFolder folder;
    ScopedEnvironment noFolder("KORVO_REGISTRY_DIR", nullptr);
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.path().c_str());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string registry = folder.file("korvo/registry");
    struct stat info {};
    ASSERT_EQ(::stat(registry.c_str(), &info), 0);
    // The mask leaves the permission bits: read, write and search for the owner, nothing for the
    // group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(registry + "/HKEY_CURRENT_USER.txt"));

    // Without XDG_CONFIG_HOME the folder lies under $HOME/.config.
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", folder.file("home").c_str());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(folder.file("home/.config/korvo/registry/HKEY_CURRENT_USER.txt")));
}

// A hive that cannot be read is moved aside with its bytes and reported
// once; the registry then starts afresh.
TEST_F(Registry, corruptHiveIsSetAsideAndReported)
{
    // The second text fails on its number, as 99999999999 is above 4294967295, the largest that
    // fits in 32 bits. The others break the header, the order of the lines, the levels or the
    // encoding.
    const std::vector<std::string> corruptTexts = {
        "not a hive\n",
        "korvo registry hive 1\nkey 0 \"Software\"\nvalue \"x\" dword u32:99999999999\n",
        "korvo registry hive 1\nkey 0 \"Software\"", // cut short
        "korvo registry hive 1\nvalue \"x\" dword u32:1\n", // value before any key
        "korvo registry hive 1\nkey 0 \"Soft\xff\"\n", // no UTF-8
        "korvo registry hive 2\nkey 1 0 \"Software\"\nend\n", // no root first
        "korvo registry hive 2\nkey 0 0\nkey 2 0 \"Software\"\nend\n", // a level left out
        "korvo registry hive 2\nkey 0 0\nkey 1 0\nend\n", // a sub-key without a name
        "korvo registry hive 2\nkey 0 0\nend\nkey 1 0 \"Software\"\n", // a line after the end marker
    };
    for (const std::string& corrupt : corruptTexts) {
        SCOPED_TRACE(corrupt);
        // A new folder for each text, so exactly one copy can be set aside in it and no earlier
        // hive is in the way.
        TemporaryFolder folder;
        ScopedEnvironment environment("KORVO_REGISTRY_DIR", folder.path().c_str());
        std::ofstream(folder.file("HKEY_CURRENT_USER.txt"), std::ios::binary) << corrupt;

        HKEY key = nullptr;
        testing::internal::CaptureStderr();
        // The call that meets the damage fails with ERROR_BADDB, even though the file has been
        // moved out of the way by the time it returns.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_BADDB);
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("corrupt"), std::string::npos);

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().rfind("HKEY_CURRENT_USER.txt.corrupt-", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        // The copy must hold the damaged bytes unchanged, and the warning must name it, so that
        // its content can still be recovered by hand.
        EXPECT_EQ(readText(aside[0].string()), corrupt);
        EXPECT_NE(warning.find(aside[0].filename().string()), std::string::npos);

        // The second open finds no hive any more: the key is merely missing, and a create then
        // starts a new file.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

namespace {

// Runs `body` in a child process and returns its exit status.
template <class Body>
pid_t runChild(Body body)
{
    // fork() returns 0 in the child, which runs `body` and leaves through _exit(). That skips
    // destructors and exit handlers, so the child neither removes the fixture's folder nor prints
    // test results. The parent gets the child's process id at once, to be passed to exitCodeOf(),
    // or -1 if no child could be made.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

// Waits until the child has ended. A failed wait or a death by signal gives -1, which no child can
// return as its exit code, since those lie between 0 and 255.
int exitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs in a child process, where a failed gtest check would not reach the parent. It therefore
// answers with a code: 1 when the key cannot be made, 2 when a value cannot be set. The value
// named prefix and i holds i, so "child2" is 2.
int writeNumbers(const char16_t* prefix, int count)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return 1;
    for (int i = 0; i < count; ++i) {
        const std::u16string name = prefix + testsupport::utf16(std::to_string(i));
        const DWORD number = static_cast<DWORD>(i);
        if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4)
            != ERROR_SUCCESS)
            return 2;
    }
    RegCloseKey(key);
    return 0;
}

}

TEST_F(Registry, valuesPersistAcrossProcesses)
{
    // The parent reads the hive first, so it holds an older tree.
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Shared");
    // The child inherits the environment, so it writes into the same temporary folder.
    const pid_t child = runChild([] { return writeNumbers(u"child", 3); });
    ASSERT_GT(child, 0);
    // Waits for the child before the query, so its three values are on disk by then.
    ASSERT_EQ(exitCodeOf(child), 0);
    // The handle was opened before the child wrote. The query has to notice the newer file and
    // answer from it through that old handle.
    const auto value = query(key, u"child2");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->first, REG_DWORD);
    const DWORD two = 2;
    EXPECT_EQ(value->second, bytesOf(&two, 4));
    RegCloseKey(key);
}

TEST_F(Registry, twoProcessesWritingOneHiveBothKeepTheirValues)
{
    constexpr int count = 40;
    // Both children are started before either is waited for, so that their writes can overlap.
    // `count` needs no capture because it is a constant expression.
    const pid_t first = runChild([] { return writeNumbers(u"first", count); });
    const pid_t second = runChild([] { return writeNumbers(u"second", count); });
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(exitCodeOf(first), 0);
    EXPECT_EQ(exitCodeOf(second), 0);

    HKEY key = open(HKEY_CURRENT_USER, u"Software\\Shared", KEY_READ);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // 40 values from each make 80. Every set rewrites the whole hive, so a process that wrote from
    // an outdated tree would wipe out values of the other and lower this number.
    EXPECT_EQ(values, 2u * count);
    for (const char16_t* prefix : {u"first", u"second"}) {
        // The last value of each series, "first39" and "second39", must hold 39: the count alone
        // would not show wrong data.
        const std::u16string name = prefix + testsupport::utf16(std::to_string(count - 1));
        const auto value = query(key, name.c_str());
        ASSERT_TRUE(value);
        const DWORD last = count - 1;
        EXPECT_EQ(value->second, bytesOf(&last, 4));
    }
    RegCloseKey(key);
}
