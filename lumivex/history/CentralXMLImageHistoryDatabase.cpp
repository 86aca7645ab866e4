/*
 * Sets up a central database whose history files end in ".xml" and carries out the move of its
 * folder.
 */
#include "lumivex/history/CentralXMLImageHistoryDatabase.h"

#include "lumivex/history/CentralDatabaseMove.h"

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

P<CCentralXMLImageHistoryDatabase> CCentralXMLImageHistoryDatabase::create(const IURI& databaseFolder)
{
    return korvo::adopt(new CCentralXMLImageHistoryDatabase(databaseFolder));
}

CCentralXMLImageHistoryDatabase::CCentralXMLImageHistoryDatabase(const IURI& databaseFolder)
    : CCentralStoreDataBase(databaseFolder, String(".xml"), String("centralXmlImageHistoryDB"), "")
{
}

bool CCentralXMLImageHistoryDatabase::changeFolder(const IURI* folder, korvo::gui::IWindow* owner)
{
    // The move works on this object's own store and lasts for this call only; the folder is
    // checked before run begins.
    CCentralDatabaseMove move(m_store, owner);
    return move.run(required(folder, "folder", "changeFolder"));
}

}
