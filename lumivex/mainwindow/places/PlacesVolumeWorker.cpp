/*
 * Searches the volumes on a thread that sleeps until woken, makes one pass and sleeps again. A
 * pass probes the volumes one after another, sorts the suitable ones, drops the drives that belong
 * to cameras and posts the rest to the GUI thread. m_passLock ties m_inPass to the stop signal, so
 * stop() can tell a sleeping thread, which it joins, from one in a pass, which it leaves to end by
 * itself.
 */
#include "lumivex/mainwindow/places/PlacesVolumeWorker.h"

#include "lumivex/mainwindow/camera/CameraURI.h"
#include "lumivex/mainwindow/places/PlacesListController.h"
#include "lumivex/util/ExceptionLog.h"

#include "korvo/Callbacks.h"
#include "korvo/Enumerations.h"
#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/windows/SignalImpl.h"
#include "korvo/windows/ThreadImpl.h"

#include <exception>
#include <utility>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

void logVolumeInfo(const String& text)
{
    if (const P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->info(String("places list (volume enum thread)"), text);
}

String quotedID(const char* before, const String& id, const char* after)
{
    String text(before);
    text.append(id);
    text.appendLatin1(after);
    return text;
}

}

CPlacesVolumeWorker::CPlacesVolumeWorker(CPlacesListController* controller, P<korvo::IFileSystemManager> fileSystems,
                                         P<korvo::ISystem> system, CPlacesVolumeProbe probe)
    : m_link(korvo::adopt(new CPlacesControllerLink(controller)))
    , m_fileSystems(std::move(fileSystems))
    , m_system(std::move(system))
    , m_probe(probe)
    , m_wake(korvo::win32::createSignal())
    , m_stop(korvo::win32::createSignal())
{
}

void CPlacesVolumeWorker::start()
{
    korvo::CCallbackRecord body = korvo::makeMethodCallback(this, &CPlacesVolumeWorker::enumerateVolumes);
    // A thread left unjoined by stop() goes on using this worker after the controller has dropped
    // it, so the body is marked as holding a reference.
    body.bHoldsReference = true;
    m_thread = korvo::win32::createThread(body);
}

void CPlacesVolumeWorker::wake()
{
    // Wakes are not counted: several before the thread next waits make a single pass.
    m_wake->set();
}

void CPlacesVolumeWorker::stop()
{
    m_link->forget();
    bool sleeping = false;
    {
        const std::lock_guard<std::mutex> guard(m_passLock);
        // Set under the lock that beginPass takes: either the pass began first and m_inPass shows
        // it, or beginPass comes later and refuses. A thread found sleeping can therefore start no
        // new pass.
        m_stop->set();
        sleeping = !m_inPass;
    }
    // Must follow the stop signal. Woken earlier, the thread could find no stop, go back to sleep
    // and leave the join waiting forever.
    m_wake->set();
    // A pass under way may sit in a probe for the whole time limit, 5000 ms by default, so it is
    // not waited for.
    if (m_thread && sleeping)
        m_thread->join();
    m_thread = nullptr;
}

bool CPlacesVolumeWorker::beginPass()
{
    const std::lock_guard<std::mutex> guard(m_passLock);
    if (m_stop->isSet())
        return false;
    m_inPass = true;
    return true;
}

bool CPlacesVolumeWorker::endPass()
{
    const std::lock_guard<std::mutex> guard(m_passLock);
    m_inPass = false;
    // Clearing the flag and asking for the stop under one lock means that a stop() which saw the
    // pass under way is noticed here, and the thread ends.
    return !m_stop->isSet();
}

bool CPlacesVolumeWorker::isStopping() const
{
    return m_stop->isSet();
}

void CPlacesVolumeWorker::enumerateVolumes(korvo::IBase*)
{
    for (;;) {
        m_wake->wait(-1);
        // Reset before the pass, not after it, so that a wake arriving during the pass leads to
        // another one.
        m_wake->reset();
        if (!beginPass())
            break;
        // An error ends this pass only; endPass still runs and the thread stays ready for the next
        // wake.
        try {
            runPass();
        } catch (const korvo::CException& error) {
            logException(error, String("enumerating volumes"));
        } catch (const std::exception& error) {
            logException(korvo::CError(String(error.what())), String("enumerating volumes"));
        }
        if (!endPass())
            break;
    }
    logVolumeInfo(String("Thread stopped."));
}

