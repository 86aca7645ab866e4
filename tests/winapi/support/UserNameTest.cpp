/*
 * Checks the two user name calls against the password database and the host name. Both are asked
 * first with no buffer to learn the size, then with one unit too few, then with the exact size.
 * They differ in the error for a short buffer and in what the size means after success.
 */
#include "winapi/advapi32.h"
#include "winapi/secur32.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

std::string passwordName()
{
    // getpwuid answers null for a user without an entry; that becomes an empty name.
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_name ? entry->pw_name : "";
}

std::string hostPart()
{
    // One byte is held back from gethostname, so the zero at the end survives a name that fills
    // the buffer.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    const std::string host(name);
    // Without a dot, find answers npos and substr keeps the whole name; "box.example" gives "box".
    return host.substr(0, host.find('.'));
}

TEST(GetUserNameA, answersThePasswordEntrysNameWithTheSizeProtocol)
{
    const std::string expected = passwordName();
    ASSERT_FALSE(expected.empty());
    // The terminator counts: a name of 4 letters needs 5.
    const auto needed = static_cast<DWORD>(expected.size() + 1);

    DWORD size = 0;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameA(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, needed);

    std::string buffer(needed + 4, 'x');
    size = needed - 1; // no room for the terminator
    EXPECT_FALSE(GetUserNameA(buffer.data(), &size));
    EXPECT_EQ(size, needed);

    size = needed;
    ASSERT_TRUE(GetUserNameA(buffer.data(), &size));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(std::string(buffer.c_str()), expected);

    SetLastError(0);
    EXPECT_FALSE(GetUserNameA(buffer.data(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(GetUserNameExW, answersTheSamCompatibleName)
{
    const std::string expected = hostPart() + "\\" + passwordName();
    ULONG size = 0;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameExW(NameSamCompatible, nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(size, expected.size() + 1);

    // Filled with "x", so the terminator found below was written by the call.
    std::u16string buffer(size, u'x');
    ULONG tooSmall = size - 1;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameExW(NameSamCompatible, buffer.data(), &tooSmall));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(tooSmall, size);

    ULONG exact = size;
    ASSERT_TRUE(GetUserNameExW(NameSamCompatible, buffer.data(), &exact));
    EXPECT_EQ(exact, expected.size());
    EXPECT_EQ(buffer[exact], u'\0');
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + exact), expected);
}

TEST(GetUserNameExW, knowsNoDomainFormats)
{
    for (EXTENDED_NAME_FORMAT format : {NameFullyQualifiedDN, NameDisplay, NameUserPrincipal, NameDnsDomain}) {
        char16_t buffer[256] = {};
        ULONG size = 256;
        SetLastError(0);
        EXPECT_FALSE(GetUserNameExW(format, buffer, &size)) << format;
        EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);
    }
}

}
