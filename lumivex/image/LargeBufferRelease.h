// Gives the large buffer kept for reuse (LargeBuffer.h) back to the system
// once the program has neither asked for nor freed a large buffer for a few
// seconds: a repeating timer checks every two seconds, so the kept buffer
// goes two to four seconds after its last use. The main window holds one
// while it lives; main thread only, as the timer.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Timer.h"

#include <cstdint>

namespace lvx {

class CLargeBufferRelease : public korvo::CObject {
public:
    static constexpr int32_t checkIntervalMs = 2000;

    // Starts the timer (korvo::ITimerManager::global must be set).
    CLargeBufferRelease();
    ~CLargeBufferRelease() override;
    CLargeBufferRelease(const CLargeBufferRelease&) = delete;
    CLargeBufferRelease& operator=(const CLargeBufferRelease&) = delete;

private:
    void check(korvo::IBase* sender);

    korvo::P<korvo::ITimer> m_timer;
};

}
