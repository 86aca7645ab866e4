// The system service's file operations: existence, size, deleting (at once
// or into the recycle bin), creating folders and opening with the shell.
#include "korvo/windows/System.h"

#include "SystemFilesSupport.h"

#include "korvo/Errors.h"
#include "korvo/StringFormat.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/NativeSeparator.h"
#include "winapi/kernel32.h"
#include "winapi/shell32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvo::win32 {

using namespace systemfiles;

namespace {

// Allow undo, no confirmation, no error dialog, silent.
constexpr FILEOP_FLAGS recycleFlags = 0x454;

// SHFileOperationW returns codes of its own that are not all Win32 errors, so the number is shown
// instead of a system message.
String shellErrorText(int result)
{
    return CStringFormat(String("shell error %d")).pushInt(result).toString();
}

int recycle(const String& path)
{
    std::u16string list = wideTextWithoutEndZeros(path);
    // pFrom is a list of names closed by an empty one. This zero and the one from c_str() make up
    // the required double ending.
    list.push_back(u'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = recycleFlags;
    return SHFileOperationW(&operation);
}

bool isLink(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, so a missing entry would pass for a link without
    // the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

[[noreturn]] void throwDeleteFileFailed(const String& path, const String& message)
{
    throw CError(fillPlaceholders(
        localize(String("korvo.CSystem.DeleteFileFailed"), String("Error deleting the file '%FILE%' (%MSG%).")),
        {{u"%FILE%", path}, {u"%MSG%", message}}));
}

[[noreturn]] void throwDeleteFolderFailed(const String& path, const String& message)
{
    throw CError(fillPlaceholders(localize(String("korvo.CSystem.DeleteFolderFailed"),
                                           String("Error deleting the folder '%FOLDER%' (%MSG%).")),
                                  {{u"%FOLDER%", path}, {u"%MSG%", message}}));
}

// Removes an empty folder only. False means it was not there; any other failure throws.
bool removeFolderAt(const String& path)
{
    if (RemoveDirectoryW(SWidePath(path)))
        return true;
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return false;
    throwDeleteFolderFailed(path, getWin32ErrorText(code));
}

struct SEntry {
    String name;
    DWORD attributes;
};

std::vector<SEntry> listFolder(const String& folder)
{
    std::vector<SEntry> entries;
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(SWidePath(concatLatin1(folder, "*")), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const String name = String::fromWide(data.cFileName);
        // Following these would send deleteTreeAt into the same folder again or up into its
        // parent.
        if (name.equals(String(".")) || name.equals(String("..")))
            continue;
        entries.push_back({name, data.dwFileAttributes});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return entries;
}

}

// True means deleted, false that the path was empty or nothing was there; other failures throw.
bool systemfiles::deleteFileAt(const String& path)
{
    if (path.isEmpty())
        return false;
    const SWidePath wide(path);
    const DWORD attributes = GetFileAttributesW(wide);
    bool cleared = false;
    // DeleteFileW refuses read-only files, so the flag is cleared first. A link's attributes are
    // left alone.
    if (attributes != INVALID_FILE_ATTRIBUTES && !isLink(attributes) && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
        // Attributes 0x21 become 0x20. For 0x01 nothing would be left, and FILE_ATTRIBUTE_NORMAL
        // is the value that stands for no attributes.
        cleared = SetFileAttributesW(wide, writable ? writable : FILE_ATTRIBUTE_NORMAL) != FALSE;
    }
    if (DeleteFileW(wide))
        return true;
    // Read before the attributes are restored, as that call may overwrite it.
    const DWORD code = GetLastError();
    if (cleared)
        SetFileAttributesW(wide, attributes);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return false;
    throwDeleteFileFailed(path, getWin32ErrorText(code));
}

// Deletes from the bottom up, since a folder must be empty to be removed. An entry that has
// meanwhile vanished is no error, but one that cannot be deleted throws and leaves the rest of the
// tree in place.
bool systemfiles::deleteTreeAt(const String& folder)
{
    // The whole listing is read and its search closed before the first deletion, so deleting
    // cannot disturb the enumeration.
    for (const SEntry& entry : listFolder(folder)) {
        const String path = concat(folder, entry.name);
        if (isRealFolder(entry.attributes))
            deleteTreeAt(concatLatin1(path, "/"));
        else
            deleteFileAt(path);
    }
    return removeFolderAt(folder);
}

bool CSystem::fileExists(const IURI* uri)
{
    String path;
    try {
        path = uriToNativePath(uri, false);
    } catch (const CException&) {
        return false;
    }
    // Access 0 asks for no read or write rights, and full sharing avoids conflicts with other
    // users of the file. Without FILE_FLAG_BACKUP_SEMANTICS, CreateFileW does not open folders, so
    // they count as absent.
    const HANDLE file = CreateFileW(SWidePath(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// A URI that has no native path is answered with false instead of an exception.
bool CSystem::folderExists(const IURI* uri)
{
    String path;
    try {
        path = uriToNativePath(uri, false);
    } catch (const CException&) {
        return false;
    }
    // The empty path of a non-file URI would become "/." below.
    if (path.isEmpty())
        return false;
    if (!endsWithSeparator(path))
        path.appendLatin1("/");
    // Both "/a" and "/a/" are tested as "/a/.", a name that exists only inside a folder.
    path.appendLatin1(".");
    const DWORD attributes = GetFileAttributesW(SWidePath(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int64_t CSystem::getFileSize(const IURI* uri)
{
    // The entry of this very name: a search pattern would let "*" or "?",
    // ordinary characters in names here, match another file.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(SWidePath(uriToNativePath(uri, false)), GetFileExInfoStandard, &data)) {
        if (uri)
            throw CFileNotFoundError(*uri);
        throw CFileNotFoundError();
    }
    // The high half is widened before the shift, which would not fit in 32 bits: high 1 and low 5
    // give 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool CSystem::deleteFile(const IURI* uri)
{
    return deleteFileAt(uriToNativePath(uri, false));
}

// Removes an empty folder only; deleteFolderTree is the one that also removes contents.
bool CSystem::deleteFolder(const IURI* uri)
{
    const String path = uriToNativePath(uri, false);
    if (path.isEmpty())
        return false;
    return removeFolderAt(path);
}

bool CSystem::deleteFolderTree(const IURI* uri)
{
    String path = uriToNativePath(uri, false);
    if (path.isEmpty())
        return false;
    // A link in the folder's place is deleted itself, never what it points to.
    const DWORD attributes = GetFileAttributesW(SWidePath(withoutTrailingSeparators(path)));
    // The separators come off so that the path names the link, not the folder behind it.
    if (isLink(attributes))
        return deleteFileAt(withoutTrailingSeparators(path));
    // Without the separator, "*" would list the folder's siblings.
    if (!endsWithSeparator(path))
        path.appendLatin1("/");
    return deleteTreeAt(path);
}

bool CSystem::recycleFile(const IURI* uri)
{
    const int result = recycle(uriToNativePath(uri, false));
    if (result == 0)
        return true;
    // When the file no longer exists the failure becomes false, as in deleteFile; a file still
    // present makes it an error.
    if (!fileExists(uri))
        return false;
    throwDeleteFileFailed(uriToNativePath(uri, true), shellErrorText(result));
}

bool CSystem::recycleFolder(const IURI* uri)
{
    const int result = recycle(uriToNativePath(uri, false));
    if (result == 0)
        return true;
    // Uses the folder test, as fileExists would not recognise a folder.
    if (!folderExists(uri))
        return false;
    throwDeleteFolderFailed(uriToNativePath(uri, true), shellErrorText(result));
}

// For "/a/b/c/" the loop makes "/a" and "/a/b", and the last call makes the folder itself.
void CSystem::createFolder(const IURI* uri, bool failIfExists)
{
    const String path = uriToNativePath(uri, false);
    const std::u16string wide = wideTextWithoutEndZeros(path);
    // The parents first; the folder itself only in the last call, so that
    // failIfExists sees whether it was there before.
    size_t end = wide.size();
    // Trailing separators are left out of the scan; otherwise the loop would create the folder and
    // the last call would find it already there.
    while (end > 0 && wide[end - 1] == u'/')
        --end;
    // Starts at 1 to skip a leading "/". Results are ignored because parents usually exist, and a
    // parent that could not be made lets the last call fail.
    for (size_t i = 1; i < end; ++i)
        if (wide[i] == u'/')
            CreateDirectoryW(wide.substr(0, i).c_str(), nullptr);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return;
    // Kept for the message, since the attribute query below may change the last error.
    const DWORD code = GetLastError();
    // An existing file of that name is no folder.
    if (code == ERROR_ALREADY_EXISTS && !failIfExists) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
    }
    throw CError(fillPlaceholders(
        localize(String("korvo.CSystem.CreateFolderFailed"), String("Error creating the folder '%DIR%' (%MSG%).")),
        {{u"%DIR%", path}, {u"%MSG%", getWin32ErrorText(code)}}));
}

void CSystem::shellOpen(const IURI* uri)
{
    try {
        // The result is not looked at, so a failed launch is as silent as a URI that cannot be
        // converted.
        ShellExecuteW(nullptr, u"open", SWidePath(uriToNativePath(uri, true)), nullptr, nullptr, SW_SHOWNORMAL);
    } catch (const CException&) {
        // Not reported.
    }
}

}
