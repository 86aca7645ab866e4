/*
 * Text and path helpers shared by the system service's file operations. They work on UTF-16 units
 * where texts are joined or searched, with zero units cut from the end so that none lands inside a
 * longer text or a name.
 */
#include "SystemFilesSupport.h"

#include "korvo/RandomNumbers.h"
#include "korvo/windows/WideText.h"

#include <mutex>

namespace korvo::win32::systemfiles {

std::u16string wideTextWithoutEndZeros(const String& text)
{
    std::u16string units = wideTextOf(text);
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    return units;
}

// Stops at one character, so "/" stays the root while "/a//" becomes "/a".
String withoutTrailingSeparators(const String& path)
{
    int32_t end = path.length();
    while (end > 1 && path->charAt(end - 1) == '/')
        --end;
    return end == path.length() ? path : path.substring(0, end);
}

// Replaces in a single pass from left to right. Inserted values are not searched again, so a
// source path that contains "%DEST%" appears unchanged in the message. Names must not be empty,
// since the position advances by their length.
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
        // A "%" that starts none of the names is copied like any other unit.
        if (!replaced)
            out += source[i++];
    }
    return stringOfWideText(out);
}

// The generator is not locked; these operations may run on any thread.
uint32_t nextRandomNumber()
{
    static std::mutex randomMutex;
    const std::lock_guard lock(randomMutex);
    return getRandomGenerator()->next();
}

}
