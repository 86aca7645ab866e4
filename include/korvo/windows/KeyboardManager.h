// The keyboard service on Win32: key ids to and from virtual-key codes and
// key names, and key states from GetKeyState and GetAsyncKeyState.
//
// Four tables, filled by the constructor and read-only afterwards, so every
// operation may run on any thread:
//     virtual-key code -> key id      key id -> virtual-key code
//     lower-case name  -> key id      key id -> name as written
// Letters and digits have codes but no names; a letter's id is its
// lower-case character, its virtual-key code the upper-case one.
#pragma once

#include "korvo/KeyboardManager.h"
#include "korvo/Object.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo::win32 {

class IWin32KeyboardManager : public virtual IKeyboardManager, public virtual IBase {
public:
    // The key id of a virtual-key code; 0 when the code has none.
    virtual int32_t getKeyCode(int32_t virtualKey) = 0;
    // The virtual-key code of a key id; 0 when the id has none.
    virtual int32_t getVirtualKey(int32_t keyID) = 0;
};

class CKeyboardManager : public CObject, public IWin32KeyboardManager {
public:
    CKeyboardManager();
    ~CKeyboardManager() override;

    // GetKeyState of the id's virtual-key code; false for an id without one.
    bool isKeyDown(int32_t keyID) override;
    // Always true.
    bool hasKeyState() override;
    // The same with GetAsyncKeyState.
    bool isKeyDownNow(int32_t keyID) override;
    String getKeyName(int32_t keyID) override;
    int32_t getKeyID(const String& name) override;

    int32_t getKeyCode(int32_t virtualKey) override;
    int32_t getVirtualKey(int32_t keyID) override;

private:
    void addNamedKey(int32_t keyID, int32_t virtualKey, const String& name);
    void addKey(int32_t keyID, int32_t virtualKey);

    TSimpleHashTable<int32_t, int32_t> m_codeToID{0.8, 2.0};
    TSimpleHashTable<int32_t, int32_t> m_idToCode{0.8, 2.0};
    TSimpleHashTable<String, int32_t> m_nameToID{0.8, 2.0};
    TSimpleHashTable<int32_t, String> m_idToName{0.8, 2.0};
};

}
