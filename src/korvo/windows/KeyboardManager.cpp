/*
 * Translates between key IDs, Win32 virtual-key codes and key names, and asks Windows whether a
 * key is down. The constructor fills four maps: IDs to and from codes for each registered key, and
 * IDs to and from names for the named ones. The other methods only read them. An ID is a character
 * code for letters, digits and a few keys such as Tab, and a negative number for the remaining
 * keys.
 */
#include "korvo/windows/KeyboardManager.h"

#include "korvo/StringClasses.h"
#include "winapi/user32.h"

namespace korvo::win32 {

namespace {

struct SNamedKey {
    int32_t keyID;
    int32_t virtualKey;
    const char* name;
};

// In filling order; the function keys follow them.
constexpr SNamedKey namedKeys[] = {
    {8, VK_BACK, "Backspace"},
    {9, VK_TAB, "Tab"},
    {27, VK_ESCAPE, "Escape"},
    {32, VK_SPACE, "Space"},
    {-1, VK_RETURN, "Enter"},
    {-2, VK_CONTROL, "Control"},
    {-3, VK_SHIFT, "Shift"},
    {-4, VK_MENU, "Alt"},
    {-5, VK_PAUSE, "Pause"},
    {-6, VK_NEXT, "PageDown"},
    {-7, VK_PRIOR, "PageUp"},
    {-8, VK_END, "End"},
    {-9, VK_HOME, "Home"},
    {-10, VK_LEFT, "LeftArrow"},
    {-11, VK_RIGHT, "RightArrow"},
    {-12, VK_UP, "UpArrow"},
    {-13, VK_DOWN, "DownArrow"},
    {-14, VK_INSERT, "Insert"},
    {-15, VK_DELETE, "Delete"},
    {-16, VK_APPS, "Applications"},
    {-17, VK_SLEEP, "Sleep"},
    {-60, VK_BROWSER_BACK, "BrowserBack"},
    {-61, VK_BROWSER_FORWARD, "BrowserForward"},
    {-62, VK_BROWSER_REFRESH, "BrowserRefresh"},
    {-63, VK_BROWSER_STOP, "BrowserStop"},
    {-64, VK_BROWSER_SEARCH, "BrowserSearch"},
    {-65, VK_BROWSER_FAVORITES, "Favorites"},
    {-66, VK_BROWSER_HOME, "BrowserHome"},
    {-67, VK_VOLUME_MUTE, "VolumeMute"},
    {-68, VK_VOLUME_DOWN, "VolumeDown"},
    {-69, VK_VOLUME_UP, "VolumeUp"},
    {-70, VK_MEDIA_NEXT_TRACK, "MediaNext"},
    {-71, VK_MEDIA_PREV_TRACK, "MediaPrev"},
    {-72, VK_MEDIA_STOP, "MediaStop"},
    {-73, VK_MEDIA_PLAY_PAUSE, "MediaPlayPause"},
    {-74, VK_LAUNCH_MAIL, "Mail"},
    {-75, VK_LAUNCH_MEDIA_SELECT, "MediaSelect"},
    {-76, VK_LAUNCH_APP1, "LaunchApp1"},
    {-77, VK_LAUNCH_APP2, "LaunchApp2"},
};

constexpr int32_t functionKeyCount = 24;
// Function key IDs count downwards from here: F1 is -31 and F24 is -54, which keeps them clear of
// -17 and -60, their neighbours in the table.
constexpr int32_t firstFunctionKeyID = -31;

}

CKeyboardManager::CKeyboardManager()
{
    for (const SNamedKey& key : namedKeys)
        addNamedKey(key.keyID, key.virtualKey, String::fromLatin1Literal(key.name));
    // VK_F1 to VK_F24 are consecutive, so one offset serves ID, code and name: n = 4 registers
    // -35, VK_F5 and "F5".
    for (int32_t n = 0; n < functionKeyCount; ++n)
        addNamedKey(firstFunctionKeyID - n, VK_F1 + n, prependLatin1("F", String::fromInt(n + 1)));
    for (int32_t digit = '0'; digit <= '9'; ++digit)
        addKey(digit, digit);
    // Letter IDs are lower case, while Windows uses the upper-case ASCII value as the virtual key:
    // 'a' (97) maps to 65.
    for (int32_t letter = 'a'; letter <= 'z'; ++letter)
        addKey(letter, letter - 'a' + 'A');
}

CKeyboardManager::~CKeyboardManager() = default;

void CKeyboardManager::addNamedKey(int32_t keyID, int32_t virtualKey, const String& name)
{
    addKey(keyID, virtualKey);
    m_idToName.put(keyID, name);
    // Stored in lower case because getKeyID lowers its argument too, which makes the lookup ignore
    // case; m_idToName keeps the spelling for display.
    m_nameToID.put(name.toLowerCase(), keyID);
}

void CKeyboardManager::addKey(int32_t keyID, int32_t virtualKey)
{
    m_idToCode.put(keyID, virtualKey);
    m_codeToID.put(virtualKey, keyID);
}

bool CKeyboardManager::isKeyDown(int32_t keyID)
{
    int32_t virtualKey = 0;
    if (!m_idToCode.get(keyID, virtualKey))
        return false;
    // The high bit means "down" and makes the SHORT negative. The state follows the messages this
    // thread has taken from its queue, unlike isKeyDownNow, which asks for the state at the moment
    // of the call.
    return GetKeyState(virtualKey) < 0;
}

bool CKeyboardManager::hasKeyState()
{
    return true;
}

bool CKeyboardManager::isKeyDownNow(int32_t keyID)
{
    int32_t virtualKey = 0;
    if (!m_idToCode.get(keyID, virtualKey))
        return false;
    return GetAsyncKeyState(virtualKey) < 0;
}

String CKeyboardManager::getKeyName(int32_t keyID)
{
    // 0 is what getKeyID and getKeyCode return when nothing matches, so it is answered before the
    // map is asked.
    if (keyID == 0)
        return String("");
    String name;
    if (m_idToName.get(keyID, name))
        return name;
    if (keyID < 1)
        return String();
    // An unnamed positive ID is taken as a code point, so 97 gives "a"; the second element ends
    // the text.
    const uint32_t character[] = {static_cast<uint32_t>(keyID), 0};
    return String::fromUTF32(character);
}

int32_t CKeyboardManager::getKeyID(const String& name)
{
    int32_t keyID = 0;
    if (m_nameToID.get(name.toLowerCase(), keyID))
        return keyID;
    // The counterpart of the code point case in getKeyName: "a" has no entry in the name map and
    // gives 97.
    if (name.length() == 1)
        return name.charAt(SStringPosition::START);
    return 0;
}

int32_t CKeyboardManager::getKeyCode(int32_t virtualKey)
{
    int32_t keyID = 0;
    return m_codeToID.get(virtualKey, keyID) ? keyID : 0;
}

int32_t CKeyboardManager::getVirtualKey(int32_t keyID)
{
    int32_t virtualKey = 0;
    return m_idToCode.get(keyID, virtualKey) ? virtualKey : 0;
}

}
