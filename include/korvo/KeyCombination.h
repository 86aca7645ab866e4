// A key combination: a set of keys that must be held at the same time, made
// from a shortcut text such as "Control+s".
//
// The text is a list of key names joined by "+"; blanks around a name are
// ignored, and "&#" + decimal code point + ";" stands for that character
// ("&#43;" for "+", "&#38;" for "&", "&#44;" for ","). Names are looked up
// with IKeyboardManager::global, which must be set while combinations are
// parsed or printed. A combination never changes after construction, so any
// thread may read it.
#pragma once

#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IKeyCombination : public virtual IBase {
public:
    virtual int32_t getKeyCount() const = 0;
    // The key id at the index, 0 <= index < getKeyCount().
    virtual int32_t getKey(int32_t index) const = 0;
};

class CKeyCombination : public CObject, public IKeyCombination {
public:
    // Throws CParseError on bad text, CError while there is no keyboard
    // manager.
    explicit CKeyCombination(const String& text);
    CKeyCombination(const CKeyCombination&) = delete;
    CKeyCombination& operator=(const CKeyCombination&) = delete;

    int32_t getKeyCount() const override;
    int32_t getKey(int32_t index) const override;
    // The keys' names joined by "+", with "&" and "+" in names escaped; the
    // class text while there is no keyboard manager.
    String toString() const override;

private:
    // The key ids in the order of the text.
    TSimpleArray<int32_t> m_keys;
};

}
