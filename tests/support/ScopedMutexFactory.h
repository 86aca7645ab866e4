// Installs a mutex factory over the platform's mutexes as the global one for
// the lifetime of the object, as the platform package does while it runs.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/windows/MutexImpl.h"

#include <utility>

namespace testsupport {

class ScopedMutexFactory {
public:
    ScopedMutexFactory() : m_previous(std::move(korvo::IMutexFactory::global))
    {
        korvo::IMutexFactory::global = korvo::adopt<korvo::IMutexFactory>(new CPlatformMutexFactory);
    }
    ~ScopedMutexFactory() { korvo::IMutexFactory::global = std::move(m_previous); }
    ScopedMutexFactory(const ScopedMutexFactory&) = delete;
    ScopedMutexFactory& operator=(const ScopedMutexFactory&) = delete;

private:
    class CPlatformMutexFactory : public korvo::CObject, public korvo::IMutexFactory {
    public:
        korvo::P<korvo::IMutex> createMutex() override { return korvo::win32::createMutex(); }
    };

    korvo::P<korvo::IMutexFactory> m_previous;
};

}
