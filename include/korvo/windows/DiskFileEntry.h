// The IFileObject answers of one disk entry, shared by the disk file object
// and the folder cursor.
//
// Both keep the directory entry that FindFirstFileW or FindNextFileW
// returned and answer names, sizes, times and attributes from it without
// touching the disk again. Attribute and creation-time writes go to the disk
// first and change the kept entry only after they succeeded. Icons are looked
// up once per form and kept until the entry changes (forgetIcons).
//
// A class built on TDiskEntryObject supplies getURI (the entry's URI) and
// may override the IFileObject operations; everything else comes from the
// entry. Objects belong to the thread that uses them.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"

#include <cstdint>

namespace korvo::win32 {

// The small shell icon of a "file" URI in the opened or normal form, from
// the shell objects, which install the lookup. Null while no lookup is
// installed, and when the lookup throws a CException.
using FDiskFileIconLookup = P<IURI> (*)(const IURI& uri, bool opened);
// Answers the lookup that was installed before.
FDiskFileIconLookup setDiskFileIconLookup(FDiskFileIconLookup lookup);
P<IURI> getDiskFileIcon(const IURI& uri, bool opened);

namespace diskentry {

bool isFolder(const WIN32_FIND_DATAW& entry);
String getName(const WIN32_FIND_DATAW& entry);
int64_t getSize(const WIN32_FIND_DATAW& entry);
// Framework time through IWin32System::fileTimeToTime of the system service.
int64_t toTime(const FILETIME& time);
// 1 hidden, 2 read-only.
uint32_t getAttributes(const WIN32_FIND_DATAW& entry);
// Write to the disk object of `uri`, then update the entry. Win32 failures
// are thrown through throwWin32Error (CFileNotFoundError for `uri` when it
// is missing).
void writeAttributes(const IURI& uri, WIN32_FIND_DATAW& entry, uint32_t attributes);
void writeCreationTime(const IURI& uri, WIN32_FIND_DATAW& entry, int64_t time);

}

template <class TInterface>
class TDiskEntryObject : public CObject, public TInterface {
public:
    bool isContainer() override { return diskentry::isFolder(m_entry); }
    bool isFile() override { return !diskentry::isFolder(m_entry); }
    bool isFolder() override { return diskentry::isFolder(m_entry); }
    bool mayHaveSubFolders() override { return diskentry::isFolder(m_entry); }
    bool isFileSystemAncestor() override { return diskentry::isFolder(m_entry); }
    String getName() override { return diskentry::getName(m_entry); }
    int64_t getSize() override { return diskentry::getSize(m_entry); }
    int64_t getAccessTime() override { return diskentry::toTime(m_entry.ftLastAccessTime); }
    int64_t getModificationTime() override { return diskentry::toTime(m_entry.ftLastWriteTime); }
    int64_t getCreationTime() override { return diskentry::toTime(m_entry.ftCreationTime); }
    void setCreationTime(int64_t time) override { diskentry::writeCreationTime(*this->getURI(), m_entry, time); }
    uint32_t getAttributes() override { return diskentry::getAttributes(m_entry); }
    void setAttributes(uint32_t attributes) override
    {
        diskentry::writeAttributes(*this->getURI(), m_entry, attributes);
    }
    P<IURI> getIcon(bool opened) override
    {
        const int form = opened ? 1 : 0;
        if (!m_iconCached[form]) {
            m_icon[form] = getDiskFileIcon(*this->getURI(), opened);
            m_iconCached[form] = true;
        }
        return m_icon[form];
    }

    const WIN32_FIND_DATAW& getEntry() const { return m_entry; }

protected:
    TDiskEntryObject() : m_entry{} {}

    void forgetIcons()
    {
        m_iconCached[0] = m_iconCached[1] = false;
        m_icon[0] = nullptr;
        m_icon[1] = nullptr;
    }

    WIN32_FIND_DATAW m_entry;

private:
    bool m_iconCached[2] = {false, false};
    P<IURI> m_icon[2];
};

}
