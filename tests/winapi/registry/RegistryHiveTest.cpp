// The hive files: their text forms, depth limit, temporaries and cut files.
#include "winapi/registry/RegistryHive.h"
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/advapi32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testsupport::readText;
using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;
using testsupport::writeText;
using winapi::registry::maximumKeyDepth;

namespace {

// Gives each test a folder of its own for the hive files, so no test sees the keys of another. The
// folder is declared before the environment override, because members are built in that order and
// the override needs the folder's path.
class RegistryHive : public testing::Test {
protected:
    RegistryHive() : m_environment("KORVO_REGISTRY_DIR", m_folder.path().c_str()) {}

    std::string hivePath() const { return m_folder.file("HKEY_CURRENT_USER.txt"); }

    // The corrupt copies set aside so far.
    std::vector<std::filesystem::path> setAside() const
    {
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().filename().string().rfind("HKEY_CURRENT_USER.txt.corrupt-", 0) == 0)
                aside.push_back(entry.path());
        return aside;
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_environment;
};

// "<name>1\<name>2\...", or the same name at every level without numbers.
std::u16string chainPath(const std::u16string& name, size_t levels, bool numbered)
{
    std::u16string path;
    for (size_t level = 1; level <= levels; ++level) {
        // The separator goes between names only; a path that begins with a backslash is refused as
        // a bad one.
        if (level > 1)
            path += u'\\';
        path += name;
        if (numbered)
            path += testsupport::utf16(std::to_string(level));
    }
    return path;
}

// Reads a number through the public API. The type is not asked for, so a caller learns just the
// value; a failed query marks the test as failed without ending it.
DWORD dwordValue(HKEY key, const char16_t* name)
{
    DWORD number = 0;
    DWORD size = sizeof number;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
    return number;
}

// fullPaths is version 1 of the text, where a key line lists the names from the root down.
// relativePaths is version 2, where it gives the key's level and its own name, and "end" closes
// the file.
enum class Form { fullPaths, relativePaths };

// A chain of keys named "k", each of the two deepest allowed levels with a
// value "level", then a key "after" with a value "kept" below the root.
std::string chainHive(Form form, size_t depth)
{
    std::string text;
    // Level 512 gets the value 512 and level 513 the value 513. If a reader skipped the key at 513
    // but still took its value line, that value would land on the key at 512 and show up as 513.
    const auto appendLevelValue = [&](size_t level) {
        if (level == maximumKeyDepth || level == maximumKeyDepth + 1)
            text += "value \"level\" dword u32:" + std::to_string(level) + "\n";
    };
    if (form == Form::relativePaths) {
        text = "korvo registry hive 2\nkey 0 0\n";
        for (size_t level = 1; level <= depth; ++level) {
            text += "key " + std::to_string(level) + " 0 \"k\"\n";
            appendLevelValue(level);
        }
        // Level 1 leads from the bottom of the chain straight back to a child of the root, so the
        // reader has to pick up again after the keys it skipped.
        return text + "key 1 0 \"after\"\nvalue \"kept\" dword u32:1\nend\n";
    }
    text = "korvo registry hive 1\nkey 0\n";
    std::string path;
    for (size_t level = 1; level <= depth; ++level) {
        // The path gains four bytes a level, so the text grows with the square of the depth: 600
        // levels already take about 720 kB. That is why this form is tested with a far shorter
        // chain than the other.
        path += " \"k\"";
        text += "key 0" + path + "\n";
        appendLevelValue(level);
    }
    return text + "key 0 \"after\"\nvalue \"kept\" dword u32:1\n";
}

}

