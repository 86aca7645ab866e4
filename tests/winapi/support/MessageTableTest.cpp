/*
 * Checks the system message texts of FormatMessageW and the LocalAlloc memory that carries them.
 * Most message tests go through allocatedText, which lets the call allocate the buffer, copies the
 * text and frees the block, and turns a failure into an empty string. Tests of failures clear the
 * last error first, so that the code they read comes from the call under test.
 */
#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

constexpr DWORD allocateFromSystem = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM;

// The text of `code` in a LocalAlloc'd buffer; empty when FormatMessageW fails.
std::u16string allocatedText(DWORD code, DWORD flags = allocateFromSystem, DWORD language = 0)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer
    // that the call fills in, hence the cast below. It starts as null so that a failure can be
    // seen to leave nothing to free.
    LPWSTR buffer = nullptr;
    const DWORD length =
        FormatMessageW(flags, nullptr, code, language, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length == 0) {
        EXPECT_EQ(buffer, nullptr);
        return {};
    }
    std::u16string text(buffer);
    // The string was built up to the first zero, so equal sizes show that the returned length
    // leaves out the terminator and that no zero lies inside the text.
    EXPECT_EQ(text.size(), length);
    EXPECT_EQ(LocalFree(buffer), nullptr);
    return text;
}

}

