/*
 * Presents one camera as a volume. The constructor turns the camera volume id back into the URI of
 * its DCIM folder and asks the file-system manager for the platform volume that holds it. Free
 * space and device name come straight from that volume, while the id and the single root are made
 * from the camera id alone.
 */
#include "lumivex/mainwindow/camera/CameraFileSystemVolume.h"

#include "lumivex/mainwindow/camera/CameraURI.h"

#include "korvo/ConstArray.h"
#include "korvo/StringLocalizer.h"

namespace lvx {

CCameraFileSystemVolume::CCameraFileSystemVolume(const korvo::String& volumeID)
    : m_volumeID(volumeID)
    , m_platformVolume(requireFileSystemManager()->getVolumeOfURI(getCameraFolderURI(volumeID).get()))
{
}

korvo::String CCameraFileSystemVolume::getID()
{
    return m_volumeID;
}

korvo::String CCameraFileSystemVolume::getLabel()
{
    // With the default text, a device name "Reader" and a volume label "CARD" give "Camera Reader:
    // CARD"; when both are blank the label stays "Camera".
    korvo::String label = korvo::localize(korvo::String("lvx.digitalCameraFolderLabel"), korvo::String("Camera"));
    const korvo::String deviceName = m_platformVolume->getDeviceName().trim();
    if (!deviceName.isEmpty()) {
        label.appendLatin1(" ");
        label.append(deviceName);
    }
    const korvo::String volumeLabel = m_platformVolume->getLabel().trim();
    if (!volumeLabel.isEmpty()) {
        label.appendLatin1(": ");
        label.append(volumeLabel);
    }
    return label;
}

korvo::P<korvo::IConstEnum> CCameraFileSystemVolume::getRootObjects()
{
    const korvo::P<korvo::CConstArray> roots = korvo::newConstArrayObject();
    const korvo::P<korvo::IURI> root = makeCameraURI(m_volumeID, nullptr);
    roots->add(korvo::PC<korvo::IBase>(root.get()));
    return roots->getConstEnum();
}

uint64_t CCameraFileSystemVolume::getFreeSpace()
{
    return m_platformVolume->getFreeSpace();
}

korvo::String CCameraFileSystemVolume::getDeviceName()
{
    return m_platformVolume->getDeviceName();
}

}