// Keys below 512 levels were read whatever their depth, and a very deep
// chain crashed the reader.
TEST_F(RegistryHive, keysDeeperThanTheLimitAreSkippedWhenRead)
{
    struct SCase {
        Form form;
        size_t depth;
    };
    // With the limit at 512, the warnings must speak of 100000 - 512 = 99488 and 600 - 512 = 88
    // keys.
    const SCase cases[] = {{Form::relativePaths, 100000}, {Form::fullPaths, 600}};
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.depth);
        writeText(hivePath(), chainHive(entry.form, entry.depth));

        HKEY deepest = nullptr;
        // The warning comes while the hive is read, which this first open brings about. The second
        // round rewrites the file in the same folder, so it also needs the changed file to be read
        // again.
        testing::internal::CaptureStderr();
        const LSTATUS opened =
            RegOpenKeyExW(HKEY_CURRENT_USER, chainPath(u"k", maximumKeyDepth, false).c_str(), 0, KEY_READ, &deepest);
        const std::string warning = testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, ERROR_SUCCESS) << warning;
        EXPECT_NE(warning.find(std::to_string(entry.depth - maximumKeyDepth) + " keys deeper than 512 levels"),
                  std::string::npos)
            << warning;
        EXPECT_EQ(dwordValue(deepest, u"level"), maximumKeyDepth);
        char16_t name[8];
        DWORD size = 8;
        // The chain ends here: the key at level 513 was dropped, not attached elsewhere.
        EXPECT_EQ(RegEnumKeyExW(deepest, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
        RegCloseKey(deepest);

        HKEY after = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"after", 0, KEY_READ, &after), ERROR_SUCCESS);
        EXPECT_EQ(dwordValue(after, u"kept"), 1u);
        RegCloseKey(after);
    }
}

// Writing a hive 10,000 deep and freeing one 200,000 deep overflowed the stack.
TEST(RegistryHiveText, veryDeepTreeIsWrittenInLinearSizeAndFreedWithoutRecursion)
{
    constexpr size_t depth = 200000;
    // Built directly from Key objects, because the API refuses keys below level 512. The root owns
    // the chain; `key` merely points at its current end.
    auto root = std::make_unique<winapi::registry::Key>();
    winapi::registry::Key* key = root.get();
    for (size_t level = 0; level < depth; ++level) {
        bool created = false;
        key = &key->obtainSubKey(u"k", created);
    }
    const std::string text = winapi::registry::serializeHive(*root);
    root.reset();
    // At most 32 bytes a level, 6.4 million in all. Full paths would need four bytes more on each
    // further line, some 80 billion for this depth.
    EXPECT_LT(text.size(), depth * 32);

    const winapi::registry::SParsedHive parsed = winapi::registry::parseHive(text);
    ASSERT_TRUE(parsed.root) << parsed.problem;
    // Parsing keeps the first 512 levels and counts the other 199,488 as skipped; that is not an
    // error, so a root is still returned.
    EXPECT_EQ(parsed.skippedKeys, depth - maximumKeyDepth);
}

