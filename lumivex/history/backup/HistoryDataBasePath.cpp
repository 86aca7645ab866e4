/*
 * Keeps the database folder's path as a per-user registry string and supplies the folder to use
 * while none is stored. Reading does not fall back to that default itself: it returns an empty
 * string on failure, and the caller has to choose.
 */
#include "lumivex/history/backup/HistoryDataBasePath.h"

#include "korvo/System.h"
#include "korvo/windows/RegistryFunctions.h"
#include "korvo/windows/WideText.h"

#include <string>

namespace lvx {

namespace {

constexpr const char16_t* settingsKey = u"Software\\Quillomar\\Quillomar Lumivex";
constexpr const char16_t* pathValue = u"HistoryDataBasePath";

}

korvo::String readHistoryDataBasePath()
{
    std::u16string path;
    if (!korvo::win32::readRegistryString(HKEY_CURRENT_USER, settingsKey, pathValue, path))
        return korvo::String::emptyUTF8();
    return korvo::win32::stringOfWideText(path);
}

bool writeHistoryDataBasePath(const korvo::String& path)
{
    const std::u16string units = korvo::win32::wideTextOf(path);
    // The size counts bytes and includes the terminating zero: a path of 5 units takes (5 + 1) * 2
    // = 12.
    const auto size = static_cast<DWORD>((units.size() + 1) * sizeof(char16_t));
    return korvo::win32::writeCurrentUserRegistryValue(settingsKey, pathValue, REG_SZ,
                                                       reinterpret_cast<const BYTE*>(units.c_str()), size);
}

korvo::P<korvo::IURI> defaultHistoryDataBaseFolder()
{
    // The trailing slash makes the relative URI name a folder.
    return korvo::createRelativeURI(*korvo::makeURI(korvo::String("lumivexHistoryDataBase/")),
                                    *korvo::requireSystem()->getLocalAppDataFolder());
}

}
