// What the central databases share: every operation but changeFolder goes
// to one backup store after its argument check. The kinds differ in the
// history files' extension, the log channel and whether they move.
#pragma once

#include "lumivex/history/backup/CentralBackupStore.h"
#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/Object.h"

#include <string>

namespace lvx {

class CCentralStoreDatabase : public korvo::CObject, public IImageHistoryDataBase {
public:
    bool hasCreatedFiles() override;
    void rollback() override;
    void removeAll() override;
    void addCreatedFile(const korvo::IURI* file) override;
    void removeBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* pictureFolder) override;
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) override;
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override;
    korvo::P<korvo::IURI> getFolder() override;

protected:
    // Touches no file; the folder URI is cloned. The argument errors name
    // the operation after operationPrefix.
    CCentralStoreDatabase(const korvo::IURI& databaseFolder, const korvo::String& historyExtension,
                          const korvo::String& logChannel, std::string operationPrefix);

    // The URI itself; CInvalidArgError naming the argument and the operation when null.
    const korvo::IURI& required(const korvo::IURI* uri, const char* argument, const char* operation) const;

    CCentralBackupStore m_store;

private:
    std::string m_operationPrefix;
};

}