// The full-path form repeated every key's path, so a hive grew with the
// square of its depth.
TEST_F(RegistryHive, deepestHiveRoundTripsInLinearSize)
{
    const std::u16string chain = chainPath(u"Level", maximumKeyDepth, true);
    const size_t valueLevels[] = {1, 256, maximumKeyDepth};
    for (const size_t level : valueLevels) {
        HKEY key = nullptr;
        // Each path begins with the one before it, so the rounds lengthen a single chain: the one
        // for level 256 adds 255 keys below "Level1".
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, chainPath(u"Level", level, true).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const auto number = static_cast<DWORD>(level);
        ASSERT_EQ(RegSetValueExW(key, u"level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // About 45 bytes a key; the full paths would take over a megabyte.
    EXPECT_LT(std::filesystem::file_size(hivePath()), 64u * 1024);

    // Another folder's first access parses the file afresh.
    TemporaryFolder copy;
    std::filesystem::copy_file(hivePath(), copy.file("HKEY_CURRENT_USER.txt"));
    // While this override lives the calls use the copied file, so the checks below rest on the
    // written text and not on the tree built above.
    ScopedEnvironment environment("KORVO_REGISTRY_DIR", copy.path().c_str());
    for (const size_t level : valueLevels) {
        SCOPED_TRACE(level);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, chainPath(u"Level", level, true).c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        EXPECT_EQ(dwordValue(key, u"level"), level);
        DWORD subKeys = 0;
        ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        // Levels 1 and 256 have the next link of the chain below them, and level 512 has nothing.
        // A key attached at the wrong level would change these counts.
        EXPECT_EQ(subKeys, level < maximumKeyDepth ? 1u : 0u);
        RegCloseKey(key);
    }
}

// Hives in the full-path form stayed in it; they are read and the next write
// gives the relative form.
TEST_F(RegistryHive, fullPathFormIsReadAndRewrittenInTheRelativeForm)
{
    // The numbers 6 and 7 must come through the rewrite unchanged, as the expected text below
    // shows. The root's own number is left open there.
    writeText(hivePath(),
              "korvo registry hive 1\n"
              "key 5\n"
              "key 6 \"Software\"\n"
              "key 7 \"Software\" \"Old\"\n"
              "value \"name\" dword u32:42\n");
    HKEY old = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Old", 0, KEY_READ, &old), ERROR_SUCCESS);
    EXPECT_EQ(dwordValue(old, u"name"), 42u);
    RegCloseKey(old);

    const DWORD number = 1;
    // Setting a value on the root rewrites the whole hive, with it the keys this call did not
    // touch.
    ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"added", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    const std::string text = readText(hivePath());
    EXPECT_EQ(text.rfind("korvo registry hive 2\nkey 0 ", 0), 0u) << text;
    // A key's values come before its sub-keys, and a parent before its children. "Old" is written
    // at level 2 with just its own name.
    EXPECT_NE(text.find("\nvalue \"added\" dword u32:1\n"
                        "key 1 6 \"Software\"\n"
                        "key 2 7 \"Old\"\n"
                        "value \"name\" dword u32:42\n"
                        "end\n"),
              std::string::npos)
        << text;
}

// Temporary files of writers that died piled up beside the hive.
TEST_F(RegistryHive, writeRemovesOnlyTheHivesOwnStaleTemporaries)
{
    struct SCase {
        const char* name;
        bool removed;
    };
    // What goes is exactly this hive's file name, ".tmp." and two numbers joined by a dot. Another
    // hive's name, a missing number, a letter, or anything added before or after keeps the file.
    const SCase cases[] = {
        {"HKEY_CURRENT_USER.txt.tmp.4242.1", true},
        {"HKEY_CURRENT_USER.txt.tmp.1.17", true},
        {"HKEY_LOCAL_MACHINE.txt.tmp.4242.1", false},
        {"HKEY_CURRENT_USER.txt.tmp.4242", false},
        {"HKEY_CURRENT_USER.txt.tmp.4242.1.bak", false},
        {"HKEY_CURRENT_USER.txt.tmp.x.1", false},
        {"HKEY_CURRENT_USER.txt.corrupt-20240101T000000Z", false},
        {"old.HKEY_CURRENT_USER.txt.tmp.1.1", false},
    };
    for (const SCase& entry : cases)
        writeText(m_folder.file(entry.name), "korvo registry hive 2\n");

    HKEY key = nullptr;
    // Making a key writes the hive, and that write does the clearing.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    for (const SCase& entry : cases)
        EXPECT_EQ(std::filesystem::exists(m_folder.file(entry.name)), !entry.removed) << entry.name;
}

// A hive cut short at a line end was read as if whole, its later keys lost
// without a word.
TEST_F(RegistryHive, hiveCutAtALineEndIsSetAsideAndReported)
{
    for (const char16_t* path : {u"Software\\First", u"Software\\Second"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD number = 3;
        ASSERT_EQ(RegSetValueExW(key, u"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    const std::string whole = readText(hivePath());

    // Every line end before the last line.
    for (size_t cut = whole.find('\n') + 1; cut < whole.size(); cut = whole.find('\n', cut) + 1) {
        const std::string cutText = whole.substr(0, cut);
        SCOPED_TRACE(cutText);
        // Copies from earlier rounds are removed, so the one counted below belongs to this cut.
        for (const auto& aside : setAside())
            std::filesystem::remove(aside);
        writeText(hivePath(), cutText);

        HKEY key = nullptr;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_BADDB);
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("corrupt (it ends before its end marker)"), std::string::npos) << warning;
        const auto aside = setAside();
        // Ends the test on a wrong count, because the lines below read the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0].string()), cutText);
        EXPECT_NE(warning.find(aside[0].filename().string()), std::string::npos);
    }
}
