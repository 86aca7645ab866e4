#include "lumivex/history/CentralXMLImageHistoryDatabase.h"

#include "lumivex/history/CentralDatabaseMove.h"
#include "lumivex/history/DataBaseArguments.h"

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

P<CCentralXMLImageHistoryDatabase> CCentralXMLImageHistoryDatabase::create(const IURI& databaseFolder)
{
    return korvo::adopt(new CCentralXMLImageHistoryDatabase(databaseFolder));
}

CCentralXMLImageHistoryDatabase::CCentralXMLImageHistoryDatabase(const IURI& databaseFolder)
    : m_store(databaseFolder, String(".xml"), String("centralXmlImageHistoryDB"))
{
}

bool CCentralXMLImageHistoryDatabase::hasCreatedFiles()
{
    return m_store.hasCreatedFiles();
}

void CCentralXMLImageHistoryDatabase::rollback()
{
    m_store.rollback();
}

void CCentralXMLImageHistoryDatabase::removeAll()
{
    m_store.removeAll();
}

void CCentralXMLImageHistoryDatabase::addCreatedFile(const IURI* file)
{
    m_store.addCreatedFile(requiredURI(file, "file", "addCreatedFile"));
}

void CCentralXMLImageHistoryDatabase::removeBackup(const IURI* picture)
{
    m_store.removeBackup(requiredURI(picture, "picture", "removeBackup"));
}

P<IURI> CCentralXMLImageHistoryDatabase::getBackup(const IURI* picture)
{
    return m_store.getBackup(requiredURI(picture, "picture", "getBackup"));
}

P<IURI> CCentralXMLImageHistoryDatabase::getHistoryFile(const IURI* picture)
{
    return m_store.getHistoryFile(requiredURI(picture, "picture", "getHistoryFile"));
}

P<IURI> CCentralXMLImageHistoryDatabase::getBackupFolder(const IURI* pictureFolder)
{
    return m_store.getBackupFolder(requiredURI(pictureFolder, "pictureFolder", "getBackupFolder"));
}

P<IURI> CCentralXMLImageHistoryDatabase::createBackup(const IURI* picture, const IURI* source)
{
    return m_store.createBackup(requiredURI(picture, "picture", "createBackup"), source);
}

P<IURI> CCentralXMLImageHistoryDatabase::createHistoryFile(const IURI* picture)
{
    return m_store.createHistoryFile(requiredURI(picture, "picture", "createHistoryFile"));
}

P<IURI> CCentralXMLImageHistoryDatabase::getFolder()
{
    return m_store.getFolder();
}

bool CCentralXMLImageHistoryDatabase::changeFolder(const IURI* folder, korvo::gui::IWindow* owner)
{
    CCentralDatabaseMove move(m_store, owner);
    return move.run(requiredURI(folder, "folder", "changeFolder"));
}

}
