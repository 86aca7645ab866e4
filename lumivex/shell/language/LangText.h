// A wide text that may be absent, which differs from the empty text: the
// texts of a language pack are stored either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace langid {

class CText {
public:
    bool isAbsent() const { return !m_text; }
    // 0 when absent.
    int32_t getLength() const { return m_text ? static_cast<int32_t>(m_text->size()) : 0; }
    // Empty when absent.
    std::u16string_view view() const { return m_text ? std::u16string_view(*m_text) : std::u16string_view(); }

    // The units, which may hold zeros.
    void assign(std::u16string units) { m_text = std::move(units); }

    friend bool operator==(const CText&, const CText&) = default;

private:
    std::optional<std::u16string> m_text;
};

// Makes the text absent.
inline void freeText(CText& target)
{
    target = CText();
}

}
