/*
 * Reads the skins folder once, in the constructor, and answers lookups by index or folder name
 * from the result. Each subfolder goes through addSkin, which keeps it or logs why not, and the
 * survivors are then sorted. No method changes the list afterwards, so an index stays valid for
 * the object's lifetime.
 */
#include "lumivex/shell/dialogs/SkinInfoList.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/FileSystemManager.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/Latin1Text.h"

#include <algorithm>

namespace lvx {

namespace {

// Used both for the existence check in addSkin and for getThumbnailURI, so the file that was
// checked is the one handed out.
korvo::P<korvo::IURI> thumbnailOf(const korvo::IURI& skinFolder)
{
    korvo::P<korvo::IURI> uri = korvo::createURI(latin1("thumbnail.png"));
    uri->resolve(skinFolder);
    return uri;
}

// Turns a missing manager into an exception before the constructor would call through a null
// reference.
korvo::P<korvo::IFileSystemManager> requireFileSystemManager()
{
    korvo::P<korvo::IFileSystemManager> manager = korvo::IFileSystemManager::global;
    if (!manager)
        throw korvo::CNoSuchObjectError(latin1("No file-system manager"));
    return manager;
}

}

CSkinInfoList::CSkinInfoList(const korvo::IURI& skinsFolder)
{
    const korvo::P<korvo::IFileObjectCursor> cursor = requireFileSystemManager()->getFolderCursor(&skinsFolder);
    // The cursor has to be advanced before the first entry can be read. Plain files are passed
    // over.
    while (cursor->next()) {
        if (cursor->isFolder())
            addSkin(*cursor->getURI());
    }
    std::stable_sort(m_skins.begin(), m_skins.end(), [](const auto& a, const auto& b) {
        return a->getName()->compareIgnoreCase(b->getName(), 0, -1) < 0;
    });
}

// The bounds are checked by at(), which throws std::out_of_range. An index of -1 becomes a huge
// size_t and is refused the same way.
korvo::P<korvo::gui::skin::ISkinPackageInfo> CSkinInfoList::getSkinInfo(int32_t index) const
{
    return m_skins.at(static_cast<size_t>(index));
}

korvo::String CSkinInfoList::getFolderName(int32_t index) const
{
    return getSkinInfo(index)->getURI()->getName();
}

korvo::P<korvo::IURI> CSkinInfoList::getThumbnailURI(int32_t index) const
{
    return thumbnailOf(*getSkinInfo(index)->getURI());
}

// An exact match wins even over an earlier one that differs in case. With the folders "dark" and
// "Dark" at 0 and 1, "Dark" gives 1, while "DARK" gives 0.
int32_t CSkinInfoList::indexOfFolderName(const korvo::String& folderName) const
{
    if (folderName.isNull())
        return -1;
    int32_t caseless = -1;
    for (int32_t index = 0; index < getCount(); ++index) {
        const korvo::String name = getFolderName(index);
        if (name.equals(folderName))
            return index;
        if (caseless < 0 && name->equalsIgnoreCase(folderName, 0, -1))
            caseless = index;
    }
    return caseless;
}

// The order of the arguments is the order of preference, not that of the list. Given "Blue" and
// "dark" where only "Dark" is installed, the answer is "Dark", in the folder's own spelling.
korvo::String CSkinInfoList::firstListedOf(std::initializer_list<korvo::String> folderNames) const
{
    for (const korvo::String& folderName : folderNames) {
        const int32_t index = indexOfFolderName(folderName);
        if (index >= 0)
            return getFolderName(index);
    }
    return {};
}

void CSkinInfoList::addSkin(const korvo::IURI& folder)
{
    // A korvo exception from one folder is logged and ends here, so the remaining folders are
    // still listed. The entry is added last, after every check has passed.
    try {
        const korvo::P<korvo::gui::skin::CSkinPackageInfo> info =
            korvo::adopt(new korvo::gui::skin::CSkinPackageInfo);
        korvo::gui::skin::loadSkinPackageInfo(*info, folder);
        const korvo::P<korvo::IURI> thumbnail = thumbnailOf(folder);
        if (!korvo::requireSystem()->fileExists(thumbnail.get())) {
            korvo::String text = latin1("No thumbnail found for skin '");
            text.append(folder.getName());
            text.appendLatin1("'. Ignoring the skin.");
            korvo::logError(latin1("skinInfoList"), text);
            return;
        }
        m_skins.push_back(info);
    } catch (const korvo::CException& error) {
        korvo::String label = latin1("loading skin information from '");
        label.append(folder.getText());
        label.appendLatin1("'");
        IApp::global->logException(error, label);
    }
}

}
