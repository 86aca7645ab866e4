// A key trigger: a named sequence of key combinations, pressed one after the
// other, that calls the trigger's callbacks when the last one is pressed. A
// key-trigger manager does the matching; the trigger only describes it.
//
// The text is the combinations' texts joined by ","; an empty text gives a
// trigger without combinations, which never fires. The trigger owns its
// callback list; callbacks get the trigger (as IKeyTrigger) as the sender.
// The combinations never change; the enabled flag may change at any time.
#pragma once

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/KeyCombination.h"
#include "korvo/Object.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IKeyTrigger : public virtual IBase {
public:
    virtual String getName() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual int32_t getKeyCombinationCount() const = 0;
    // 0 <= index < getKeyCombinationCount(); CInvalidArgError otherwise.
    virtual P<IKeyCombination> getKeyCombination(int32_t index) const = 0;
    // Milliseconds allowed between two combinations of the sequence.
    virtual int64_t getTimeout() const = 0;
    // The list the trigger calls when it fires; edit it with addCallback and
    // removeCallback.
    virtual CCallbackRecord*& getCallbacks() = 0;
};

class CKeyTrigger : public CObject, public IKeyTrigger {
public:
    static constexpr int64_t defaultTimeout = 2500;

    // The callback is added to the list when it names a target or a method.
    // A bad text throws CParseError.
    CKeyTrigger(const CCallbackRecord& callback, const String& name, const String& text);
    ~CKeyTrigger() override;
    CKeyTrigger(const CKeyTrigger&) = delete;
    CKeyTrigger& operator=(const CKeyTrigger&) = delete;

    String getName() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    int32_t getKeyCombinationCount() const override;
    P<IKeyCombination> getKeyCombination(int32_t index) const override;
    int64_t getTimeout() const override;
    CCallbackRecord*& getCallbacks() override;

private:
    String m_name;
    bool m_bEnabled = true;
    int64_t m_timeout = defaultTimeout;
    // CKeyCombination objects, in sequence order.
    P<IArray> m_combinations;
    CCallbackRecord* m_callbacks = nullptr;
};

}
