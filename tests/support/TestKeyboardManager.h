// A keyboard service for tests: a few named keys with the framework's key
// ids, letters and digits by their character codes, and no key state
// (isKeyDown and isKeyDownNow throw CMethodNotImplementedError).
//
// Install it as IKeyboardManager::global with the ScopedGlobalKeyboardManager
// guard, which puts the previous service back.
#pragma once

#include "korvo/Errors.h"
#include "korvo/KeyboardManager.h"
#include "korvo/Object.h"

#include <cstdint>
#include <utility>

namespace testsupport {

class CTestKeyboardManager : public korvo::CObject, public korvo::IKeyboardManager {
public:
    static constexpr int32_t backspace = 8;
    static constexpr int32_t tab = 9;
    static constexpr int32_t escape = 27;
    static constexpr int32_t space = 32;
    static constexpr int32_t enter = -1;
    static constexpr int32_t control = -2;
    static constexpr int32_t shift = -3;
    static constexpr int32_t alt = -4;
    static constexpr int32_t f1 = -31;
    static constexpr int32_t f10 = -40;

    bool isKeyDown(int32_t) override { throw korvo::CMethodNotImplementedError("isKeyDown"); }
    bool hasKeyState() override { return false; }
    bool isKeyDownNow(int32_t) override { throw korvo::CMethodNotImplementedError("isKeyDownNow"); }

    korvo::String getKeyName(int32_t keyID) override
    {
        if (keyID == 0)
            return korvo::String::fromLatin1("");
        for (const SNamedKey& key : namedKeys) {
            if (key.id == keyID)
                return korvo::String(key.name);
        }
        if (keyID < 1)
            return korvo::String();
        const uint32_t units[2] = {static_cast<uint32_t>(keyID), 0};
        return korvo::String::fromUTF32(units);
    }

    int32_t getKeyID(const korvo::String& name) override
    {
        const korvo::String lowerName = name.toLowerCase();
        for (const SNamedKey& key : namedKeys) {
            if (korvo::String(key.name).toLowerCase() == lowerName)
                return key.id;
        }
        return name.length() == 1 ? name->charAt(0) : 0;
    }

private:
    struct SNamedKey {
        int32_t id;
        const char* name;
    };
    static constexpr SNamedKey namedKeys[] = {
        {backspace, "Backspace"}, {tab, "Tab"},     {escape, "Escape"}, {space, "Space"}, {enter, "Enter"},
        {control, "Control"},     {shift, "Shift"}, {alt, "Alt"},       {f1, "F1"},       {f10, "F10"},
    };
};

// Installs a keyboard service as IKeyboardManager::global for its own
// lifetime.
class ScopedGlobalKeyboardManager {
public:
    explicit ScopedGlobalKeyboardManager(korvo::P<korvo::IKeyboardManager> keyboard)
        : m_previous(std::move(korvo::IKeyboardManager::global))
    {
        korvo::IKeyboardManager::global = std::move(keyboard);
    }
    ~ScopedGlobalKeyboardManager() { korvo::IKeyboardManager::global = std::move(m_previous); }
    ScopedGlobalKeyboardManager(const ScopedGlobalKeyboardManager&) = delete;
    ScopedGlobalKeyboardManager& operator=(const ScopedGlobalKeyboardManager&) = delete;

private:
    korvo::P<korvo::IKeyboardManager> m_previous;
};

}
