// CFileSystem: the platform's file system. It serves "file" URIs (disk file
// objects and folder cursors), "shellid" URIs (the shell's namespace, from
// the desktop down) and "osfs:" volume ids (disk volumes).
//
// A hidden message window hears of volumes that are mounted or unmounted
// (WM_DEVICECHANGE) and the volume listeners are told, newest first. The
// objects, cursors and volumes handed out are new each time and hold no
// reference to the file system. Make it on the thread that runs the message
// loop.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/FrailArray.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/windows/MessageWindow.h"
#include "korvo/windows/VolumeManager.h"

namespace korvo::win32 {

class CFileSystem : public CObject, public IFileSystem, public CMessageWindow::IMessageListener {
public:
    // CError when the message window cannot be made.
    CFileSystem();
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool supportsURI(const IURI* uri) override;
    bool supportsVolumeID(const String& volumeID) override;
    P<IFileSystemVolume> getVolumeOfURI(const IURI* uri) override;
    P<IFileSystemVolume> getVolume(const String& volumeID) override;
    P<IConstEnum> getVolumes(const String& schemeFilter) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(P<IFileSystemVolumeListener> listener) override;
    bool removeVolumeListener(IFileSystemVolumeListener* listener) override;
    uint64_t getFreeSpace(const IURI* uri) override;
    P<IConstEnum> getRootObjects() override;
    P<IConstEnum> getObjectPath(const IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(const IURI* folder) override;
    P<IFileObjectCursor> getShellFolderCursor(const IURI* folder) override;
    P<IFileObject> getFileObject(const IURI* uri) override;

    // Volume arrivals and removals.
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The "file" form of a "file" or "shellid" URI; a "shellid" folder gives
    // a folder URI. CError "The ITEMIDLIST does not refer to a path." for a
    // shell item without a disk path, CURITypeNotSupportedError for other
    // schemes.
    static P<IURI> toFileURI(const IURI* uri);

    HWND getMessageWindow() const { return m_messageWindow->hwnd; }

private:
    void notifyVolumeListeners(bool added);

    P<CVolumeManager> m_volumeManager;
    P<IMutex> m_lock;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    P<CMessageWindow> m_messageWindow;
};

}
