// The volume search of the places list, on a thread of its own.
//
// Each pass lists the volumes of the file-system manager; leaves out the
// volume of the operating system, the volumes that are not mounted, fail or
// do not answer in time (CPlacesVolumeProbe), and the plain drives that
// stand behind cameras; sorts the rest (see PlacesVolumes.h) and posts them
// to the main loop in a CPlacesListController::CInitListAction. A pass
// starts when the worker is woken; a wake during a pass gives one more pass
// after it.
//
// The thread owns a reference to this object and everything a pass uses, and
// shares only the two signals and the pass flag with the GUI thread. So
// stopping never waits for a pass: a file system that never answers (a dead
// network mount) may hold the thread for ever, and the thread then ends
// whenever that call returns, without posting. The controller is reached
// only on the GUI thread, through getController, until it goes.
#pragma once

#include "lumivex/mainwindow/places/PlacesVolumeProbe.h"
#include "lumivex/mainwindow/places/PlacesVolumes.h"

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/System.h"
#include "korvo/Threads.h"

#include <mutex>

namespace lvx {

class CPlacesListController;

// The way from a finished pass back to the controller, for the GUI thread:
// the worker and its posted actions share it, and it holds nothing of the
// system whose queue may hold the actions. The controller is not retained.
class CPlacesControllerLink : public korvo::CObject {
public:
    explicit CPlacesControllerLink(CPlacesListController* controller) : m_controller(controller) {}
    // Null once the worker was stopped.
    CPlacesListController* get() const { return m_controller; }
    void forget() { m_controller = nullptr; }

private:
    CPlacesListController* m_controller;
};

class CPlacesVolumeWorker : public korvo::CObject {
public:
    // GUI thread. The controller is not retained; the probe asks each
    // volume, within its time limit.
    CPlacesVolumeWorker(CPlacesListController* controller, korvo::P<korvo::IFileSystemManager> fileSystems,
                        korvo::P<korvo::ISystem> system, CPlacesVolumeProbe probe);
    CPlacesVolumeWorker(const CPlacesVolumeWorker&) = delete;
    CPlacesVolumeWorker& operator=(const CPlacesVolumeWorker&) = delete;

    // Starts the thread, which sleeps until woken.
    void start();
    // Starts one pass, or one more after the current one.
    void wake();
    // Ends the thread and forgets the controller. Waits for the thread only
    // while it sleeps; a pass under way ends at its next stop check.
    void stop();
    // GUI thread: the controller, null once stopped.
    CPlacesListController* getController() const { return m_link->get(); }

private:
    void enumerateVolumes(korvo::IBase* sender);
    // False when the worker was stopped; marks the pass as under way.
    bool beginPass();
    // False when the worker was stopped during the pass.
    bool endPass();
    bool isStopping() const;
    // Posts nothing when stopped.
    void runPass();
    korvo::String getMainSystemVolumeID() const;
    void removeCameraDrives(PlacesVolumeArray& volumes) const;
    void postVolumes(PlacesVolumeArray& volumes);

    korvo::P<CPlacesControllerLink> m_link;
    korvo::P<korvo::IFileSystemManager> m_fileSystems;
    korvo::P<korvo::ISystem> m_system;
    CPlacesVolumeProbe m_probe;
    korvo::P<korvo::ISignal> m_wake;
    korvo::P<korvo::ISignal> m_stop;
    korvo::P<korvo::IThread> m_thread;
    mutable std::mutex m_passLock;
    bool m_inPass = false;
};

}
