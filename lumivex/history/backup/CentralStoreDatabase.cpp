/*
 * Forwards the operations of a backup database to one store, m_store, and adds only the check of
 * their arguments. An operation given a picture, folder or file passes the pointer through
 * required(), which throws for null and otherwise yields the reference the store takes. Operations
 * without an argument go straight through, so their outcome is the store's own. A derived class
 * supplies the constructor's values and has to implement changeFolder itself.
 */
#include "lumivex/history/backup/CentralStoreDatabase.h"

#include "lumivex/history/backup/DatabaseArguments.h"

#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

CCentralStoreDatabase::CCentralStoreDatabase(const IURI& databaseFolder, const String& historyExtension,
                                             const String& logChannel, std::string operationPrefix)
    : m_store(databaseFolder, historyExtension, logChannel)
    , m_operationPrefix(std::move(operationPrefix))
{
}

const IURI& CCentralStoreDatabase::required(const IURI* uri, const char* argument, const char* operation) const
{
    // The joined name is a temporary that lives until requiredURI has returned or thrown, so its
    // c_str() stays valid for the call.
    return requiredURI(uri, argument, (m_operationPrefix + operation).c_str());
}

bool CCentralStoreDatabase::hasCreatedFiles()
{
    return m_store.hasCreatedFiles();
}

void CCentralStoreDatabase::rollback()
{
    m_store.rollback();
}

void CCentralStoreDatabase::removeAll()
{
    m_store.removeAll();
}

void CCentralStoreDatabase::addCreatedFile(const IURI* file)
{
    m_store.addCreatedFile(required(file, "file", "addCreatedFile"));
}

void CCentralStoreDatabase::removeBackup(const IURI* picture)
{
    m_store.removeBackup(required(picture, "picture", "removeBackup"));
}

P<IURI> CCentralStoreDatabase::getBackup(const IURI* picture)
{
    return m_store.getBackup(required(picture, "picture", "getBackup"));
}

P<IURI> CCentralStoreDatabase::getHistoryFile(const IURI* picture)
{
    return m_store.getHistoryFile(required(picture, "picture", "getHistoryFile"));
}

P<IURI> CCentralStoreDatabase::getBackupFolder(const IURI* pictureFolder)
{
    return m_store.getBackupFolder(required(pictureFolder, "pictureFolder", "getBackupFolder"));
}

P<IURI> CCentralStoreDatabase::createBackup(const IURI* picture, const IURI* source)
{
    // source is passed on unchecked because null is a valid value here: the picture itself is then
    // copied.
    return m_store.createBackup(required(picture, "picture", "createBackup"), source);
}

P<IURI> CCentralStoreDatabase::createHistoryFile(const IURI* picture)
{
    return m_store.createHistoryFile(required(picture, "picture", "createHistoryFile"));
}

P<IURI> CCentralStoreDatabase::getFolder()
{
    return m_store.getFolder();
}

}
