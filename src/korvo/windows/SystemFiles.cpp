// The system service's file operations: existence, size, moving, copying,
// deleting (at once or into the recycle bin), creating folders, unique names
// and opening with the shell. Paths come from uriToNativePath; only file URIs
// name files, every other URI becomes the empty path, which the system calls
// reject. No operation takes the system lock.
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "korvo/RandomNumbers.h"
#include "korvo/StringFormat.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/windows/WideText.h"
#include "korvo/windows/Win32Error.h"
#include "winapi/kernel32.h"
#include "winapi/shell32.h"

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korvo::win32 {

namespace {

constexpr int32_t maxUniqueNameAttempts = 10000;

// Allow undo, no confirmation, no error dialog, silent.
constexpr FILEOP_FLAGS recycleFlags = 0x454;

// The wide text without the 0 units a String may end with.
std::u16string wideTextWithoutEndZeros(const String& text)
{
    std::u16string units = wideTextOf(text);
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    return units;
}

// A terminated UTF-16 copy of a path for the system calls.
class SWidePath {
public:
    explicit SWidePath(const String& path) : m_units(wideTextWithoutEndZeros(path)) {}
    operator LPCWSTR() const { return m_units.c_str(); }

private:
    std::u16string m_units;
};

bool endsWithSeparator(const String& path)
{
    const int32_t length = path.length();
    if (length == 0)
        return false;
    return path->charAt(length - 1) == '/';
}

String withoutTrailingSeparators(const String& path)
{
    int32_t end = path.length();
    while (end > 1 && path->charAt(end - 1) == '/')
        --end;
    return end == path.length() ? path : path.substring(0, end);
}

// Fills every placeholder in one pass, so text put in for one placeholder is
// never read as another.
String fillPlaceholders(const String& text, std::initializer_list<std::pair<const char16_t*, String>> values)
{
    const std::u16string source = wideTextWithoutEndZeros(text);
    std::u16string out;
    for (size_t i = 0; i < source.size();) {
        bool replaced = false;
        for (const auto& [name, value] : values) {
            const std::u16string_view placeholder(name);
            if (source.compare(i, placeholder.size(), placeholder) == 0) {
                out += wideTextWithoutEndZeros(value);
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += source[i++];
    }
    return String::fromWideCount(out.data(), static_cast<int32_t>(out.size()));
}

String shellErrorText(int result)
{
    return CStringFormat(String("shell error %d")).pushInt(result).toString();
}

// The generator is not locked; these operations may run on any thread.
uint32_t nextRandomNumber()
{
    static std::mutex randomMutex;
    const std::lock_guard lock(randomMutex);
    return getRandomGenerator()->next();
}

int recycle(const String& path)
{
    std::u16string list = wideTextWithoutEndZeros(path);
    list.push_back(u'\0');
    SHFILEOPSTRUCTW operation {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = recycleFlags;
    return SHFileOperationW(&operation);
}

bool isLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isRealFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

[[noreturn]] void throwDeleteFileFailed(const String& path, const String& message)
{
    throw CError(fillPlaceholders(localize(String("korvo.CSystem.DeleteFileFailed"),
                                           String("Error deleting the file '%FILE%' (%MSG%).")),
                                  {{u"%FILE%", path}, {u"%MSG%", message}}));
}

[[noreturn]] void throwDeleteFolderFailed(const String& path, const String& message)
{
    throw CError(fillPlaceholders(localize(String("korvo.CSystem.DeleteFolderFailed"),
                                           String("Error deleting the folder '%FOLDER%' (%MSG%).")),
                                  {{u"%FOLDER%", path}, {u"%MSG%", message}}));
}

// Deletes one file, link or other non-folder; read-only files too. A link
// is deleted itself and its target's attributes are never touched.
bool deleteFileAt(const String& path)
{
    if (path.isEmpty())
        return false;
    const SWidePath wide(path);
    const DWORD attributes = GetFileAttributesW(wide);
    bool cleared = false;
    if (attributes != INVALID_FILE_ATTRIBUTES && !isLink(attributes) && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
        cleared = SetFileAttributesW(wide, writable ? writable : FILE_ATTRIBUTE_NORMAL) != FALSE;
    }
    if (DeleteFileW(wide))
        return true;
    const DWORD code = GetLastError();
    if (cleared)
        SetFileAttributesW(wide, attributes);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return false;
    throwDeleteFileFailed(path, getWin32ErrorText(code));
}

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
    WIN32_FIND_DATAW data {};
    const HANDLE search = FindFirstFileW(SWidePath(concatLatin1(folder, "*")), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const String name = String::fromWide(data.cFileName);
        if (name.equals(String(".")) || name.equals(String("..")))
            continue;
        entries.push_back({name, data.dwFileAttributes});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return entries;
}

// `folder` ends with "/". Links inside are deleted as links: the walk never
// leaves the tree.
bool deleteTreeAt(const String& folder)
{
    for (const SEntry& entry : listFolder(folder)) {
        const String path = concat(folder, entry.name);
        if (isRealFolder(entry.attributes))
            deleteTreeAt(concatLatin1(path, "/"));
        else
            deleteFileAt(path);
    }
    return removeFolderAt(folder);
}

enum class EMoveKind { file, folder };

[[noreturn]] void throwMoveFailed(EMoveKind kind, const IURI* source, const IURI* target)
{
    const String text = kind == EMoveKind::file
        ? localize(String("korvo.CSystem.MoveFileFailed"), String("Error moving file '%SRC%' to '%DEST%'."))
        : localize(String("korvo.CSystem.MoveFolderFailed"), String("Error moving folder '%SRC%' to '%DEST%'."));
    throw CFileError(fillPlaceholders(text, {{u"%SRC%", source->getText()}, {u"%DEST%", target->getText()}}));
}

String folderPartOf(const String& path)
{
    const std::u16string units = wideTextWithoutEndZeros(path);
    const auto slash = units.find_last_of(u'/');
    if (slash == std::u16string::npos)
        return String::emptyUTF8();
    return String::fromWideCount(units.data(), static_cast<int32_t>(slash + 1));
}

// Renames `path` to a new hidden name in its own folder; the null string
// when that fails.
String moveAside(const String& path)
{
    const String folder = folderPartOf(path);
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const String aside = concat(folder, CStringFormat(String(".korvo-replaced-%08X"))
                                                .pushUnsigned(nextRandomNumber())
                                                .toString());
        if (MoveFileW(SWidePath(path), SWidePath(aside)))
            return aside;
        const DWORD code = GetLastError();
        if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS)
            break;
    }
    return String();
}

// The target is renamed aside and deleted only once the move has succeeded;
// when the move fails it is put back.
void replaceByMove(EMoveKind kind, const IURI* source, const IURI* target, const String& sourcePath,
                   const String& targetPath)
{
    const String targetEntry = withoutTrailingSeparators(targetPath);
    const DWORD attributes = GetFileAttributesW(SWidePath(targetEntry));
    const bool targetFitsKind = kind == EMoveKind::folder
        ? attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        : attributes != INVALID_FILE_ATTRIBUTES && !isRealFolder(attributes);
    if (!targetFitsKind)
        throwMoveFailed(kind, source, target);
    const String aside = moveAside(targetEntry);
    if (aside.isNull())
        throwMoveFailed(kind, source, target);
    if (!MoveFileW(SWidePath(sourcePath), SWidePath(targetPath))) {
        MoveFileW(SWidePath(aside), SWidePath(targetEntry));
        throwMoveFailed(kind, source, target);
    }
    if (kind == EMoveKind::folder && isRealFolder(attributes))
        deleteTreeAt(concatLatin1(aside, "/"));
    else
        deleteFileAt(aside);
}

void moveEntry(CSystem& system, EMoveKind kind, const IURI* source, const IURI* target, bool replace)
{
    if (!source || !target)
        throw CInvalidArgError(String(), String());
    const String sourcePath = system.uriToNativePath(source, false);
    const String targetPath = system.uriToNativePath(target, false);
    if (MoveFileW(SWidePath(sourcePath), SWidePath(targetPath)))
        return;
    const DWORD code = GetLastError();
    if (replace && (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)) {
        replaceByMove(kind, source, target, sourcePath, targetPath);
        return;
    }
    throwMoveFailed(kind, source, target);
}

bool isSingleName(const String& text)
{
    for (int32_t i = 0; i < text.length(); ++i)
        if (text->charAt(i) == '/' || text->charAt(i) == 0)
            return false;
    return true;
}

enum class EUniqueKind { file, folder };

P<IURI> createUnique(CSystem& system, EUniqueKind kind, const IURI* folder, const String& prefix,
                     const String& suffix)
{
    if (!folder)
        throw CInvalidArgError(String("folder"), String("createUnique"));
    // The new name stays inside the folder.
    if (!isSingleName(prefix) || !isSingleName(suffix))
        throw CInvalidArgError(String("prefix or suffix"), String("createUnique"));
    const char* pattern = kind == EUniqueKind::file ? "%s%08X%s" : "%s%08X%s/";
    DWORD lastCode = ERROR_SUCCESS;
    for (int32_t attempt = 0; attempt < maxUniqueNameAttempts; ++attempt) {
        CStringFormat format{String(pattern)};
        const String name =
            format.pushString(prefix).pushUnsigned(nextRandomNumber()).pushString(suffix).toString();
        P<IURI> uri = createRelativeURI(*makeURI(name), *folder);
        const SWidePath path(system.uriToNativePath(uri.get(), false));
        if (kind == EUniqueKind::file) {
            const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
                return uri;
            }
        } else if (CreateDirectoryW(path, nullptr)) {
            return uri;
        }
        lastCode = GetLastError();
        // Only a taken name is worth another attempt.
        if (lastCode != ERROR_FILE_EXISTS && lastCode != ERROR_ALREADY_EXISTS)
            break;
    }
    const String message = kind == EUniqueKind::file
        ? localize(String("korvo.CSystem.CreateUniqueFileFailed"), String("Error creating unique file name."))
        : localize(String("korvo.CSystem.CreateUniqueFolderFailed"), String("Error creating unique folder name."));
    throwWin32Error(lastCode, concatLatin1(message, " %ERRORDESC%"), const_cast<IURI*>(folder));
}

}

bool CSystem::fileExists(const IURI* uri)
{
    String path;
    try {
        path = uriToNativePath(uri, false);
    } catch (const CException&) {
        return false;
    }
    const HANDLE file = CreateFileW(SWidePath(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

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
    path.appendLatin1(".");
    const DWORD attributes = GetFileAttributesW(SWidePath(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int64_t CSystem::getFileSize(const IURI* uri)
{
    // The entry of this very name: a search pattern would let "*" or "?",
    // ordinary characters in names here, match another file.
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(SWidePath(uriToNativePath(uri, false)), GetFileExInfoStandard, &data)) {
        if (uri)
            throw CFileNotFoundError(*uri);
        throw CFileNotFoundError();
    }
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool CSystem::deleteFile(const IURI* uri)
{
    return deleteFileAt(uriToNativePath(uri, false));
}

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
    if (!fileExists(uri))
        return false;
    throwDeleteFileFailed(uriToNativePath(uri, true), shellErrorText(result));
}

bool CSystem::recycleFolder(const IURI* uri)
{
    const int result = recycle(uriToNativePath(uri, false));
    if (result == 0)
        return true;
    if (!folderExists(uri))
        return false;
    throwDeleteFolderFailed(uriToNativePath(uri, true), shellErrorText(result));
}

void CSystem::createFolder(const IURI* uri, bool failIfExists)
{
    const String path = uriToNativePath(uri, false);
    const std::u16string wide = wideTextWithoutEndZeros(path);
    // The parents first; the folder itself only in the last call, so that
    // failIfExists sees whether it was there before.
    size_t end = wide.size();
    while (end > 0 && wide[end - 1] == u'/')
        --end;
    for (size_t i = 1; i < end; ++i)
        if (wide[i] == u'/')
            CreateDirectoryW(wide.substr(0, i).c_str(), nullptr);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return;
    const DWORD code = GetLastError();
    // An existing file of that name is no folder.
    if (code == ERROR_ALREADY_EXISTS && !failIfExists) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
    }
    const String uriText = uri ? uri->getText() : String::emptyUTF8();
    throw CError(fillPlaceholders(localize(String("korvo.CSystem.CreateFolderFailed"),
                                           String("Error creating the folder '%DIR%' (%MSG%).")),
                                  {{u"%DIR%", uriText}, {u"%MSG%", getWin32ErrorText(code)}}));
}

void CSystem::moveFile(const IURI* source, const IURI* target, bool replace)
{
    moveEntry(*this, EMoveKind::file, source, target, replace);
}

void CSystem::moveFolder(const IURI* source, const IURI* target, bool replace)
{
    moveEntry(*this, EMoveKind::folder, source, target, replace);
}

void CSystem::copyFile(const IURI* source, const IURI* target, bool replace)
{
    if (!source || !target)
        throw CInvalidArgError(String(), String());
    const String sourcePath = uriToNativePath(source, false);
    const String targetPath = uriToNativePath(target, false);
    if (CopyFileW(SWidePath(sourcePath), SWidePath(targetPath), replace ? FALSE : TRUE))
        return;
    const DWORD code = GetLastError();
    throw CFileError(fillPlaceholders(localize(String("korvo.CSystem.CopyFileFailed"),
                                               String("Error copying file '%SRC%' to '%DEST%' (%MSG%).")),
                                      {{u"%SRC%", source->getText()},
                                       {u"%DEST%", target->getText()},
                                       {u"%MSG%", getWin32ErrorText(code)}}));
}

P<IURI> CSystem::createUniqueFile(const IURI* folder, const String& prefix, const String& suffix)
{
    return createUnique(*this, EUniqueKind::file, folder, prefix, suffix);
}

P<IURI> CSystem::createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix)
{
    return createUnique(*this, EUniqueKind::folder, folder, prefix, suffix);
}

P<IURI> CSystem::createTempFile(const String& prefix, const String& suffix)
{
    const P<IURI> folder = getTempFolder();
    return createUniqueFile(folder.get(), prefix, suffix);
}

P<IURI> CSystem::createTempFolder(const String& prefix, const String& suffix)
{
    const P<IURI> folder = getTempFolder();
    return createUniqueFolder(folder.get(), prefix, suffix);
}

void CSystem::shellOpen(const IURI* uri)
{
    try {
        ShellExecuteW(nullptr, u"open", SWidePath(uriToNativePath(uri, true)), nullptr, nullptr, SW_SHOWNORMAL);
    } catch (const CException&) {
        // Not reported.
    }
}

}
