#include "korvo/windows/DeviceManager.h"

#include <cstring>

namespace korvo::win32 {

namespace {

struct FunctionName {
    const char* library;
    const char* name;
};

const FunctionName functionNames[] = {
    {"setupapi.dll", "SetupDiGetClassDevsW"},
    {"setupapi.dll", "SetupDiDestroyDeviceInfoList"},
    {"setupapi.dll", "SetupDiEnumDeviceInterfaces"},
    {"setupapi.dll", "SetupDiGetDeviceInterfaceDetailW"},
    {"setupapi.dll", "SetupDiOpenDeviceInfoW"},
    {"setupapi.dll", "SetupDiGetDeviceRegistryPropertyW"},
    {"cfgmgr32.dll", "CM_Get_Parent"},
    {"cfgmgr32.dll", "CM_Get_Device_ID_Size"},
    {"cfgmgr32.dll", "CM_Get_Device_IDW"},
    {"cfgmgr32.dll", "CM_Get_Child"},
    {"cfgmgr32.dll", "CM_Get_Sibling"},
};

}

CDeviceManager::CDeviceManager()
{
    static_assert(sizeof functionNames / sizeof functionNames[0] == functionCount);
    // Each library is loaded once and never freed.
    const HMODULE setupLibrary = LoadLibraryA("setupapi.dll");
    const HMODULE configurationLibrary = LoadLibraryA("cfgmgr32.dll");
    for (int i = 0; i < functionCount; ++i) {
        const HMODULE library =
            std::strcmp(functionNames[i].library, "setupapi.dll") == 0 ? setupLibrary : configurationLibrary;
        m_functions[i] = library ? GetProcAddress(library, functionNames[i].name) : nullptr;
    }
}

bool CDeviceManager::isAvailable() const
{
    for (FARPROC function : m_functions) {
        if (!function)
            return false;
    }
    return true;
}

String CDeviceManager::getVolumeDeviceName(const String&)
{
    // The walk from the volume to its disk drive's parent needs the setup
    // libraries' device tree, which this platform does not have (isAvailable
    // is false): no device is found.
    return String::emptyUTF8();
}

}
