/*
 * Puts the history database interface over a central backup store whose history files end in
 * ".ini". Calls go straight to m_store, which holds the state; what this layer adds is the check
 * of the main URI argument, done before the store is reached. Changing the folder is the
 * exception: it never gets to the store.
 */
#include "lumivex/history/CentralImageHistoryDataBase.h"

#include "lumivex/history/DataBaseArguments.h"

namespace lvx {

using korvo::IURI;
using korvo::P;
using korvo::String;

P<CCentralImageHistoryDataBase> CCentralImageHistoryDataBase::create(const IURI& databaseFolder)
{
    // The constructor is private, so callers get the object only through here, already held by a
    // P.
    return korvo::adopt(new CCentralImageHistoryDataBase(databaseFolder));
}

CCentralImageHistoryDataBase::CCentralImageHistoryDataBase(const IURI& databaseFolder)
    : m_store(databaseFolder, String(".ini"), String("centralImageHistoryDB"))
{
}

bool CCentralImageHistoryDataBase::hasCreatedFiles()
{
    return m_store.hasCreatedFiles();
}

void CCentralImageHistoryDataBase::rollback()
{
    m_store.rollback();
}

void CCentralImageHistoryDataBase::removeAll()
{
    m_store.removeAll();
}

void CCentralImageHistoryDataBase::addCreatedFile(const IURI* file)
{
    // The argument and method names are passed as plain text, here and in the methods below, so
    // renaming either means changing the strings by hand.
    m_store.addCreatedFile(requiredURI(file, "file", "CCentralImageHistoryDataBase::addCreatedFile"));
}

void CCentralImageHistoryDataBase::removeBackup(const IURI* picture)
{
    m_store.removeBackup(requiredURI(picture, "picture", "CCentralImageHistoryDataBase::removeBackup"));
}

P<IURI> CCentralImageHistoryDataBase::getBackup(const IURI* picture)
{
    return m_store.getBackup(requiredURI(picture, "picture", "CCentralImageHistoryDataBase::getBackup"));
}

P<IURI> CCentralImageHistoryDataBase::getHistoryFile(const IURI* picture)
{
    return m_store.getHistoryFile(requiredURI(picture, "picture", "CCentralImageHistoryDataBase::getHistoryFile"));
}

P<IURI> CCentralImageHistoryDataBase::getBackupFolder(const IURI* pictureFolder)
{
    return m_store.getBackupFolder(
        requiredURI(pictureFolder, "pictureFolder", "CCentralImageHistoryDataBase::getBackupFolder"));
}

P<IURI> CCentralImageHistoryDataBase::createBackup(const IURI* picture, const IURI* source)
{
    // Only the picture goes through requiredURI; the source is handed on as the pointer it came
    // as, so a null source reaches the store.
    return m_store.createBackup(requiredURI(picture, "picture", "CCentralImageHistoryDataBase::createBackup"),
                                source);
}

P<IURI> CCentralImageHistoryDataBase::createHistoryFile(const IURI* picture)
{
    return m_store.createHistoryFile(
        requiredURI(picture, "picture", "CCentralImageHistoryDataBase::createHistoryFile"));
}

P<IURI> CCentralImageHistoryDataBase::getFolder()
{
    return m_store.getFolder();
}

bool CCentralImageHistoryDataBase::changeFolder(const IURI*, korvo::gui::IWindow*)
{
    // Neither argument is looked at, so a null folder also gives false instead of an error.
    return false;
}

}
