// The keyboard service: framework key ids, their names in shortcut texts and
// the state of the keys.
//
// Key ids are 32-bit integers; 0 is no key. A letter is the code of its
// lower-case letter, a digit its character code, Backspace, Tab, Escape and
// Space their virtual-key code, every other key a negative number. The
// platform package makes the one keyboard manager and publishes it in
// IKeyboardManager::global; its operations may be called from any thread.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IKeyboardManager : public virtual IBase {
public:
    // Set while the platform package provides the service; null otherwise.
    static P<IKeyboardManager> global;

    // Down in the keyboard state of the message being handled.
    virtual bool isKeyDown(int32_t keyID) = 0;
    // Whether key states can be read at all.
    virtual bool hasKeyState() = 0;
    // Down at this moment.
    virtual bool isKeyDownNow(int32_t keyID) = 0;
    // The name of a named key, the single character of a letter or digit, an
    // empty string for 0 and the null string for an unknown negative id.
    virtual String getKeyName(int32_t keyID) = 0;
    // Names are matched ignoring case; a one-character name that is not a key
    // name gives the code of that character; 0 when there is no such key.
    virtual int32_t getKeyID(const String& name) = 0;
};

}
