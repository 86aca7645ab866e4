// An ordered set of picture addresses: the texts in arrival order, each at
// most once, with a hash index from each text to its place in the order, so
// that duplicate checks and removals from the middle take no scan. Texts
// are compared case-sensitively over their whole length.
//
// No locks of its own: the thumbnail loader calls it under its mutex.
#pragma once

#include "korvo/Object.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"

#include <cstdint>
#include <list>

namespace lvx {

class CThumbnailQueue : public korvo::CObject {
public:
    CThumbnailQueue() = default;
    CThumbnailQueue(const CThumbnailQueue&) = delete;
    CThumbnailQueue& operator=(const CThumbnailQueue&) = delete;

    // Appends the text unless it is queued already.
    void push(const korvo::String& text);
    // Removes and answers the first text; the null string when empty.
    korvo::String takeFront();
    void clear();
    // Removes the text when it is queued.
    void remove(const korvo::String& text);

    bool isEmpty() const { return m_texts.empty(); }
    int32_t getCount() const { return static_cast<int32_t>(m_texts.size()); }

private:
    using Texts = std::list<korvo::String>;

    Texts m_texts;
    korvo::TSimpleHashTable<korvo::String, Texts::iterator> m_index{0.8, 2.0};
};

}
