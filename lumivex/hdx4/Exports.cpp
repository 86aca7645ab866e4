// The library's one export.
#include "lumivex/hdx4/ClassFactory.h"

// The result pointer is cleared before either identifier is checked, so a refused request leaves
// null there. The class is checked first: a wrong class with a wrong interface answers
// HDX4_CLASS_E_CLASSNOTAVAILABLE.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId,
                                                                            void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (classId != hdx4::clsidProcessor)
        return HDX4_CLASS_E_CLASSNOTAVAILABLE;
    if (interfaceId != hdx4::iidClassFactory && interfaceId != hdx4::iidUnknown)
        return E_NOINTERFACE;
    hdx4::IClassFactory* factory = nullptr;
    const HRESULT result = hdx4::makeObject<hdx4::CClassFactory>(&factory);
    *object = factory;
    return result;
}
