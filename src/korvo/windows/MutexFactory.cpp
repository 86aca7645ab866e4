/*
 * Creates mutexes by forwarding to the namespace's free createMutex function.
 */
#include "korvo/windows/MutexFactory.h"

#include "korvo/windows/MutexImpl.h"

namespace korvo::win32 {

P<IMutex> CMutexFactory::createMutex()
{
    // Unqualified, the name would find this method and recurse.
    return win32::createMutex();
}

}
