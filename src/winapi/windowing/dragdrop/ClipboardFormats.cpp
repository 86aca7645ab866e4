// Registered clipboard formats: a process-wide table of names.
#include "winapi/support/Utf.h"

#include "winapi/user32.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr UINT firstRegisteredFormat = 0xC000;
constexpr UINT lastRegisteredFormat = 0xFFFF;

class FormatTable {
public:
    // Guards both containers, which must hold the same set of formats: `names` finds a name by
    // number, `formats` a number by name.
    std::mutex mutex;
    // Index i holds the name of format 0xC000 + i, as first registered.
    std::vector<std::u16string> names;
    std::unordered_map<std::u16string, UINT> formats;
};

FormatTable& formatTable()
{
    static FormatTable table;
    return table;
}

}

UINT WINAPI RegisterClipboardFormatW(LPCWSTR formatName)
{
    if (!formatName || !*formatName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    try {
        const std::u16string name(formatName);
        // Lookup uses the lowered name, so spellings that differ only in ASCII case share one
        // format, while `names` keeps the first spelling.
        std::u16string key = winapi::lowerAscii(name);
        FormatTable& table = formatTable();
        std::lock_guard lock(table.mutex);
        const auto found = table.formats.find(key);
        if (found != table.formats.end())
            return found->second;
        // Entries are not removed after a successful registration, so the count gives the next
        // free number: the third name gets 0xC002. The range has room for 16384 names.
        const UINT format = firstRegisteredFormat + static_cast<UINT>(table.names.size());
        if (format > lastRegisteredFormat) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        table.names.push_back(name);
        try {
            table.formats.emplace(std::move(key), format);
        } catch (...) {
            // Without this, a failed insert would leave a name that no lookup finds and use up its
            // number.
            table.names.pop_back();
            throw;
        }
        return format;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

int WINAPI GetClipboardFormatNameW(UINT format, LPWSTR formatName, int maxCount)
{
    if (!formatName || maxCount <= 0 || format < firstRegisteredFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FormatTable& table = formatTable();
    std::lock_guard lock(table.mutex);
    const size_t index = format - firstRegisteredFormat;
    if (index >= table.names.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string& name = table.names[index];
    // A long name is cut, not refused: "HTML Format" with a maxCount of 5 gives "HTML" and a null,
    // and returns 4.
    const size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    name.copy(formatName, count);
    formatName[count] = 0;
    return static_cast<int>(count);
}
