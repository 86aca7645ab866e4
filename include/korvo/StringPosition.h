// A place in one string: the character index and the byte offset of that
// character in the string's bytes. A position belongs to the string that made
// it. END stands for the end as an argument and for "not found" as a result.
#pragma once

#include <cstdint>

namespace korvo {

struct SStringPosition {
    int32_t m_nIndex;
    int32_t m_nByteOffset;

    static const SStringPosition START;
    static const SStringPosition END;

    bool isEnd() const { return m_nIndex == -1 && m_nByteOffset == -1; }
    friend bool operator==(const SStringPosition&, const SStringPosition&) = default;
};

inline constexpr SStringPosition SStringPosition::START{0, 0};
inline constexpr SStringPosition SStringPosition::END{-1, -1};

}
