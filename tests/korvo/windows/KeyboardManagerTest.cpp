/*
 * Checks how the keyboard manager translates between key ids, key names and Windows virtual-key
 * codes, and how it tells whether a key is down. A character's id is its Latin-1 code; other named
 * keys have negative ids, apart from Backspace, Tab and Escape with 8, 9 and 27; 0 means no key.
 * Tables drive the translation tests, with one test and one new manager for each row. Tests that
 * press keys do so on a thread of their own, since the key table they change belongs to the
 * calling thread.
 */
#include "korvo/windows/KeyboardManager.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <cctype>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace korvo;
using korvo::win32::CKeyboardManager;

namespace {

P<CKeyboardManager> makeManager()
{
    return adopt(new CKeyboardManager());
}

// Narrows each character to one byte, which is exact up to U+00FF and so enough for the key names
// compared here.
std::string latin1(const String& text)
{
    std::string result;
    for (int32_t i = 0; i < text.length(); ++i)
        result += static_cast<char>(text.charAt(text.positionAt(SStringPosition::START, i)));
    return result;
}

// Ties the three forms of a key together. Each row must hold from id to name and code, and from
// name or code back to the id.
struct SNamedKeyCase {
    int32_t keyID;
    int32_t virtualKey;
    const char* name;
};

// Every named key.
const SNamedKeyCase namedKeyCases[] = {
    {8, 8, "Backspace"},
    {9, 9, "Tab"},
    {27, 27, "Escape"},
    {32, 32, "Space"},
    {-1, 13, "Enter"},
    {-2, 17, "Control"},
    {-3, 16, "Shift"},
    {-4, 18, "Alt"},
    {-5, 19, "Pause"},
    {-6, 34, "PageDown"},
    {-7, 33, "PageUp"},
    {-8, 35, "End"},
    {-9, 36, "Home"},
    {-10, 37, "LeftArrow"},
    {-11, 39, "RightArrow"},
    {-12, 38, "UpArrow"},
    {-13, 40, "DownArrow"},
    {-14, 45, "Insert"},
    {-15, 46, "Delete"},
    {-16, 93, "Applications"},
    {-17, 95, "Sleep"},
    {-31, 112, "F1"},
    {-32, 113, "F2"},
    {-33, 114, "F3"},
    {-34, 115, "F4"},
    {-35, 116, "F5"},
    {-36, 117, "F6"},
    {-37, 118, "F7"},
    {-38, 119, "F8"},
    {-39, 120, "F9"},
    {-40, 121, "F10"},
    {-41, 122, "F11"},
    {-42, 123, "F12"},
    {-43, 124, "F13"},
    {-44, 125, "F14"},
    {-45, 126, "F15"},
    {-46, 127, "F16"},
    {-47, 128, "F17"},
    {-48, 129, "F18"},
    {-49, 130, "F19"},
    {-50, 131, "F20"},
    {-51, 132, "F21"},
    {-52, 133, "F22"},
    {-53, 134, "F23"},
    {-54, 135, "F24"},
    {-60, 166, "BrowserBack"},
    {-61, 167, "BrowserForward"},
    {-62, 168, "BrowserRefresh"},
    {-63, 169, "BrowserStop"},
    {-64, 170, "BrowserSearch"},
    {-65, 171, "Favorites"},
    {-66, 172, "BrowserHome"},
    {-67, 173, "VolumeMute"},
    {-68, 174, "VolumeDown"},
    {-69, 175, "VolumeUp"},
    {-70, 176, "MediaNext"},
    {-71, 177, "MediaPrev"},
    {-72, 178, "MediaStop"},
    {-73, 179, "MediaPlayPause"},
    {-74, 180, "Mail"},
    {-75, 181, "MediaSelect"},
    {-76, 182, "LaunchApp1"},
    {-77, 183, "LaunchApp2"},
};

class NamedKey : public testing::TestWithParam<SNamedKeyCase> {};

TEST_P(NamedKey, translatesBothWays)
{
    const SNamedKeyCase& key = GetParam();
    P<CKeyboardManager> manager = makeManager();

    const String name = manager->getKeyName(key.keyID);
    // Stops before the text is read, as a null name stands for an unknown id.
    ASSERT_TRUE(name.isNotNull());
    EXPECT_EQ(latin1(name), key.name);

    EXPECT_EQ(manager->getKeyID(String(key.name)), key.keyID);
    // Names are found in any case, so "pagedown" and "PAGEDOWN" must give the same id as
    // "PageDown".
    std::string lower = key.name;
    std::string upper = key.name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(manager->getKeyID(String(lower.c_str())), key.keyID);
    EXPECT_EQ(manager->getKeyID(String(upper.c_str())), key.keyID);

    // There and back: for Control, id -2 gives code 17, and code 17 gives -2 again.
    EXPECT_EQ(manager->getVirtualKey(key.keyID), key.virtualKey);
    EXPECT_EQ(manager->getKeyCode(key.virtualKey), key.keyID);
}

INSTANTIATE_TEST_SUITE_P(Table, NamedKey, testing::ValuesIn(namedKeyCases));

// The name is UTF-16, so that rows can hold letters beyond ASCII.
struct SNameCase {
    const char16_t* name;
    int32_t keyID;
};

class KeyID : public testing::TestWithParam<SNameCase> {};

TEST_P(KeyID, looksUpName)
{
    P<CKeyboardManager> manager = makeManager();
    EXPECT_EQ(manager->getKeyID(String(GetParam().name)), GetParam().keyID);
}

// Case is ignored for key names but counts for single characters: "s" is 115 and "S" is 83. "F0"
// and "F25" lie just outside F1 to F24. "Ctrl", "Control " with a blank and "ab" show that short
// forms, extra characters and other text are not matched; like the empty name they give 0.
INSTANTIATE_TEST_SUITE_P(Names, KeyID,
                         testing::Values(SNameCase{u"control", -2}, SNameCase{u"CONTROL", -2},
                                         SNameCase{u"Control", -2}, SNameCase{u"cOnTrOl", -2},
                                         SNameCase{u"F10", -40}, SNameCase{u"f10", -40}, SNameCase{u"F24", -54},
                                         SNameCase{u"F25", 0}, SNameCase{u"F0", 0}, SNameCase{u"s", 115},
                                         SNameCase{u"S", 83}, SNameCase{u"+", 43}, SNameCase{u"7", 55},
                                         SNameCase{u"\u00e9", 0xE9}, SNameCase{u"\u00c9", 0xC9}, SNameCase{u"", 0},
                                         SNameCase{u"Ctrl", 0}, SNameCase{u"Control ", 0}, SNameCase{u"ab", 0}));

TEST(KeyboardManager, nullNameHasNoKey)
{
    P<CKeyboardManager> manager = makeManager();
    // The null string has no text at all, unlike u"" in the table above, and must give the same
    // answer.
    EXPECT_EQ(manager->getKeyID(String()), 0);
}

struct SKeyNameCase {
    int32_t keyID;
    const char* name; // null: the null string
};

class KeyName : public testing::TestWithParam<SKeyNameCase> {};

TEST_P(KeyName, namesKey)
{
    P<CKeyboardManager> manager = makeManager();
    const String name = manager->getKeyName(GetParam().keyID);
    // A null name in the table asks for the null string. Id 0 is another case: its name is empty
    // but not null.
    if (!GetParam().name) {
        // The shared null string, as every operation that yields no string.
        EXPECT_EQ(name.get(), String().get());
        return;
    }
    ASSERT_TRUE(name.isNotNull());
    EXPECT_EQ(latin1(name), GetParam().name);
}

// The ids without a name lie in the gaps of the table: -18, -20 and -30 between Sleep (-17) and F1
// (-31), -55 and -59 between F24 (-54) and BrowserBack (-60), and -78 just past LaunchApp2 (-77).
// A check of the lowest and highest id alone would let the gaps through.
INSTANTIATE_TEST_SUITE_P(Ids, KeyName,
                         testing::Values(SKeyNameCase{-2, "Control"}, SKeyNameCase{115, "s"}, SKeyNameCase{97, "a"},
                                         SKeyNameCase{48, "0"}, SKeyNameCase{57, "9"}, SKeyNameCase{83, "S"},
                                         SKeyNameCase{43, "+"}, SKeyNameCase{0, ""}, SKeyNameCase{-20, nullptr},
                                         SKeyNameCase{-18, nullptr}, SKeyNameCase{-30, nullptr},
                                         SKeyNameCase{-55, nullptr}, SKeyNameCase{-59, nullptr},
                                         SKeyNameCase{-78, nullptr}));

TEST(KeyboardManager, emptyNameOfNoKeyIsLatin1AndNotNull)
{
    P<CKeyboardManager> manager = makeManager();
    const String name = manager->getKeyName(0);
    EXPECT_TRUE(name.isNotNull());
    EXPECT_TRUE(name.isEmpty());
    // Compares objects and not text: toLatin1() gives back the same object, so the string is
    // already in Latin-1 form.
    EXPECT_EQ(name.get(), name.toLatin1().get());
}

struct SCodeCase {
    int32_t virtualKey;
    int32_t keyID;
};

class KeyCode : public testing::TestWithParam<SCodeCase> {};

TEST_P(KeyCode, mapsCodeAndId)
{
    P<CKeyboardManager> manager = makeManager();
    EXPECT_EQ(manager->getKeyCode(GetParam().virtualKey), GetParam().keyID);
    // Many codes answer 0, among them 0xBB and 0x5C, so there is no way back from it.
    if (GetParam().keyID != 0) {
        EXPECT_EQ(manager->getVirtualKey(GetParam().keyID), GetParam().virtualKey);
    }
}

// Letter keys have the codes of the capitals but the ids of the small letters: 0x53 is 'S' and
// gives 115, 's'. The code 'a' is therefore not the letter key and gives 0. Others test the edges
// of the named keys: 0x5C is 92, just before Applications at 93; 0x88 is 136, just after F24 at
// 135; 0xB8 is 184, just after LaunchApp2 at 183.
INSTANTIATE_TEST_SUITE_P(Codes, KeyCode,
                         testing::Values(SCodeCase{0x53, 115}, SCodeCase{'A', 'a'}, SCodeCase{'Z', 'z'},
                                         SCodeCase{'0', '0'}, SCodeCase{'9', '9'}, SCodeCase{13, -1},
                                         SCodeCase{0xBB, 0}, SCodeCase{0, 0}, SCodeCase{0x5C, 0}, SCodeCase{0xB8, 0},
                                         SCodeCase{0x88, 0}, SCodeCase{'a', 0}));

class NoCode : public testing::TestWithParam<int32_t> {};

TEST_P(NoCode, idHasNoVirtualKey)
{
    P<CKeyboardManager> manager = makeManager();
    EXPECT_EQ(manager->getVirtualKey(GetParam()), 0);
}

// An id can have a name and still no code. 'A' and 'Z' are such ids, because the letter keys
// belong to 'a' to 'z', and so is 43, the "+". 64 and 123 are the neighbours of the letter ranges,
// just below 'A' and just above 'z'.
INSTANTIATE_TEST_SUITE_P(Ids, NoCode, testing::Values(0, -18, -30, -55, -59, -78, 'A', 'Z', 43, 64, 123));

TEST(KeyboardManager, hasKeyState)
{
    EXPECT_TRUE(makeManager()->hasKeyState());
}

struct SDownCase {
    int virtualKey;
    int32_t keyID;
};

class KeyDown : public testing::TestWithParam<SDownCase> {};

TEST_P(KeyDown, followsTheThreadsKeyTable)
{
    const SDownCase key = GetParam();
    // The thread's key table ends with the thread, so a key left down by a failed test cannot
    // reach another test.
    std::thread([key] {
        P<CKeyboardManager> manager = makeManager();
        EXPECT_FALSE(manager->isKeyDown(key.keyID));
        EXPECT_FALSE(manager->isKeyDownNow(key.keyID));

        // The key is pressed by its code but asked for by its id, so the answer depends on the
        // translation as well. The check of another key asks for Shift, or for Control when Shift
        // itself is under test.
        winapi::setKeyDown(key.virtualKey, true);
        EXPECT_TRUE(manager->isKeyDown(key.keyID));
        EXPECT_TRUE(manager->isKeyDownNow(key.keyID));
        // Another key stays up.
        EXPECT_FALSE(manager->isKeyDown(key.keyID == -3 ? -2 : -3));

        winapi::setKeyDown(key.virtualKey, false);
        EXPECT_FALSE(manager->isKeyDown(key.keyID));
        EXPECT_FALSE(manager->isKeyDownNow(key.keyID));
    }).join();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDown,
                         testing::Values(SDownCase{VK_CONTROL, -2}, SDownCase{VK_SHIFT, -3}, SDownCase{'S', 's'},
                                         SDownCase{'5', '5'}, SDownCase{VK_F12, -42}, SDownCase{VK_ESCAPE, 27},
                                         SDownCase{VK_LAUNCH_APP2, -77}));

TEST(KeyboardManager, keyWithoutCodeIsNeverDown)
{
    std::thread([] {
        P<CKeyboardManager> manager = makeManager();
        // -20 has no code; key 0 must not be asked on its behalf.
        winapi::setKeyDown(0, true);
        EXPECT_FALSE(manager->isKeyDown(-20));
        EXPECT_FALSE(manager->isKeyDownNow(-20));
        // Id 0 answers false although code 0 is down at this moment.
        EXPECT_FALSE(manager->isKeyDown(0));
        // 'S' is the virtual-key code of key 115, not a key id.
        winapi::setKeyDown('S', true);
        EXPECT_FALSE(manager->isKeyDown('S'));
        EXPECT_TRUE(manager->isKeyDown('s'));
    }).join();
}

TEST(KeyboardManager, reachableThroughTheInterfaces)
{
    P<CKeyboardManager> manager = makeManager();
    // The plain pointers hold no reference; manager keeps the object alive while both interfaces
    // are used.
    IKeyboardManager* keyboard = manager.get();
    korvo::win32::IWin32KeyboardManager* win32 = manager.get();
    EXPECT_EQ(keyboard->getKeyID(String("Enter")), -1);
    EXPECT_EQ(win32->getKeyCode(VK_RETURN), -1);
}

}
