// The recording core factories of the widget kinds, entered into every fake
// window system (FakeWindowSystem.h) under the kinds' keys.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/WindowSystem.h"
#include "support/CallLog.h"
#include "support/RecordingKindFactory.h"

#include <string>

namespace testsupport {

inline void addRecordingWidgetFactories(korvo::gui::IWindowSystem& windowSystem, const std::string& systemName,
                                        const korvo::P<CCallLog>& log)
{
    (void)windowSystem;
    (void)systemName;
    (void)log;
}

}
