/*
 * Builds a file object from one directory entry, either read from disk for a URI or handed over by
 * a caller that already has it. Reading goes through a file search, which yields the complete
 * entry in one step. A root has no parent folder to be found in, so only its attributes are filled
 * in.
 */
#include "korvo/windows/DiskFileObject.h"

#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"

#include <memory>
#include <string>

namespace korvo::win32 {

namespace {

// True for one or more slashes and nothing else, so "//" counts as a root and an empty path does
// not.
bool isRootPath(const String& path)
{
    if (path.length() == 0)
        return false;
    for (int32_t index = 0; index < path.length(); ++index) {
        if (path->charAt(index) != '/')
            return false;
    }
    return true;
}

bool hasWildcards(const WCHAR* name)
{
    for (const WCHAR* unit = name; *unit; ++unit) {
        if (*unit == u'*' || *unit == u'?')
            return true;
    }
    return false;
}

// Exact comparison, case included; both names must end at the same unit.
bool sameName(const WCHAR* a, const WCHAR* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Ends the search also when readEntry throws halfway through.
struct SFindCloser {
    void operator()(void* search) const { FindClose(search); }
};

// Reads the entry of `path` (no trailing "/"). "*" and "?" are ordinary
// characters in Linux names, so a name that holds them is searched until the
// entry with exactly that name comes up, not the first one that matches.
void readEntry(const String& path, const IURI& uri, WIN32_FIND_DATAW& entry)
{
    const std::u16string wide = wideTextOf(path);
    const WCHAR* text = wide.c_str();
    HANDLE search = FindFirstFileW(text, &entry);
    if (search == INVALID_HANDLE_VALUE)
        throwWin32Error(GetLastError(), String(), const_cast<IURI*>(&uri));
    const std::unique_ptr<void, SFindCloser> closer(search);

    // Finds the part after the last "/": for "/a/b*c" that is "b*c".
    const WCHAR* name = text;
    for (const WCHAR* unit = text; *unit; ++unit) {
        if (*unit == u'/')
            name = unit + 1;
    }
    if (!hasWildcards(name))
        return;
    while (!sameName(entry.cFileName, name)) {
        if (!FindNextFileW(search, &entry))
            throwWin32Error(ERROR_FILE_NOT_FOUND, String(), const_cast<IURI*>(&uri));
    }
}

}

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri)
{
    String path = uriToNativePath(&uri, false);
    if (isRootPath(path)) {
        m_entry = WIN32_FIND_DATAW{};
        m_entry.dwFileAttributes = GetFileAttributesW(wideTextOf(path).c_str());
    } else {
        // A folder URI gives a path ending in "/", which readEntry does not accept.
        if (path.length() > 1 && path->endsWithLatin1("/"))
            path = path.substring(0, path.length() - 1);
        readEntry(path, uri, m_entry);
    }
    m_uri = uri.clone();
}

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri, const WIN32_FIND_DATAW& entry) : m_uri(uri.clone())
{
    // Takes the entry as given, without going back to the disk.
    m_entry = entry;
}

P<IURI> CFileSystemFileObject::getURI()
{
    return m_uri;
}

}
