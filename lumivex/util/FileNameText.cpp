/*
 * Converts between file name bytes and text by decoding UTF-8 one code point at a time and giving
 * each undecodable byte a unit of its own. stringOfFileName and readableFileName share
 * unitsOfBytes and differ only in that unit. fileNameBytesOf reverses the first, and
 * readableFileName calls it to get the bytes back before choosing visible characters.
 */
#include "lumivex/util/FileNameText.h"

#include "korvo/CharEncoding.h"
#include "korvo/windows/WideText.h"

namespace lvx {

namespace {

// 0xDC00 plus the bytes 0x80 to 0xFF. Lower bytes are ASCII and decode as themselves, so they need
// no such unit.
constexpr char16_t firstByteUnit = 0xDC80;
constexpr char16_t lastByteUnit = 0xDCFF;

// A unit that stands for one byte: not the second half of a pair.
bool isByteUnit(const std::u16string& units, size_t at)
{
    // U+1F480 is the pair D83D DC80; without this test its second half would be taken for the byte
    // 0x80.
    const bool afterHighSurrogate = at > 0 && units[at - 1] >= 0xD800 && units[at - 1] <= 0xDBFF;
    return units[at] >= firstByteUnit && units[at] <= lastByteUnit && !afterHighSurrogate;
}

bool isSurrogate(int32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

void appendCodePoint(std::u16string& out, int32_t codePoint)
{
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

// The UTF-16 units of the bytes: UTF-8 text as that text, each other byte
// as `unitOfByte` makes it.
template <typename UnitOfByte>
std::u16string unitsOfBytes(std::string_view bytes, UnitOfByte unitOfByte)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto size = static_cast<int32_t>(bytes.size());
    const korvo::P<korvo::ICharEncoding>& utf8 = korvo::utf8Encoding();
    std::u16string units;
    units.reserve(bytes.size());
    for (int32_t at = 0; at < size;) {
        int32_t codePoint = 0;
        const int32_t next = utf8->decode(codePoint, data, size, at);
        // No progress means the bytes do not decode. A decoded surrogate is refused as well,
        // because as a unit it would look like a byte unit or join a neighbour into a pair. ED B2
        // 80, the form of U+DC80, thus becomes DCED DCB2 DC80 and converts back to the same three
        // bytes.
        if (next > at && !isSurrogate(codePoint)) {
            appendCodePoint(units, codePoint);
            at = next;
        } else {
            units += unitOfByte(data[at]);
            ++at;
        }
    }
    return units;
}

}

korvo::String stringOfFileName(std::string_view bytes)
{
    return korvo::win32::stringOfWideText(
        unitsOfBytes(bytes, [](uint8_t byte) { return static_cast<char16_t>(0xDC00 + byte); }));
}

korvo::String readableFileName(const korvo::String& name)
{
    constexpr uint8_t firstShownByte = 0xA0;
    return korvo::win32::stringOfWideText(unitsOfBytes(fileNameBytesOf(name), [](uint8_t byte) {
        return byte >= firstShownByte ? static_cast<char16_t>(byte) : u'\uFFFD';
    }));
}

std::string fileNameBytesOf(const korvo::String& name)
{
    const std::u16string units = korvo::win32::wideTextOf(name);
    std::string bytes;
    bytes.reserve(units.size());
    size_t from = 0;
    // One step past the end flushes the last run. For "a", DCFF, "b" the loop writes "a", the byte
    // 0xFF, then "b" when at equals the size.
    for (size_t at = 0; at <= units.size(); ++at) {
        if (at < units.size() && !isByteUnit(units, at))
            continue;
        bytes +=
            korvo::win32::utf8Of(korvo::win32::stringOfWideText(std::u16string_view(units).substr(from, at - from)));
        if (at < units.size())
            bytes += static_cast<char>(units[at] - 0xDC00);
        from = at + 1;
    }
    return bytes;
}

}
