// The enhancement library as the program reaches it: loaded beside the test
// program through the Win32 layer, its objects made through its entry
// point, released when the object goes.
#pragma once

#include "lumivex/hdx4/HDX4Interfaces.h"

#include "winapi/kernel32.h"

#include <gtest/gtest.h>

namespace hdx4test {

inline hdx4::GetClassObjectFunction libraryEntryPoint()
{
    const HMODULE module = LoadLibraryA("HDX4ImageProcessor.dll");
    return module ? reinterpret_cast<hdx4::GetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"))
                  : nullptr;
}

class HDX4Objects {
public:
    HDX4Objects()
    {
        const hdx4::GetClassObjectFunction getClassObject = libraryEntryPoint();
        if (!getClassObject)
            return;
        void* factory = nullptr;
        if (FAILED(getClassObject(hdx4::clsidProcessor, hdx4::iidClassFactory, &factory)))
            return;
        void* processorObject = nullptr;
        static_cast<hdx4::IClassFactory*>(factory)->CreateInstance(nullptr, hdx4::iidProcessor, &processorObject);
        static_cast<hdx4::IClassFactory*>(factory)->Release();
        processor = static_cast<hdx4::IProcessor*>(processorObject);
        if (processor) {
            processor->createImage(&image);
            processor->createEnhancer(hdx4::iidEnhancer, &enhancer);
        }
    }
    ~HDX4Objects()
    {
        for (hdx4::IObject* object : {static_cast<hdx4::IObject*>(image), static_cast<hdx4::IObject*>(enhancer),
                                      static_cast<hdx4::IObject*>(processor)}) {
            if (object)
                object->Release();
        }
    }
    HDX4Objects(const HDX4Objects&) = delete;
    HDX4Objects& operator=(const HDX4Objects&) = delete;

    bool isComplete() const { return processor && image && enhancer; }

    hdx4::IProcessor* processor = nullptr;
    hdx4::IImage* image = nullptr;
    hdx4::IEnhancer* enhancer = nullptr;
};

}