void CPlacesVolumeWorker::runPass()
{
    logVolumeInfo(String("Enumerating volumes..."));
    const String mainID = getMainSystemVolumeID();
    PlacesVolumeArray volumes(10);
    const P<korvo::IConstEnum> ids = m_fileSystems->getVolumes(String());
    while (ids && ids->hasMoreElements() && !isStopping()) {
        const P<korvo::IString> idObject = korvo::nextAs<korvo::IString>(ids);
        if (!idObject)
            continue;
        const String id(idObject);
        logVolumeInfo(quotedID("Checking volume '", id, "'."));
        // The ID is null when the system volume could not be found; then no volume is left out as
        // the main one.
        if (mainID.isNotNull() && id.equals(mainID)) {
            logVolumeInfo(String("Volume is the main operating system volume. Ignoring it."));
            continue;
        }
        SPlacesVolumeAnswer answer = m_probe.probe(m_fileSystems, id);
        switch (answer.outcome) {
        case SPlacesVolumeAnswer::EOutcome::suitable:
            logVolumeInfo(String("Volume is suitable."));
            volumes.add(std::move(answer.info));
            break;
        case SPlacesVolumeAnswer::EOutcome::notMounted:
            logVolumeInfo(String("Skipping volume because it is not mounted."));
            break;
        case SPlacesVolumeAnswer::EOutcome::failed:
            logException(*answer.error, quotedID("checking volume '", id, "'."));
            break;
        case SPlacesVolumeAnswer::EOutcome::timedOut:
            logException(korvo::CError(quotedID("The volume '", id, "' did not answer in time.")),
                         quotedID("checking volume '", id, "'."));
            break;
        }
    }
    // The loop may have ended early on a stop, with only part of the volumes.
    if (isStopping())
        return;
    logVolumeInfo(String("Done enumerating volumes. Sorting volumes..."));
    // Sorting must come before removeCameraDrives, which expects the cameras at the front and ends
    // at the first other volume.
    sortVolumes(volumes);
    logVolumeInfo(String("Removing normal volumes for cameras from list..."));
    removeCameraDrives(volumes);
    if (!isStopping())
        postVolumes(volumes);
}

String CPlacesVolumeWorker::getMainSystemVolumeID() const
{
    try {
        const P<korvo::IURI> systemFolder = m_system->getWindowsFolder();
        if (!systemFolder)
            return String();
        return m_fileSystems->getVolumeOfURI(systemFolder.get())->getID();
    } catch (const korvo::CException& error) {
        logException(error, String("finding the main operating system volume"));
        return String();
    }
}

void CPlacesVolumeWorker::removeCameraDrives(PlacesVolumeArray& volumes) const
{
    // The size is read anew each round because takeAt shrinks the array. For cameras A and B
    // followed by drives C and D, with A's folder on D, the first round removes D and the second
    // looks for B's drive in what is left.
    for (int32_t i = 0; i < volumes.m_nSize && !isStopping(); ++i) {
        if (!isCameraVolume(volumes.m_pData[i]))
            break;
        try {
            const P<korvo::IURI> cameraFolder = getCameraFolderURI(volumes.m_pData[i].volume->getID());
            const String driveID = m_fileSystems->getVolumeOfURI(cameraFolder.get())->getID();
            // Starts behind the camera, so its own entry is not compared, and takes out at most
            // one drive for it.
            for (int32_t j = i + 1; j < volumes.m_nSize; ++j) {
                if (volumes.m_pData[j].volume->getID().equals(driveID)) {
                    volumes.takeAt(j);
                    break;
                }
            }
        } catch (const korvo::CException& error) {
            logException(error, String("removing normal volume for camera from places list"));
        }
    }
}

void CPlacesVolumeWorker::postVolumes(PlacesVolumeArray& volumes)
{
    logVolumeInfo(String("Posting update action..."));
    // The action takes the entries, leaving the array empty. It is given the link, not the
    // controller, which may be gone by the time the action runs.
    m_system->postAction(korvo::adopt<korvo::IAction>(new CPlacesListController::CInitListAction(m_link, volumes)));
    logVolumeInfo(String("Done. Going back to sleep."));
}

}
