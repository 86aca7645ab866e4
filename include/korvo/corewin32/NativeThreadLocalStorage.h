// One pointer per thread in a Win32 TLS index, which the object holds for its
// lifetime; destroying the object forgets the value of every thread at once.
// The thread-local storage of the framework core keeps each thread's record
// here. When no index is left, construction throws CError.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleThreadLocalStorage.h"
#include "winapi/kernel32.h"

namespace korvo::win32 {

class CNativeThreadLocalStorage : public CObject, public ISimpleThreadLocalStorage {
public:
    CNativeThreadLocalStorage();
    ~CNativeThreadLocalStorage() override;
    CNativeThreadLocalStorage(const CNativeThreadLocalStorage&) = delete;
    CNativeThreadLocalStorage& operator=(const CNativeThreadLocalStorage&) = delete;

    void setValue(void* value) override;
    void* getValue() const override;

private:
    DWORD m_index;
};

P<ISimpleThreadLocalStorage> createThreadLocalStorage();

}
