/*
 * Adapts the pointer-based database interface to the backup store, which does the work and holds
 * the state. Picture, file and folder arguments pass through required() first, because the store
 * takes references; the store's results are returned unchanged.
 */
#include "lumivex/history/backup/CentralStoreDataBase.h"

#include "lumivex/history/backup/DataBaseArguments.h"

#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

CCentralStoreDataBase::CCentralStoreDataBase(const IURI& databaseFolder, const String& historyExtension,
                                             const String& logChannel, std::string operationPrefix)
    : m_store(databaseFolder, historyExtension, logChannel), m_operationPrefix(std::move(operationPrefix))
{
}

// Names the failing call by joining the prefix of the concrete class and the operation:
// "CCentralImageHistoryDataBase::" and "getBackup" give "CCentralImageHistoryDataBase::getBackup".
// The joined string is a temporary that lives until requiredURI() returns.
const IURI& CCentralStoreDataBase::required(const IURI* uri, const char* argument, const char* operation) const
{
    return requiredURI(uri, argument, (m_operationPrefix + operation).c_str());
}

bool CCentralStoreDataBase::hasCreatedFiles()
{
    return m_store.hasCreatedFiles();
}

void CCentralStoreDataBase::rollback()
{
    m_store.rollback();
}

void CCentralStoreDataBase::removeAll()
{
    m_store.removeAll();
}

void CCentralStoreDataBase::addCreatedFile(const IURI* file)
{
    m_store.addCreatedFile(required(file, "file", "addCreatedFile"));
}

void CCentralStoreDataBase::removeBackup(const IURI* picture)
{
    m_store.removeBackup(required(picture, "picture", "removeBackup"));
}

P<IURI> CCentralStoreDataBase::getBackup(const IURI* picture)
{
    return m_store.getBackup(required(picture, "picture", "getBackup"));
}

P<IURI> CCentralStoreDataBase::getHistoryFile(const IURI* picture)
{
    return m_store.getHistoryFile(required(picture, "picture", "getHistoryFile"));
}

P<IURI> CCentralStoreDataBase::getBackupFolder(const IURI* pictureFolder)
{
    return m_store.getBackupFolder(required(pictureFolder, "pictureFolder", "getBackupFolder"));
}

// The source goes on unchecked, because null is a valid value there: the store then copies the
// picture itself.
P<IURI> CCentralStoreDataBase::createBackup(const IURI* picture, const IURI* source)
{
    return m_store.createBackup(required(picture, "picture", "createBackup"), source);
}

P<IURI> CCentralStoreDataBase::createHistoryFile(const IURI* picture)
{
    return m_store.createHistoryFile(required(picture, "picture", "createHistoryFile"));
}

P<IURI> CCentralStoreDataBase::getFolder()
{
    return m_store.getFolder();
}

}
