/*
 * Supplies what sets the older central database apart from the shared base class: the ".ini"
 * history extension, its log channel, the prefix of its operation names, and the refusal to move.
 */
#include "lumivex/history/backup/CentralImageHistoryDataBase.h"

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

P<CCentralImageHistoryDataBase> CCentralImageHistoryDataBase::create(const IURI& databaseFolder)
{
    return korvo::adopt(new CCentralImageHistoryDataBase(databaseFolder));
}

CCentralImageHistoryDataBase::CCentralImageHistoryDataBase(const IURI& databaseFolder)
    : CCentralStoreDatabase(databaseFolder, String(".ini"), String("centralImageHistoryDB"),
                            "CCentralImageHistoryDataBase::")
{
}

bool CCentralImageHistoryDataBase::changeFolder(const IURI*, korvo::gui::IWindow*, const DatabaseFolderKeeper&)
{
    return false;
}

}
