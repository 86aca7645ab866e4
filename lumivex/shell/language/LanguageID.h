// Language tags such as en-us, de or x-klingon: parts separated by "-", the
// first a language code, the second usually a country code. A leading "x-"
// (private use) stays with the part that follows it.
//
// A plain value type of wide texts; copies are deep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langid {

class CLanguageID {
public:
    // The empty tag: one empty part.
    CLanguageID();
    explicit CLanguageID(std::u16string_view text);

    const std::u16string& getText() const { return m_text; }
    // At least 1.
    int32_t getPartCount() const { return static_cast<int32_t>(m_parts.size()); }
    const std::u16string& getPart(int32_t index) const { return m_parts.at(static_cast<size_t>(index)); }

    friend bool operator==(const CLanguageID&, const CLanguageID&) = default;

private:
    friend void parseLanguageTag(CLanguageID& tag, std::u16string_view text);

    std::u16string m_text;
    std::vector<std::u16string> m_parts;
};

// Replaces the tag's content by the parse of the text.
void parseLanguageTag(CLanguageID& tag, std::u16string_view text);

// The number of leading parts in which the tags agree, compared code unit by
// code unit (so en-US and en-us agree in 1); 0 when the first parts differ.
int32_t countMatchingParts(const CLanguageID& a, const CLanguageID& b);

}
