// FormatMessageW over the layer's own table of error texts.
#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// One entry of the table; the text is null-terminated and static, so pointers to it stay valid.
struct SMessage {
    DWORD code;
    const char16_t* text;
};

// Sorted by code. One line each, ending like the platform's texts.
constexpr SMessage messages[] = {
    {ERROR_SUCCESS, u"The operation succeeded.\r\n"},
    {ERROR_INVALID_FUNCTION, u"The function is not supported.\r\n"},
    {ERROR_FILE_NOT_FOUND, u"The file cannot be found.\r\n"},
    {ERROR_PATH_NOT_FOUND, u"The path cannot be found.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open.\r\n"},
    {ERROR_ACCESS_DENIED, u"Access to the resource was denied.\r\n"},
    {ERROR_INVALID_HANDLE, u"The handle is not valid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory for the operation.\r\n"},
    {ERROR_INVALID_DATA, u"The data is not valid.\r\n"},
    {ERROR_NOT_SAME_DEVICE, u"The file cannot be moved to another device.\r\n"},
    {ERROR_NO_MORE_FILES, u"There are no more files.\r\n"},
    {ERROR_BAD_LENGTH, u"The length of a value is not valid.\r\n"},
    {ERROR_SHARING_VIOLATION, u"The file is in use and its sharing does not allow this access.\r\n"},
    {ERROR_HANDLE_EOF, u"The end of the file was reached.\r\n"},
    {ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, u"The file already exists.\r\n"},
    {ERROR_INVALID_PARAMETER, u"An argument is not valid.\r\n"},
    {ERROR_DISK_FULL, u"The disk is full.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small for the data.\r\n"},
    {ERROR_INVALID_NAME, u"The file name or path is not valid.\r\n"},
    {ERROR_MOD_NOT_FOUND, u"The module cannot be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, u"The procedure cannot be found in the module.\r\n"},
    {ERROR_NEGATIVE_SEEK, u"The file position would be before the start of the file.\r\n"},
    {ERROR_DIR_NOT_ROOT, u"The folder is not a volume's root folder.\r\n"},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty.\r\n"},
    {ERROR_DISCARDED, u"The memory block was discarded.\r\n"},
    {ERROR_NOT_LOCKED, u"The memory block is not locked.\r\n"},
    {ERROR_BAD_PATHNAME, u"The path is not valid.\r\n"},
    {ERROR_BUSY, u"The resource is busy.\r\n"},
    {ERROR_ALREADY_EXISTS, u"The file or folder already exists.\r\n"},
    {ERROR_BAD_EXE_FORMAT, u"The program is not a valid executable.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, u"The file name or path is too long.\r\n"},
    {ERROR_MORE_DATA, u"More data is available.\r\n"},
    {ERROR_NO_MORE_ITEMS, u"No more data is available.\r\n"},
    {ERROR_DIRECTORY, u"The folder name is not valid.\r\n"},
    {ERROR_MR_MID_NOT_FOUND, u"There is no message text for the code.\r\n"},
    {ERROR_BADDB, u"The configuration registry database is corrupt.\r\n"},
    {ERROR_BADKEY, u"The configuration registry key is not valid.\r\n"},
    {ERROR_KEY_DELETED, u"The registry key was marked for deletion.\r\n"},
    {ERROR_IO_DEVICE, u"An input or output error occurred.\r\n"},
    {ERROR_NONE_MAPPED, u"No mapping between account names and security IDs was done.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, u"The window handle is not valid.\r\n"},
    {ERROR_INVALID_MENU_HANDLE, u"The menu handle is not valid.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, u"The window class cannot be found.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, u"The window class already exists.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, u"The window class does not exist.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, u"The window class still has open windows.\r\n"},
    {ERROR_INVALID_INDEX, u"The index is not valid.\r\n"},
    {ERROR_INVALID_ICON_HANDLE, u"The icon handle is not valid.\r\n"},
    {ERROR_INVALID_THREAD_ID, u"The thread identifier is not valid.\r\n"},
    {ERROR_NO_SYSTEM_RESOURCES, u"There are not enough system resources for the operation.\r\n"},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"The resource cannot be found in the file.\r\n"},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The resource type cannot be found in the file.\r\n"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"The resource name cannot be found in the file.\r\n"},
    {ERROR_RESOURCE_LANG_NOT_FOUND, u"The text is not available in the requested language.\r\n"},
};

// findMessage searches by halves, so an entry out of order could be missed at run time. This turns
// such a slip into a build error. Two equal codes side by side pass the check, and the search then
// finds the first of them.
static_assert(std::is_sorted(std::begin(messages), std::end(messages),
                             [](const SMessage& a, const SMessage& b) { return a.code < b.code; }));

// Returns null for a code without an entry, which FormatMessageW reports as
// ERROR_MR_MID_NOT_FOUND.
const char16_t* findMessage(DWORD code)
{
    // Finds the first entry whose code is not below the wanted one, which need not be a match:
    // code 7 has no entry and lands on ERROR_NOT_ENOUGH_MEMORY (8). Hence the comparison below,
    // after the check for the end, where a code above all entries lands.
    const auto entry = std::lower_bound(std::begin(messages), std::end(messages), code,
                                        [](const SMessage& message, DWORD wanted) { return message.code < wanted; });
    return entry != std::end(messages) && entry->code == code ? entry->text : nullptr;
}

constexpr DWORD languageEnglish = 0x09u;
// The low ten bits of a language identifier hold the primary language, the bits above it the
// regional variant. So 0x0409 and 0x0809 both give 0x09 and pass as English, while 0x0407 gives
// 0x07 and is refused.
constexpr DWORD primaryLanguageMask = 0x3FFu;

// Lets FormatMessageW set the error and leave in one statement. Its result 0 is unambiguous, since
// no text in the table is empty.
DWORD fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

}

// Looks the text up, picks the caller's buffer or a new block as the target, and copies the text
// there. Returns the length in UTF-16 units without the terminator, or 0 with the last error set.
// The unnamed source and argument parameters are ignored.
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                            va_list*)
{
    // With this flag `buffer` is not a text buffer but the address of a pointer that receives the
    // new block, hence the casts.
    const bool allocate = (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
    // Set before anything can fail, so the caller never frees garbage.
    if (allocate && buffer)
        *reinterpret_cast<LPWSTR*>(buffer) = nullptr;

    // FORMAT_MESSAGE_IGNORE_INSERTS is accepted but changes nothing, because the texts contain no
    // insert sequences.
    constexpr DWORD supported =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    // The system table is the only source, so its flag is required, and a flag outside the
    // supported set is refused rather than ignored.
    if (!buffer || (flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & ~supported) != 0)
        return fail(ERROR_INVALID_PARAMETER);
    // Language 0 means no preference and gets the English text.
    if (languageId != 0 && (languageId & primaryLanguageMask) != languageEnglish)
        return fail(ERROR_RESOURCE_LANG_NOT_FOUND);

    const char16_t* text = findMessage(messageId);
    if (!text)
        return fail(ERROR_MR_MID_NOT_FOUND);
    const std::u16string_view message(text);
    const auto length = static_cast<DWORD>(message.size());

    LPWSTR target = buffer;
    if (allocate) {
        // `size` is the least number of characters to allocate.
        const DWORD units = std::max(length + 1, size);
        // The size is in bytes. A text of 26 units with `size` 0 needs 27 units, or 54 bytes; with
        // `size` 100 the block has 200 bytes. LMEM_FIXED makes the result a plain pointer, which
        // the caller owns and releases with LocalFree.
        target = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, units * sizeof(WCHAR)));
        if (!target)
            return fail(ERROR_NOT_ENOUGH_MEMORY);
        *reinterpret_cast<LPWSTR*>(buffer) = target;
    } else if (size < length + 1) {
        // A text is not cut to fit: 26 units are refused with `size` 26 and fit with 27. The
        // caller's buffer is left as it was.
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // Both branches above have made sure of length + 1 units, so the terminator written next fits
    // too.
    std::memcpy(target, message.data(), length * sizeof(WCHAR));
    target[length] = u'\0';
    return length;
}
