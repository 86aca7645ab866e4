// Arguments that carry several characters or several texts: a pointer to a
// zero-terminated array whose length is counted on first use. A member's
// array index is its index in the set or list. An argument object belongs to
// the calling thread.
#pragma once

#include <cstdint>
#include <type_traits>

namespace korvo {

class String;

// T is char (Latin-1), char16_t (UTF-16 units) or uint32_t (code points).
template <class T>
class TCharSet {
public:
    explicit TCharSet(const T* members) : m_members(members) {}

    const T* members() const { return m_members; }
    int32_t count() const
    {
        if (m_count < 0) {
            int32_t count = 0;
            while (m_members[count] != 0)
                ++count;
            m_count = count;
        }
        return m_count;
    }

private:
    const T* m_members;
    mutable int32_t m_count = -1;
};

// T is const char16_t*, const char* or String; a list of Strings ends with a
// null String.
template <class T>
class TTextList {
public:
    explicit TTextList(const T* texts) : m_texts(texts) {}

    const T& at(int32_t index) const { return m_texts[index]; }
    int32_t count() const
    {
        if (m_count < 0) {
            int32_t count = 0;
            while (!isEnd(m_texts[count]))
                ++count;
            m_count = count;
        }
        return m_count;
    }

private:
    template <class U>
    static bool isEnd(const U& text)
    {
        if constexpr (std::is_pointer_v<U>)
            return text == nullptr;
        else
            return text.isNull();
    }

    const T* m_texts;
    mutable int32_t m_count = -1;
};

}
