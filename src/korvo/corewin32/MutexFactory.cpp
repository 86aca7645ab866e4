/*
 * Passes each request for a mutex on to win32::createMutex().
 */
#include "korvo/corewin32/MutexFactory.h"

#include "korvo/corewin32/MutexImpl.h"

namespace korvo::win32 {

P<IMutex> CMutexFactory::createMutex()
{
    return win32::createMutex();
}

}
