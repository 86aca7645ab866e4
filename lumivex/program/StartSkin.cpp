/*
 * Picks the start skin by falling back step by step and logs each decision. chooseStartSkin works
 * with an index into the list; a negative one means that the name tried is unusable and the next
 * source is due. The name returned is read back from the list at the end.
 */
#include "lumivex/program/StartSkin.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/StringLocalizer.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"
#include "lumivex/util/QuotedText.h"

namespace lvx {

namespace {

const korvo::String& channel()
{
    static const korvo::String name = korvo::String::fromLatin1("lvx");
    return name;
}

// The folder name as the folder spells it, since the file system tells
// letter cases apart; -1 when no skin has the name.
int32_t indexOfSkin(const CSkinInfoList& skins, const korvo::String& name)
{
    // Null and empty names count as no choice and do not reach the list.
    return name.isNull() || name.isEmpty() ? -1 : skins.indexOfFolderName(name);
}

}

SStartSkin chooseStartSkin(const CSkinInfoList& skins, const korvo::String& storedName,
                           const std::function<korvo::String()>& readDefaultSkin)
{
    if (skins.getCount() == 0) {
        throw korvo::CError(
            korvo::localize(korvo::String::fromLatin1("lvx.noSkins"),
                            korvo::String::fromLatin1("No skins were found.\n\nPlease reinstall the program!")));
    }
    for (int32_t index = 0; index < skins.getCount(); ++index)
        korvo::logInfo(channel(), quoted("Found skin '", skins.getFolderName(index), "'."));

    SStartSkin start;
    int32_t index = indexOfSkin(skins, storedName);
    if (index < 0) {
        korvo::logInfo(channel(), korvo::String::fromLatin1("No skin configured or skin does not exist anymore."));
        // A default that is named but not installed also gives -1 and falls through to the first
        // skin.
        index = indexOfSkin(skins, readDefaultSkin());
        if (index < 0) {
            index = 0;
            korvo::logInfo(channel(),
                           quoted("No default skin configured. Using first available skin as default (",
                                  skins.getFolderName(index), ")"));
        }
        // Reached only without a usable stored name: with three skins the fallback is taken and
        // askUser is set; with one, askUser stays false.
        if (skins.getCount() == 1)
            korvo::logInfo(channel(),
                           korvo::String::fromLatin1("Only one skin available. Not showing skin dialog."));
        else
            start.askUser = true;
    }
    start.folderName = skins.getFolderName(index);
    korvo::logInfo(channel(), quoted("Using skin '", start.folderName, "'."));
    return start;
}

}
