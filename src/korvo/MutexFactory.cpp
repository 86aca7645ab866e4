/*
 * Hands out mutexes from a globally installed factory; createMutex throws a CError with a
 * localized message as long as none is installed.
 */
#include "korvo/Errors.h"
#include "korvo/Mutex.h"
#include "korvo/StringLocalizer.h"

namespace korvo {

P<IMutexFactory> IMutexFactory::global;

P<IMutex> createMutex()
{
    const P<IMutexFactory> factory = IMutexFactory::global;
    if (!factory)
        throw CError(localize(String::fromLatin1Literal("korvo.mutexFactoryMissing"),
                              String::fromLatin1Literal("The mutex factory is not available.")));
    return factory->createMutex();
}

}
