#include "lumivex/history/ImageHistoryManager.h"

#include "lumivex/history/HistoryDataBasePath.h"
#include "lumivex/history/SmartImageHistoryDataBase.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/FolderDialog.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/MessageBox.h"

#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

namespace {

P<IURI> databaseFolder()
{
    const String path = readHistoryDataBasePath();
    P<IURI> folder = path.isEmpty() ? CImageHistoryManager::getDefaultFolder() : korvo::nativePathToURI(path);
    const P<korvo::ISystem> system = korvo::requireSystem();
    if (!system->folderExists(folder.get()))
        system->createFolder(folder.get(), false);
    return folder;
}

// The folder's native path without separators at its end.
String comparablePath(const IURI* folder)
{
    String path = korvo::uriToNativePath(folder, false);
    while (path.length() > 1 && path->endsWithLatin1("/"))
        path = path.substring(0, path.length() - 1);
    return path;
}

}

CImageHistoryManager::CImageHistoryManager()
    : CImageHistoryManager(CSmartImageHistoryDataBase::create(*databaseFolder()))
{
}

CImageHistoryManager::CImageHistoryManager(P<IImageHistoryDataBase> database) : m_database(std::move(database))
{
    if (!m_database)
        throw korvo::CInvalidArgError(String("database"), String("CImageHistoryManager"));
}

P<IURI> CImageHistoryManager::getDefaultFolder()
{
    return korvo::createRelativeURI(*korvo::makeURI(String("lumivexHistoryDataBase/")),
                                    *korvo::requireSystem()->getLocalAppDataFolder());
}

P<CImageHistory> CImageHistoryManager::getHistory(const IURI& picture, P<korvo::gui::IImage> original)
{
    return korvo::adopt(new CImageHistory(picture.clone(), m_database, std::move(original)));
}

bool CImageHistoryManager::isDefaultFolder()
{
    const P<IURI> folder = m_database->getFolder();
    return folder && comparablePath(folder.get()).equals(comparablePath(getDefaultFolder().get()));
}

void CImageHistoryManager::changeDatabaseFolder(bool resetToDefault, korvo::gui::IWindow* owner)
{
    const P<IURI> folder = resetToDefault ? getDefaultFolder() : chooseFolder(owner);
    if (folder && m_database->changeFolder(folder.get(), owner))
        storeFolder(owner);
}

P<IURI> CImageHistoryManager::chooseFolder(korvo::gui::IWindow* owner)
{
    const P<korvo::gui::IFolderDialog> dialog = createFolderDialog(String());
    dialog->setOwner(owner);
    const P<IURI> current = m_database->getFolder();
    dialog->setFolder(current.get());
    dialog->setTitle(
        korvo::localize(String("lvx.SelectDataBaseFolderText"), String("Change backup database location")));
    return dialog->show() ? dialog->getFolder() : nullptr;
}

void CImageHistoryManager::storeFolder(korvo::gui::IWindow* owner)
{
    const String path = korvo::uriToNativePath(m_database->getFolder().get(), false);
    if (writeHistoryDataBasePath(path))
        return;
    // Else the next start looks in the old folder, and every backup seems lost.
    const String text =
        korvo::localize(String("lvx.errorStoreDataBasePath"),
                        String("The database was moved to '%FOLDER%', but this location could not be "
                               "stored. After the next start, please choose this folder again as "
                               "the database location."))
            .replace(String("%FOLDER%"), path);
    logException(korvo::CError(text), String("storing the database folder"));
    korvo::gui::showMessageBox(owner, korvo::localize(String("lvx.Error.Title"), String("Error")), text,
                               korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
}

}
