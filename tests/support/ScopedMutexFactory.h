// Installs a mutex factory over the platform's mutexes as the global one for
// the lifetime of the object, as the platform package does while it runs.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/corewin32/MutexFactory.h"

#include <utility>

namespace testsupport {

class ScopedMutexFactory {
public:
    ScopedMutexFactory() : m_previous(std::move(korvo::IMutexFactory::global))
    {
        korvo::IMutexFactory::global = korvo::adopt<korvo::IMutexFactory>(new korvo::win32::CMutexFactory);
    }
    ~ScopedMutexFactory() { korvo::IMutexFactory::global = std::move(m_previous); }
    ScopedMutexFactory(const ScopedMutexFactory&) = delete;
    ScopedMutexFactory& operator=(const ScopedMutexFactory&) = delete;

private:
    korvo::P<korvo::IMutexFactory> m_previous;
};

}
