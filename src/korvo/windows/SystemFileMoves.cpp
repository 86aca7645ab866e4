// The system service's moves and copies. A move that replaces its target
// sets the target aside first and puts it back when the move fails.
#include "korvo/windows/System.h"

#include "SystemFilesSupport.h"

#include "korvo/Errors.h"
#include "korvo/StringFormat.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/corewin32/Win32Error.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <string>

namespace korvo::win32 {

using namespace systemfiles;

namespace {

// Selects the error text and which targets may be replaced; the source's own type is not checked
// against it.
enum class EMoveKind { file, folder };

// Names the native paths, as the user knows them.
[[noreturn]] void throwMoveFailed(EMoveKind kind, const String& sourcePath, const String& targetPath)
{
    const String text = kind == EMoveKind::file
        ? localize(String("korvo.CSystem.MoveFileFailed"), String("Error moving file '%SRC%' to '%DEST%'."))
        : localize(String("korvo.CSystem.MoveFolderFailed"), String("Error moving folder '%SRC%' to '%DEST%'."));
    throw CFileError(fillPlaceholders(text, {{u"%SRC%", sourcePath}, {u"%DEST%", targetPath}}));
}

// Keeps the separator, so a new name can be added directly: "/a/b" gives "/a/". A bare name gives
// the empty text, which leaves the new name relative as well.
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
    // Only a name collision is worth another random name; other errors end the loop at once.
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        // Staying in the same folder keeps this a plain rename. The number is padded to eight hex
        // digits.
        const String aside = concat(
            folder, CStringFormat(String(".korvo-replaced-%08X")).pushUnsigned(nextRandomNumber()).toString());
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
void replaceByMove(EMoveKind kind, const String& sourcePath, const String& targetPath)
{
    // With "/a/b/" the folder part would be "/a/b/" itself, and the target would be moved into
    // itself. Stripped to "/a/b", it is renamed within "/a/".
    const String targetEntry = withoutTrailingSeparators(targetPath);
    // Read before the rename and used again at the end to choose how the old entry is deleted.
    const DWORD attributes = GetFileAttributesW(SWidePath(targetEntry));
    // A folder move may replace anything with the directory attribute; a file move may replace any
    // existing entry that isRealFolder rejects. The validity test comes first because
    // INVALID_FILE_ATTRIBUTES has every bit set.
    const bool targetFitsKind = kind == EMoveKind::folder
        ? attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        : attributes != INVALID_FILE_ATTRIBUTES && !isRealFolder(attributes);
    if (!targetFitsKind)
        throwMoveFailed(kind, sourcePath, targetPath);
    const String aside = moveAside(targetEntry);
    // Nothing has been changed at this point, so failing here leaves source and target in place.
    if (aside.isNull())
        throwMoveFailed(kind, sourcePath, targetPath);
    if (!MoveFileW(SWidePath(sourcePath), SWidePath(targetPath))) {
        // Goes back under the stripped name, the one it was renamed from.
        MoveFileW(SWidePath(aside), SWidePath(targetEntry));
        throwMoveFailed(kind, sourcePath, targetPath);
    }
    // Only a real folder is emptied recursively, and deleteTreeAt needs the trailing separator.
    // Other entries are deleted as a single item, without descending.
    if (kind == EMoveKind::folder && isRealFolder(attributes))
        deleteTreeAt(concatLatin1(aside, "/"));
    else
        deleteFileAt(aside);
}

// Shared by moveFile and moveFolder. The plain move is tried first, since MoveFileW refuses an
// existing target; the costlier replacement starts only after that refusal.
void moveEntry(CSystem& system, EMoveKind kind, const IURI* source, const IURI* target, bool replace)
{
    if (!source || !target)
        throw CInvalidArgError(String(), String());
    const String sourcePath = system.uriToNativePath(source, false);
    const String targetPath = system.uriToNativePath(target, false);
    if (MoveFileW(SWidePath(sourcePath), SWidePath(targetPath)))
        return;
    const DWORD code = GetLastError();
    // Other errors, such as a missing source, must not touch the target even when replacing is
    // allowed.
    if (replace && (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)) {
        replaceByMove(kind, sourcePath, targetPath);
        return;
    }
    throwMoveFailed(kind, sourcePath, targetPath);
}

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
    // The last argument means "fail if the target exists", the opposite of replace. Unlike a move,
    // the copy overwrites the target directly and sets nothing aside.
    if (CopyFileW(SWidePath(sourcePath), SWidePath(targetPath), replace ? FALSE : TRUE))
        return;
    // Saved first, because the calls that build the message could change the thread's last error.
    const DWORD code = GetLastError();
    throw CFileError(fillPlaceholders(
        localize(String("korvo.CSystem.CopyFileFailed"), String("Error copying file '%SRC%' to '%DEST%' (%MSG%).")),
        {{u"%SRC%", sourcePath}, {u"%DEST%", targetPath}, {u"%MSG%", getWin32ErrorText(code)}}));
}

}
