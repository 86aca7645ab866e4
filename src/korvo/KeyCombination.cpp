#include "korvo/KeyCombination.h"

#include "korvo/Errors.h"
#include "korvo/KeyboardManager.h"

namespace korvo {

namespace {

constexpr int32_t lastCodePoint = 0x10FFFF;

[[noreturn]] void throwParseError(const char* description)
{
    throw CParseError(String(description));
}

[[noreturn]] void throwInvalidEscape()
{
    throwParseError("Error parsing key combination: invalid escape sequence.");
}

P<IKeyboardManager> keyboardManager()
{
    P<IKeyboardManager> keyboard = IKeyboardManager::global;
    if (!keyboard)
        throw CError("The keyboard manager is not available.");
    return keyboard;
}

// The string of the one character; nothing for 0.
String characterOf(int32_t codePoint)
{
    if (codePoint == 0)
        return String::emptyUTF8();
    const uint32_t units[2] = {static_cast<uint32_t>(codePoint), 0};
    return String::fromUTF32(units);
}

// The value of the escape whose digits run from `first` up to `end`. The
// value is bounded digit by digit, so a long run cannot overflow.
int32_t escapedCodePoint(const String& part, int32_t first, int32_t end)
{
    int32_t codePoint = 0;
    for (int32_t i = first; i < end; ++i) {
        const int32_t c = part->charAt(i);
        if (c < '0' || c > '9')
            throwInvalidEscape();
        codePoint = codePoint * 10 + (c - '0');
        if (codePoint > lastCodePoint)
            throwInvalidEscape();
    }
    // Surrogates are no characters of their own.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        throwInvalidEscape();
    return codePoint;
}

// The name with each "&#n;" replaced by its character. An inserted character
// is skipped, so an escaped "&" is not read again.
String replaceEscapes(String part)
{
    if (part->findChar('&', 0).isEnd())
        return part;
    // A splice keeps the encoding of its string: UTF-8 holds every character.
    part = part.toUTF8();
    int32_t from = 0;
    while (from < part.length()) {
        const SStringPosition ampersand = part->findChar('&', from);
        if (ampersand.isEnd())
            break;
        const SStringPosition semicolon = part->findCharFromPosition(';', ampersand);
        if (semicolon.isEnd())
            throwInvalidEscape();
        const int32_t at = ampersand.m_nIndex;
        const int32_t end = semicolon.m_nIndex;
        if (part->charAt(at + 1) != '#')
            throwInvalidEscape();
        const int32_t codePoint = escapedCodePoint(part, at + 2, end);
        part = String(part->splice(at, end - at + 1, characterOf(codePoint)));
        from = at + 1;
    }
    return part;
}

}

CKeyCombination::CKeyCombination(const String& text)
{
    const P<IKeyboardManager> keyboard = keyboardManager();
    SStringPosition position = SStringPosition::START;
    do {
        // END after the last part: no "+" followed it.
        String part(text->nextTokenChar(position, '+'));
        part = String(part->trim(int32_t{' '}));
        if (part.isEmpty())
            throwParseError("Error parsing key combination: empty key id.");
        part = replaceEscapes(part);
        const int32_t key = keyboard->getKeyID(part);
        if (key == 0)
            throwParseError("Error parsing key combination: invalid key id.");
        m_keys.add(key);
    } while (!position.isEnd());
}

int32_t CKeyCombination::getKeyCount() const
{
    return m_keys.m_nSize;
}

int32_t CKeyCombination::getKey(int32_t index) const
{
    return m_keys.getAt(index);
}

String CKeyCombination::toString() const
{
    const P<IKeyboardManager> keyboard = IKeyboardManager::global;
    if (!keyboard)
        return CObject::toString();
    String text = String::emptyUTF8();
    for (int32_t i = 0; i < m_keys.m_nSize; ++i) {
        if (i > 0)
            text.appendLatin1("+");
        // "&" first, so the "&" of an inserted "&#43;" stays as it is.
        text.append(keyboard->getKeyName(m_keys.getAt(i)).replaceLatin1("&", "&#38;").replaceLatin1("+", "&#43;"));
    }
    return text;
}

}
