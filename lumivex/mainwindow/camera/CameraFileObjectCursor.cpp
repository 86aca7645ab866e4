/*
 * Flattens a camera's subfolders into one run of pictures. The constructor collects the subfolder
 * URIs; next() then opens one platform cursor at a time.
 */
#include "lumivex/mainwindow/camera/CameraFileObjectCursor.h"

#include "lumivex/mainwindow/camera/CameraURI.h"

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"

namespace lvx {

CCameraFileObjectCursor::CCameraFileObjectCursor(const korvo::IURI* cameraRoot)
    : m_volumeID(parseCameraURI(cameraRoot).volumeID)
    , m_subFolders(korvo::createConstArray())
{
    const korvo::P<korvo::IURI> cameraFolder = getCameraFolderURI(m_volumeID);
    const korvo::P<korvo::IFileObjectCursor> entries =
        requireFileSystemManager()->getFolderCursor(cameraFolder.get());
    while (entries->next()) {
        if (entries->isFolder()) {
            const korvo::P<korvo::IURI> folder = entries->getURI();
            m_subFolders->add(korvo::PC<korvo::IBase>(folder.get()));
        }
    }
}

bool CCameraFileObjectCursor::next()
{
    // Goes round again when a subfolder has no files: with subfolders of 0 and 2 files, the first
    // call returns the second one's first file.
    for (;;) {
        if (!m_subFolderCursor) {
            if (m_subFolderIndex >= m_subFolders->getSize())
                return false;
            const auto* folder = dynamic_cast<const korvo::IURI*>(m_subFolders->getAt(m_subFolderIndex));
            m_subFolderCursor = requireFileSystemManager()->getFolderCursor(folder);
        }
        while (m_subFolderCursor->next()) {
            if (m_subFolderCursor->isFile()) {
                // The platform cursor itself serves as the entry's object, so size and times are
                // read at its current position.
                showFile(m_subFolderCursor);
                return true;
            }
        }
        // Null makes the next round open the following subfolder, or return false after the last.
        m_subFolderCursor = nullptr;
        ++m_subFolderIndex;
    }
}

korvo::P<korvo::IFileObjectCursor> CCameraFileObjectCursor::getFolderCursor()
{
    throw korvo::CError(korvo::String("The file object is not a folder."));
}

}
