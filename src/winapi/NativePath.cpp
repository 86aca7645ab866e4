#include "NativePath.h"

#include "winapi/kernel32.h"

namespace winapi {

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool hasDriveLetter(LPCWSTR name)
{
    const char16_t letter = name[0] | 0x20;
    return letter >= u'a' && letter <= u'z' && name[1] == u':';
}

bool isUncName(LPCWSTR name)
{
    return name[0] == u'\\' && name[1] == u'\\';
}

}

std::optional<std::string> utf8FromUtf16(LPCWSTR text)
{
    std::string out;
    for (const char16_t* unit = text; *unit; ++unit) {
        if (isHighSurrogate(*unit)) {
            if (!isLowSurrogate(unit[1]))
                return std::nullopt;
            appendUtf8(out, 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(unit[1]) - 0xDC00));
            ++unit;
        } else if (isLowSurrogate(*unit)) {
            return std::nullopt;
        } else {
            appendUtf8(out, *unit);
        }
    }
    return out;
}

std::optional<std::string> nativePathFromWide(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (hasDriveLetter(fileName) || isUncName(fileName)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    auto path = utf8FromUtf16(fileName);
    if (!path)
        SetLastError(ERROR_INVALID_NAME);
    return path;
}

}