TEST(FormatMessage, everyCodeOfTheLayerHasALine)
{
    const DWORD codes[] = {
        ERROR_SUCCESS,
        ERROR_INVALID_FUNCTION,
        ERROR_FILE_NOT_FOUND,
        ERROR_PATH_NOT_FOUND,
        ERROR_TOO_MANY_OPEN_FILES,
        ERROR_ACCESS_DENIED,
        ERROR_INVALID_HANDLE,
        ERROR_NOT_ENOUGH_MEMORY,
        ERROR_INVALID_DATA,
        ERROR_NOT_SAME_DEVICE,
        ERROR_NO_MORE_FILES,
        ERROR_BAD_LENGTH,
        ERROR_SHARING_VIOLATION,
        ERROR_HANDLE_EOF,
        ERROR_NOT_SUPPORTED,
        ERROR_FILE_EXISTS,
        ERROR_INVALID_PARAMETER,
        ERROR_DISK_FULL,
        ERROR_INSUFFICIENT_BUFFER,
        ERROR_INVALID_NAME,
        ERROR_MOD_NOT_FOUND,
        ERROR_PROC_NOT_FOUND,
        ERROR_NEGATIVE_SEEK,
        ERROR_DIR_NOT_EMPTY,
        ERROR_DIR_NOT_ROOT,
        ERROR_DISCARDED,
        ERROR_NOT_LOCKED,
        ERROR_BAD_PATHNAME,
        ERROR_BUSY,
        ERROR_ALREADY_EXISTS,
        ERROR_BAD_EXE_FORMAT,
        ERROR_FILENAME_EXCED_RANGE,
        ERROR_MORE_DATA,
        ERROR_NO_MORE_ITEMS,
        ERROR_DIRECTORY,
        ERROR_MR_MID_NOT_FOUND,
        ERROR_BADDB,
        ERROR_BADKEY,
        ERROR_KEY_DELETED,
        ERROR_IO_DEVICE,
        ERROR_NONE_MAPPED,
        ERROR_INVALID_WINDOW_HANDLE,
        ERROR_INVALID_MENU_HANDLE,
        ERROR_CANNOT_FIND_WND_CLASS,
        ERROR_CLASS_ALREADY_EXISTS,
        ERROR_CLASS_DOES_NOT_EXIST,
        ERROR_CLASS_HAS_WINDOWS,
        ERROR_INVALID_INDEX,
        ERROR_INVALID_ICON_HANDLE,
        ERROR_INVALID_THREAD_ID,
        ERROR_NO_SYSTEM_RESOURCES,
        ERROR_RESOURCE_DATA_NOT_FOUND,
        ERROR_RESOURCE_TYPE_NOT_FOUND,
        ERROR_RESOURCE_NAME_NOT_FOUND,
        ERROR_RESOURCE_LANG_NOT_FOUND,
    };
    std::u16string previous;
    for (const DWORD code : codes) {
        SCOPED_TRACE(code);
        const std::u16string text = allocatedText(code);
        // Must stop the test on failure: for a shorter text, size() - 2 below would wrap around
        // and substr would throw.
        ASSERT_GT(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
        // The first line feed is also the last character, so there is no break inside the text.
        EXPECT_EQ(text.find(u'\n'), text.size() - 1) << "one line";
        EXPECT_EQ(text.find(u'%'), std::u16string::npos) << "no inserts";
        // Compares neighbours in the list only; two codes further apart could share a text
        // unnoticed.
        EXPECT_NE(text, previous);
        previous = text;
    }
}

TEST(FormatMessage, unknownCodeFailsSoTheCallerCanFallBack)
{
    for (const DWORD code : {7u, 318u, 0x12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        SetLastError(0);
        EXPECT_EQ(allocatedText(code), u"");
        EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    }
}

TEST(FormatMessage, insertsAndLanguages)
{
    const std::u16string text = allocatedText(ERROR_ACCESS_DENIED);
    // The text holds no inserts, so the flag that leaves them alone makes no difference.
    EXPECT_EQ(allocatedText(ERROR_ACCESS_DENIED, allocateFromSystem | FORMAT_MESSAGE_IGNORE_INSERTS), text);
    EXPECT_EQ(allocatedText(ERROR_ACCESS_DENIED, allocateFromSystem, 0x0409u), text) << "English (United States)";

    SetLastError(0);
    EXPECT_EQ(allocatedText(ERROR_ACCESS_DENIED, allocateFromSystem, 0x0407u), u"") << "German";
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
}

TEST(FormatMessage, unsupportedSourcesAreRefused)
{
    // The first entry names no source at all. The others add one unsupported flag to a set that
    // works by itself, and the code has a text, so the refusal comes from the flags.
    for (const DWORD flags :
         {FORMAT_MESSAGE_ALLOCATE_BUFFER, allocateFromSystem | FORMAT_MESSAGE_FROM_STRING,
          allocateFromSystem | FORMAT_MESSAGE_FROM_HMODULE, allocateFromSystem | FORMAT_MESSAGE_ARGUMENT_ARRAY}) {
        SCOPED_TRACE(flags);
        SetLastError(0);
        EXPECT_EQ(allocatedText(ERROR_ACCESS_DENIED, flags), u"");
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(FormatMessage, callersBufferMustHoldTextAndTerminator)
{
    const std::u16string text = allocatedText(ERROR_DISK_FULL);
    const auto length = static_cast<DWORD>(text.size());
    WCHAR buffer[128];
    ASSERT_LT(length, 128u);

    // The filler makes a missing terminator show: the string read back would run on into the #
    // characters.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_DISK_FULL, 0, buffer, length + 1, nullptr),
              length);
    EXPECT_EQ(std::u16string(buffer), text);

    SetLastError(0);
    // Sizes count characters, terminator included. A text of 20 characters fits in 21, as above,
    // but is refused at 20.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_DISK_FULL, 0, buffer, length, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(LocalMemory, blocksAreFreedOnce)
{
    // LPTR asks for fixed, zeroed memory, so the result is usable as a pointer without locking.
    auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(block[i], 0) << "zero-filled at " << i;
    EXPECT_EQ(LocalFree(block), nullptr);

    SetLastError(0);
    // LocalFree returns null on success and its argument on failure, so getting the same pointer
    // back means refusal.
    EXPECT_EQ(LocalFree(block), block) << "freed already";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    int notABlock = 0;
    EXPECT_EQ(LocalFree(&notABlock), &notABlock);
    // Freeing null gives null, the same result as success.
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}
