// The handshake with the enhancement library "HDX4ImageProcessor.dll"
// (lumivex/hdx4/HDX4Interfaces.h), as the program, its tests and the
// optimization's judge all make it: the library loaded through the Win32
// layer, its processor made by the class factory that its exported
// DllGetClassObject hands out, and the processor's enhancer and image
// objects. What a failed call left in its result is not trusted.
#pragma once

#include "lumivex/hdx4/HDX4Interfaces.h"

namespace hdx4 {

// The library's name, as LoadLibraryA finds it beside the program.
inline constexpr const char* libraryName = "HDX4ImageProcessor.dll";

struct SEntryPoint {
    // Whether the library loaded.
    bool loaded = false;
    // Its exported DllGetClassObject; null when it did not load or has none.
    GetClassObjectFunction getClassObject = nullptr;
};

SEntryPoint loadEntryPoint(const char* library);

// The steps of making the objects, in the order they are made.
enum class EObjectStep { processor, enhancer, image, none };

// The library's objects, released when this goes.
class CLibraryObjects {
public:
    // Made through the entry point (null: the library has none), up to the
    // first step that fails: one that answers a failed HRESULT or no object.
    explicit CLibraryObjects(GetClassObjectFunction getClassObject);
    ~CLibraryObjects();
    CLibraryObjects(const CLibraryObjects&) = delete;
    CLibraryObjects& operator=(const CLibraryObjects&) = delete;

    // The step that failed; none when every object was made.
    EObjectStep failedStep() const { return m_failedStep; }
    bool isComplete() const { return m_failedStep == EObjectStep::none; }

    IProcessor* processor() const { return m_processor; }
    IEnhancer* enhancer() const { return m_enhancer; }
    IImage* image() const { return m_image; }

private:
    bool createProcessor(GetClassObjectFunction getClassObject);

    IProcessor* m_processor = nullptr;
    IEnhancer* m_enhancer = nullptr;
    IImage* m_image = nullptr;
    EObjectStep m_failedStep = EObjectStep::none;
};

}
