// CCameraFileSystemVolume: a camera as a volume of its own, over the platform
// volume that holds its DCIM folder.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace lvx {

class CCameraFileSystemVolume : public korvo::CObject, public korvo::IFileSystemVolume {
public:
    // CInvalidVolumeIDError for an id of another file system; the platform
    // volume is looked up at once, and its errors pass through.
    explicit CCameraFileSystemVolume(const korvo::String& volumeID);

    korvo::String getID() override;
    // "Camera", then " " and the device name, then ": " and the volume's
    // label, each only when not blank.
    korvo::String getLabel() override;
    // The camera's root folder.
    korvo::P<korvo::IConstEnum> getRootObjects() override;
    uint64_t getFreeSpace() override;
    korvo::String getDeviceName() override;

private:
    korvo::String m_volumeID;
    korvo::P<korvo::IFileSystemVolume> m_platformVolume;
};

}
