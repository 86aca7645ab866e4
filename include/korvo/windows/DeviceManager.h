// Finds the device behind a volume through the setup and configuration-
// manager libraries, looked up by name when the object is made.
//
// Without both libraries (and on this platform they do not exist: there is
// no device tree) nothing is ever found and every look-up answers the empty
// String; nothing is thrown. Made and dropped by the one call that needs it.
#pragma once

#include "korvo/Object.h"
#include "korvo/String.h"
#include "winapi/kernel32.h"

namespace korvo::win32 {

class CDeviceManager : public CObject {
public:
    CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // All eleven functions were found.
    bool isAvailable() const;
    // The location text of the disk drive's parent device behind a volume
    // GUID path (more than 3 characters), else the empty String.
    String getVolumeDeviceName(const String& volumeName);

private:
    enum { functionCount = 11 };
    FARPROC m_functions[functionCount] = {};
};

}
