/*
 * Finds the DCIM folders of a volume while a dead mount can hold up the caller only for a limited
 * time. The helper thread started by probe resolves the volume's first root to a native path,
 * passes it to the lister and puts the folders or a failure text into a shared record. The caller
 * waits on that record's condition variable, and the done flag, guarded by the record's lock,
 * tells an answer from a timeout.
 */
#include "lumivex/mainwindow/camera/CameraFolderProbe.h"

#include "korvo/Enumerations.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"

#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <thread>

namespace lvx {

namespace {

// What the helper hands back; shared by the caller and the helper, so it
// outlives whichever of them ends first.
struct SProbeResult {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::vector<std::string> folders;
    std::optional<std::string> failure;
};

// The type from readdir settles plain cases. An unknown type, which some file systems report, and
// a symbolic link need stat, which follows the link, so a link to a folder counts as a folder.
bool isFolder(const std::string& folderPath, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    struct stat status {};
    const std::string path = folderPath + "/" + entry.d_name;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string withoutTrailingSlash(std::string path)
{
    // The size test keeps "/" itself, while "/media/card/" becomes "/media/card".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::vector<std::string> findCameraFolders(korvo::IFileSystemVolume& volume,
                                           const CCameraFolderProbe::FolderLister& lister)
{
    const korvo::P<korvo::IConstEnum> roots = volume.getRootObjects();
    if (!roots || !roots->hasMoreElements())
        return {};
    const korvo::P<korvo::IURI> root = korvo::nextAs<korvo::IURI>(roots);
    if (!root)
        return {};
    // The floppy drive is never touched.
    if (root->getPath().get()->equalsIgnoreCaseLatin1("/a:/", 0, -1))
        return {};
    const korvo::String path = korvo::uriToNativePath(root.get(), false);
    return lister(withoutTrailingSlash(korvo::win32::utf8Of(path)));
}

}

CCameraFolderProbe::CCameraFolderProbe()
    : CCameraFolderProbe(&CCameraFolderProbe::listCameraFolders, defaultTimeLimit)
{
}

CCameraFolderProbe::CCameraFolderProbe(FolderLister lister, std::chrono::milliseconds timeLimit)
    : m_lister(std::move(lister))
    , m_timeLimit(timeLimit)
{
}

std::optional<std::vector<std::string>> CCameraFolderProbe::probe(korvo::P<korvo::IFileSystemVolume> volume) const
{
    auto result = std::make_shared<SProbeResult>();
    std::thread([result, lister = m_lister, volume = std::move(volume)]() mutable {
        std::vector<std::string> folders;
        std::optional<std::string> failure;
        // An exception that leaves a thread's function ends the program, so failures cross to the
        // caller as text.
        try {
            folders = findCameraFolders(*volume, lister);
        } catch (const korvo::CException& error) {
            failure = korvo::win32::utf8Of(error.getDescription());
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // The volume is released before done is set, so once the caller has an answer the helper
        // no longer holds it.
        volume = nullptr;
        const std::lock_guard<std::mutex> guard(result->lock);
        result->folders = std::move(folders);
        result->failure = std::move(failure);
        result->done = true;
        result->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> guard(result->lock);
    // The predicate covers spurious wakeups and an answer that came before the wait began.
    if (!result->finished.wait_for(guard, m_timeLimit, [&] { return result->done; }))
        return std::nullopt;
    if (result->failure)
        throw korvo::CError(korvo::win32::stringOfUtf8(*result->failure));
    return std::move(result->folders);
}

std::vector<std::string> CCameraFolderProbe::listCameraFolders(const std::string& folderPath)
{
    std::vector<std::string> folders;
    DIR* folder = opendir(folderPath.c_str());
    if (!folder)
        return folders;
    // An empty base for the root gives "/DCIM" instead of "//DCIM".
    const std::string base = folderPath == "/" ? std::string() : folderPath;
    while (const dirent* entry = readdir(folder)) {
        if (strcasecmp(entry->d_name, "dcim") == 0 && isFolder(folderPath, *entry))
            folders.push_back(base + "/" + entry->d_name);
    }
    closedir(folder);
    return folders;
}

}
