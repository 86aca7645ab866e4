/*
 * Loads the library and builds its objects in a fixed order, the processor first because the
 * enhancer and the image are both made by it. The constructor stops at the first step that fails
 * and notes it in m_failedStep; what was made before that stays set until the destructor releases
 * it.
 */
#include "lumivex/hdx4client/HDX4Objects.h"

#include "winapi/kernel32.h"

namespace hdx4 {

SEntryPoint loadEntryPoint(const char* library)
{
    const HMODULE module = LoadLibraryA(library);
    if (!module)
        return {};
    // A library without the export gives loaded true with a null function, which the constructor
    // then turns into a failed processor step.
    return {true, reinterpret_cast<GetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"))};
}

CLibraryObjects::CLibraryObjects(GetClassObjectFunction getClassObject)
{
    if (!createProcessor(getClassObject)) {
        m_failedStep = EObjectStep::processor;
        return;
    }
    IEnhancer* enhancer = nullptr;
    if (FAILED(m_processor->createEnhancer(iidEnhancer, &enhancer)) || !enhancer) {
        m_failedStep = EObjectStep::enhancer;
        return;
    }
    // Stored only after both checks, so the destructor never calls Release on what a failed call
    // left behind.
    m_enhancer = enhancer;
    IImage* image = nullptr;
    if (FAILED(m_processor->createImage(&image)) || !image) {
        m_failedStep = EObjectStep::image;
        return;
    }
    m_image = image;
}

CLibraryObjects::~CLibraryObjects()
{
    if (m_image)
        m_image->Release();
    if (m_enhancer)
        m_enhancer->Release();
    if (m_processor)
        m_processor->Release();
}

bool CLibraryObjects::createProcessor(GetClassObjectFunction getClassObject)
{
    if (!getClassObject)
        return false;
    void* classObject = nullptr;
    if (FAILED(getClassObject(clsidProcessor, iidClassFactory, &classObject)) || !classObject)
        return false;
    auto* factory = static_cast<IClassFactory*>(classObject);
    void* processor = nullptr;
    const HRESULT created = factory->CreateInstance(nullptr, iidProcessor, &processor);
    // Released before the result is checked, so the early return below does not leak the factory.
    factory->Release();
    if (FAILED(created) || !processor)
        return false;
    m_processor = static_cast<IProcessor*>(processor);
    return true;
}

}
