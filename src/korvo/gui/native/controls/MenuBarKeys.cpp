/*
 * Answers a typed character by walking the bar's entries in order: an entry must pass the state
 * check before its title is read, and the lower-cased first characters are then compared, so the
 * earliest match wins.
 */
#include "MenuBarKeys.h"

#include "korvo/String.h"

#include <string>

namespace korvo::gui::win32 {

namespace {

// The title's first character as the bar shows it ("&&" is one ampersand),
// in lower case; the empty string for an empty title.
String firstShownCharacter(const std::u16string& title)
{
    if (title.empty())
        return String::fromLatin1Literal("");
    return String::fromWideCount(title.data(), 1).toLowerCase();
}

std::u16string entryTitle(HMENU bar, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    if (!GetMenuItemInfoW(bar, position, TRUE, &info))
        return {};
    // The first call had no buffer and so gave only the length, without the terminator; the second
    // needs room for it, hence the extra character, which the final resize drops again.
    std::u16string title(info.cch + 1, u'\0');
    info.dwTypeData = title.data();
    info.cch = static_cast<UINT>(title.size());
    GetMenuItemInfoW(bar, position, TRUE, &info);
    title.resize(info.cch);
    return title;
}

bool isEnabledEntry(HMENU bar, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_TYPE;
    return GetMenuItemInfoW(bar, position, TRUE, &info) && !(info.fType & MFT_SEPARATOR)
        && !(info.fState & MFS_GRAYED);
}

}

LRESULT menuBarEntryForCharacter(HMENU bar, char16_t character)
{
    const String wanted = String::fromWideCount(&character, 1).toLowerCase();
    // On failure this is -1, so the loop is skipped and the character is ignored.
    const int count = GetMenuItemCount(bar);
    for (int position = 0; position < count; ++position) {
        const auto at = static_cast<UINT>(position);
        if (isEnabledEntry(bar, at) && firstShownCharacter(entryTitle(bar, at)).equals(wanted))
            return MAKELRESULT(position, MNC_SELECT);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

}
