// The system service's unique and temporary files and folders.
#include "korvo/windows/System.h"

#include "SystemFilesSupport.h"

#include "korvo/Errors.h"
#include "korvo/StringFormat.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/corewin32/Win32Error.h"
#include "winapi/kernel32.h"

#include <cstdint>

namespace korvo::win32 {

using namespace systemfiles;

namespace {

// Bounds the search, so that a folder where each tried name is taken ends in an error instead of
// an endless loop.
constexpr int32_t maxUniqueNameAttempts = 10000;

bool isSingleName(const String& text)
{
    // A slash would move the new name into another folder, and a zero character would cut the
    // native path short. An empty text passes.
    for (int32_t i = 0; i < text.length(); ++i)
        if (text->charAt(i) == '/' || text->charAt(i) == 0)
            return false;
    return true;
}

enum class EUniqueKind { file, folder };

// Tries random names until the system creates one that did not exist yet. The creation itself is
// the test for a free name, so no other process can take the name between a check and its use. The
// file or folder exists when its URI is returned, and nothing here deletes it later.
P<IURI> createUnique(CSystem& system, EUniqueKind kind, const IURI* folder, const String& prefix,
                     const String& suffix)
{
    if (!folder)
        throw CInvalidArgError(String("folder"), String("createUnique"));
    // The new name stays inside the folder.
    if (!isSingleName(prefix) || !isSingleName(suffix))
        throw CInvalidArgError(String("prefix or suffix"), String("createUnique"));
    // The number is padded to eight hexadecimal digits: prefix "a", number 0x1A2B and suffix
    // ".txt" give "a00001A2B.txt". A folder's name also gets the slash that marks its URI as a
    // folder.
    const char* pattern = kind == EUniqueKind::file ? "%s%08X%s" : "%s%08X%s/";
    DWORD lastCode = ERROR_SUCCESS;
    for (int32_t attempt = 0; attempt < maxUniqueNameAttempts; ++attempt) {
        CStringFormat format{String(pattern)};
        const String name = format.pushString(prefix).pushUnsigned(nextRandomNumber()).pushString(suffix).toString();
        P<IURI> uri = createRelativeURI(*makeURI(name), *folder);
        const SWidePath path(system.uriToNativePath(uri.get(), false));
        if (kind == EUniqueKind::file) {
            // CREATE_NEW fails when the name exists, so a file of somebody else is never opened or
            // emptied. The handle is closed at once, because only the empty file that stays behind
            // is wanted.
            const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
                return uri;
            }
        } else if (CreateDirectoryW(path, nullptr)) {
            return uri;
        }
        // Read straight after the failed creation, before another system call can replace the
        // code.
        lastCode = GetLastError();
        // Only a taken name is worth another attempt.
        if (lastCode != ERROR_FILE_EXISTS && lastCode != ERROR_ALREADY_EXISTS)
            break;
    }
    const String message = kind == EUniqueKind::file
        ? localize(String("korvo.CSystem.CreateUniqueFileFailed"), String("Error creating unique file name."))
        : localize(String("korvo.CSystem.CreateUniqueFolderFailed"), String("Error creating unique folder name."));
    // Reached on the first error other than a taken name, or after the last attempt, when the code
    // still says that the name exists.
    throwWin32Error(lastCode, concatLatin1(message, " %ERRORDESC%"), const_cast<IURI*>(folder));
}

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
    // Held in a local variable so that the raw pointer passed on stays valid during the call.
    const P<IURI> folder = getTempFolder();
    return createUniqueFile(folder.get(), prefix, suffix);
}

P<IURI> CSystem::createTempFolder(const String& prefix, const String& suffix)
{
    const P<IURI> folder = getTempFolder();
    return createUniqueFolder(folder.get(), prefix, suffix);
}

}
