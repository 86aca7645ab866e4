/*
 * Creates timers through the global timer manager. While that pointer is null, createTimer()
 * throws an error with a localised message and returns nothing.
 */
#include "korvo/Timer.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo {

P<ITimerManager> ITimerManager::global;

P<ITimer> createTimer()
{
    ITimerManager* manager = ITimerManager::global.get();
    if (!manager)
        throw CError(localize(String::fromLatin1Literal("korvo.ITimerManager.notAvailable"),
                              String::fromLatin1Literal("The timer manager is not available.")));
    return manager->createTimer();
}

}
