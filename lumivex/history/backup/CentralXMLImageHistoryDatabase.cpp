/*
 * Sets up the shared store database for ".xml" history files with an empty operation prefix, and
 * adds the move to another folder, which a CCentralDatabaseMove carries out on the same m_store.
 */
#include "lumivex/history/backup/CentralXMLImageHistoryDatabase.h"

#include "lumivex/history/backup/CentralDatabaseMove.h"

#include "korvo/Errors.h"

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

P<CCentralXMLImageHistoryDatabase> CCentralXMLImageHistoryDatabase::create(const IURI& databaseFolder)
{
    return korvo::adopt(new CCentralXMLImageHistoryDatabase(databaseFolder));
}

CCentralXMLImageHistoryDatabase::CCentralXMLImageHistoryDatabase(const IURI& databaseFolder)
    : CCentralStoreDatabase(databaseFolder, String(".xml"), String("centralXmlImageHistoryDB"), "")
{
}

bool CCentralXMLImageHistoryDatabase::changeFolder(const IURI* folder, korvo::gui::IWindow* owner,
                                                   const DatabaseFolderKeeper& keepFolder)
{
    // An empty std::function would throw only when called, so it is refused before the move object
    // exists.
    if (!keepFolder)
        throw korvo::CInvalidArgError(String("keepFolder"), String("changeFolder"));
    CCentralDatabaseMove move(m_store, owner, keepFolder);
    return move.run(required(folder, "folder", "changeFolder"));
}

}
