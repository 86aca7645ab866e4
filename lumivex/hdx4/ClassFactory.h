// The class object of the processor class, handed out by DllGetClassObject.
#pragma once

#include "lumivex/hdx4/ComObject.h"

namespace hdx4 {

class CClassFactory final : public TComObject<CClassFactory, IClassFactory, iidClassFactory> {
public:
    // A processor object as iidProcessor or iidUnknown; no outer object.
    HRESULT CreateInstance(IObject* outer, REFIID interfaceId, void** object) override;
    // The library is never unloaded, so there is nothing to lock.
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    friend class TComObject<CClassFactory, IClassFactory, iidClassFactory>;
    ~CClassFactory() = default;
};

}
