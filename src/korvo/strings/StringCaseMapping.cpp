// Lower- and upper-case mapping of whole strings through the character
// tables.
#include "StringBuilding.h"
#include "korvo/CharTables.h"

namespace korvo {

namespace {

using FCaseMapping = int32_t (*)(int32_t);

// A mapped character that this string's encoding cannot hold (upper-case ÿ
// in the code page) sends the mapping to the UTF-8 copy, as insertion does.
P<IString> mapCase(const IString& string, FCaseMapping map)
{
    if (string.isEmpty())
        return P<IString>(const_cast<IString*>(&string));
    const P<ICharEncoding> encoding = string.getEncoding();
    bool changed = false;
    STextSize size;
    SStringCursor cursor(string);
    while (cursor.advance()) {
        const int32_t mapped = map(cursor.current());
        changed = changed || mapped != cursor.current();
        size.add(*encoding, mapped);
    }
    if (!changed)
        return P<IString>(const_cast<IString*>(&string));
    if (needsUTF8Fallback(string, size))
        return mapCase(*utf8CopyOf(string), map);

    STextBuilder builder(encoding, size.byteLength);
    cursor.seek(SStringPosition::START);
    while (cursor.advance())
        builder.appendCodePoint(map(cursor.current()));
    return builder.finish(size.length);
}

}

P<IString> CString::toLowerCase() const
{
    return mapCase(*this, toLowerCaseChar);
}

P<IString> CString::toUpperCase() const
{
    return mapCase(*this, toUpperCaseChar);
}

}
