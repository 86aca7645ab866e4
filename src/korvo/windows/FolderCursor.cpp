/*
 * Walks the entries of one folder with a Win32 file search, leaving out "." and "..". The
 * constructor already fetches the first entry, so the first next() merely reports it and later
 * calls advance. m_entry holds the current entry and is meaningful only after next() has returned
 * true. Once the entries run out, the search handle is closed and set to INVALID_HANDLE_VALUE,
 * which is the sign of the end.
 */
#include "korvo/windows/FolderCursor.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"

namespace korvo::win32 {

namespace {

// The folder URI with a trailing "/", so that entry names resolve inside it.
P<IURI> asFolderURI(const IURI& folder)
{
    // An empty path is left alone, since adding "/" would turn it into the root.
    if (folder.isFolder() || !folder.hasPath() || folder.getPath().isEmpty())
        return folder.clone();
    return adopt<IURI>(new CURI(folder.getScheme(), concatLatin1(folder.getPath(), "/"), folder.getHost(),
                                folder.getPortText(), folder.getUserInfo(), String(), String()));
}

bool isDotEntry(const WIN32_FIND_DATAW& entry)
{
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || entry.cFileName[0] != u'.')
        return false;
    // Matches exactly "." and ".."; a folder such as ".git" is kept.
    return entry.cFileName[1] == 0 || (entry.cFileName[1] == u'.' && entry.cFileName[2] == 0);
}

}

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI& folder) : m_folderURI(*asFolderURI(folder))
{
    String pattern = uriToNativePath(&m_folderURI, false);
    // Not a file URI: nothing to list (an empty path must not become "/*").
    if (pattern.isEmpty())
        return;
    if (!pattern->endsWithLatin1("/"))
        pattern.appendLatin1("/");
    pattern.appendLatin1("*");
    // A failed search is not thrown: the handle is INVALID_HANDLE_VALUE and next() returns false.
    m_search = FindFirstFileW(wideTextOf(pattern).c_str(), &m_entry);
    skipDotEntries();
}

CFileSystemFolderCursor::~CFileSystemFolderCursor()
{
    endListing();
}

bool CFileSystemFolderCursor::next()
{
    if (m_firstEntryPending) {
        m_firstEntryPending = false;
        return m_search != INVALID_HANDLE_VALUE;
    }
    if (m_search == INVALID_HANDLE_VALUE)
        return false;
    // Icons belong to the entry that is about to be overwritten.
    forgetIcons();
    if (FindNextFileW(m_search, &m_entry))
        skipDotEntries();
    else
        endListing();
    return m_search != INVALID_HANDLE_VALUE;
}

P<IFileObjectCursor> CFileSystemFolderCursor::getFolderCursor()
{
    if (!diskentry::isFolder(m_entry))
        throw CError(localize("korvo.win32.CFileSystemFolderCursor.notAFolder", "The file object is not a folder."));
    return adopt<IFileObjectCursor>(new CFileSystemFolderCursor(*getURI()));
}

P<IURI> CFileSystemFolderCursor::getURI()
{
    String name = diskentry::getName(m_entry);
    // With the "/" a subfolder's URI is a folder URI: "b" inside "/a/" resolves to "/a/b/".
    if (diskentry::isFolder(m_entry))
        name.appendLatin1("/");
    P<IURI> uri = makeURI(name);
    uri->resolve(m_folderURI);
    return uri;
}

void CFileSystemFolderCursor::skipDotEntries()
{
    while (m_search != INVALID_HANDLE_VALUE && isDotEntry(m_entry)) {
        // endListing invalidates the handle, which also ends this loop.
        if (!FindNextFileW(m_search, &m_entry))
            endListing();
    }
}

void CFileSystemFolderCursor::endListing()
{
    if (m_search != INVALID_HANDLE_VALUE)
        FindClose(m_search);
    // Makes a repeated call harmless, as when the destructor runs after the listing has ended.
    m_search = INVALID_HANDLE_VALUE;
}

}
