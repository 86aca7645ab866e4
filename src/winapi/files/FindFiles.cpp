// FindFirstFileW, FindNextFileW and FindClose over opendir and readdir.
//
// A name with "*" or "?" in its last component lists the folder and keeps
// the entries that match, in the order readdir gives them; "*" matches any
// run of characters, "?" one character, letters A-Z ignoring case, and a
// pattern ending in ".*" also matches names without an extension (so "*.*"
// matches everything). A name without wildcards is looked up as written.
#include "winapi/files/FileAttributes.h"
#include "winapi/files/NamePatterns.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/HandleTable.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <string>

namespace {

// The name as UTF-16 in `target` (MAX_PATH units, terminated); false when it
// does not fit.
bool copyName(const std::u32string& name, WCHAR* target)
{
    std::u16string units;
    for (const char32_t c : name)
        winapi::appendUtf16(units, c);
    if (units.size() > MAX_PATH - 1)
        return false;
    units.copy(target, units.size());
    target[units.size()] = 0;
    return true;
}

bool hasWildcards(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

void fill(WIN32_FIND_DATAW& data, const winapi::FileFacts& facts)
{
    winapi::copyFileFacts(facts, data);
    // The reparse tag of a symbolic link.
    data.dwReserved0 = facts.isSymbolicLink ? 0xA000000Cu : 0;
}

// One search: an open folder and the pattern, or nothing left to list.
class FindObject : public winapi::KernelObject {
public:
    FindObject(DIR* folder, std::string folderPath, std::u32string pattern)
        : KernelObject(winapi::ObjectKind::find)
        , m_folder(folder)
        , m_folderPath(std::move(folderPath))
        , m_pattern(std::move(pattern))
    {
    }
    ~FindObject() override { close(); }

    // The next matching entry; false at the end. Entries that vanish while
    // listed are passed over.
    bool next(WIN32_FIND_DATAW& data)
    {
        const std::lock_guard lock(m_mutex);
        while (m_folder) {
            errno = 0;
            const dirent* entry = ::readdir(m_folder);
            if (!entry) {
                close();
                break;
            }
            const std::u32string name = winapi::codePointsOfFileName(entry->d_name);
            if (!winapi::matchesNamePattern(m_pattern, name))
                continue;
            winapi::FileFacts facts;
            if (!winapi::readFileFacts(m_folderPath + entry->d_name, facts))
                continue;
            data = WIN32_FIND_DATAW{};
            if (!copyName(name, data.cFileName))
                continue;
            fill(data, facts);
            return true;
        }
        return false;
    }

private:
    void close()
    {
        if (m_folder)
            ::closedir(m_folder);
        m_folder = nullptr;
    }

    std::mutex m_mutex;
    DIR* m_folder;
    std::string m_folderPath;
    std::u32string m_pattern;
};

HANDLE findExactName(const std::string& path, const std::string& name, LPWIN32_FIND_DATAW findFileData)
{
    winapi::FileFacts facts;
    if (!winapi::readFileFacts(path, facts)) {
        winapi::setLastErrorFromErrno(errno, path);
        return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAW data{};
    if (!copyName(winapi::codePointsOfFileName(name), data.cFileName)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    fill(data, facts);
    HANDLE handle = winapi::insertHandle(std::make_shared<FindObject>(nullptr, std::string(), std::u32string()));
    if (!handle)
        return INVALID_HANDLE_VALUE;
    *findFileData = data;
    return handle;
}

}

HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData)
{
    if (!findFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto path = winapi::nativePathFromWide(fileName);
    if (!path)
        return INVALID_HANDLE_VALUE;
    const size_t slash = path->rfind('/');
    const std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
    std::string folderPath = slash == std::string::npos ? std::string("./") : path->substr(0, slash + 1);
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!hasWildcards(name))
        return findExactName(*path, name, findFileData);

    DIR* folder = ::opendir(folderPath.c_str());
    if (!folder) {
        const int error = errno;
        SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : winapi::win32ErrorFromErrno(error));
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindObject>(folder, std::move(folderPath), winapi::codePointsOfFileName(name));
    WIN32_FIND_DATAW data{};
    if (!search->next(data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = winapi::insertHandle(std::move(search));
    if (!handle)
        return INVALID_HANDLE_VALUE;
    *findFileData = data;
    return handle;
}

BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData)
{
    const auto search = winapi::lookupHandleAs<FindObject>(findFile, winapi::ObjectKind::find);
    if (!search)
        return FALSE;
    if (!findFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!search->next(*findFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE findFile)
{
    return winapi::removeHandle(findFile, winapi::ObjectKind::find) ? TRUE : FALSE;
}
