/*
 * Forwards each call to one or more of three member storages and keeps no records of its own.
 * Lookups ask the members in a fixed order and stop at the first that answers non-null. Each
 * member tracks the files it created, so questions about created files and their removal have to
 * go to all three, while new files are made and recorded by the first alone. createBackup joins
 * the two sides: it looks in the older members for a source and has the first member make the
 * copy.
 */
#include "lumivex/history/backup/SmartImageHistoryDataBase.h"

#include "lumivex/history/backup/CentralImageHistoryDataBase.h"
#include "lumivex/history/backup/CentralXMLImageHistoryDatabase.h"
#include "lumivex/history/backup/LocalImageHistoryDataBase.h"

#include "korvo/Errors.h"

#include <utility>

namespace lvx {

using korvo::IURI;
using korvo::P;

// Both central databases work on the same folder. The locals are declared with the interface type
// so that the call below picks the overload taking three members.
P<CSmartImageHistoryDataBase> CSmartImageHistoryDataBase::create(const IURI& databaseFolder)
{
    P<IImageHistoryDataBase> centralXml = CCentralXMLImageHistoryDatabase::create(databaseFolder);
    P<IImageHistoryDataBase> centralIni = CCentralImageHistoryDataBase::create(databaseFolder);
    P<IImageHistoryDataBase> local = CLocalImageHistoryDataBase::create();
    return create(std::move(centralXml), std::move(centralIni), std::move(local));
}

P<CSmartImageHistoryDataBase> CSmartImageHistoryDataBase::create(P<IImageHistoryDataBase> centralXml,
                                                                 P<IImageHistoryDataBase> centralIni,
                                                                 P<IImageHistoryDataBase> local)
{
    // Checked once here, since the other methods use the members without testing them for null.
    if (!centralXml || !centralIni || !local)
        throw korvo::CInvalidArgError(korvo::String("member"), korvo::String("CSmartImageHistoryDataBase::create"));
    return korvo::adopt(
        new CSmartImageHistoryDataBase(std::move(centralXml), std::move(centralIni), std::move(local)));
}

CSmartImageHistoryDataBase::CSmartImageHistoryDataBase(P<IImageHistoryDataBase> centralXml,
                                                       P<IImageHistoryDataBase> centralIni,
                                                       P<IImageHistoryDataBase> local)
    : m_centralXml(std::move(centralXml))
    , m_centralIni(std::move(centralIni))
    , m_local(std::move(local))
{
}

bool CSmartImageHistoryDataBase::hasCreatedFiles()
{
    return m_centralXml->hasCreatedFiles() || m_centralIni->hasCreatedFiles() || m_local->hasCreatedFiles();
}

void CSmartImageHistoryDataBase::rollback()
{
    m_centralXml->rollback();
    m_centralIni->rollback();
    m_local->rollback();
}

void CSmartImageHistoryDataBase::removeAll()
{
    m_centralXml->removeAll();
    m_centralIni->removeAll();
    m_local->removeAll();
}

void CSmartImageHistoryDataBase::addCreatedFile(const IURI* file)
{
    // The file joins only the first member's record, so it is that member's rollback that deals
    // with it.
    m_centralXml->addCreatedFile(file);
}

void CSmartImageHistoryDataBase::removeBackup(const IURI* picture)
{
    // All three are asked, because a copy left in an older storage would be found by the next
    // getBackup once the newer one is gone.
    m_centralXml->removeBackup(picture);
    m_centralIni->removeBackup(picture);
    m_local->removeBackup(picture);
}

P<IURI> CSmartImageHistoryDataBase::getBackup(const IURI* picture)
{
    if (P<IURI> backup = m_centralXml->getBackup(picture))
        return backup;
    if (P<IURI> backup = m_centralIni->getBackup(picture))
        return backup;
    return m_local->getBackup(picture);
}

P<IURI> CSmartImageHistoryDataBase::getHistoryFile(const IURI* picture)
{
    // Asked independently of getBackup, so a picture's backup and its history file may come from
    // different storages. The per-folder storage has to come last: it answers for any picture
    // whose folder has a "history.ini", even one without an entry there, and would hide the
    // picture's own central file.
    if (P<IURI> file = m_centralXml->getHistoryFile(picture))
        return file;
    if (P<IURI> file = m_centralIni->getHistoryFile(picture))
        return file;
    return m_local->getHistoryFile(picture);
}

P<IURI> CSmartImageHistoryDataBase::getBackupFolder(const IURI* pictureFolder)
{
    return m_centralXml->getBackupFolder(pictureFolder);
}

P<IURI> CSmartImageHistoryDataBase::createBackup(const IURI* picture, const IURI* source)
{
    // A source given by the caller wins, and the older storages are not asked at all.
    if (source)
        return m_centralXml->createBackup(picture, source);
    // The same order as in getBackup without its first step: ini before per-folder. With a copy in
    // both, the ini database's copy becomes the source.
    P<IURI> olderBackup = m_centralIni->getBackup(picture);
    if (!olderBackup)
        olderBackup = m_local->getBackup(picture);
    // When neither older storage has a copy, olderBackup is null and the call goes on without a
    // source.
    return m_centralXml->createBackup(picture, olderBackup.get());
}

P<IURI> CSmartImageHistoryDataBase::createHistoryFile(const IURI* picture)
{
    return m_centralXml->createHistoryFile(picture);
}

P<IURI> CSmartImageHistoryDataBase::getFolder()
{
    return m_centralXml->getFolder();
}

bool CSmartImageHistoryDataBase::changeFolder(const IURI* folder, korvo::gui::IWindow* owner,
                                              const DatabaseFolderKeeper& keepFolder)
{
    return m_centralXml->changeFolder(folder, owner, keepFolder);
}

}
