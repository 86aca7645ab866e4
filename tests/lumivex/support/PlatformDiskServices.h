// The platform's own system service, file systems and disk streams as the
// globals for one test, with a fixed user name, a private home (its local
// application data and registry inside the test's temporary folder) and a
// recording log manager: the history databases then work on real folders
// as in the program.
#pragma once

#include "HistoryServiceDoubles.h"

#include "korvo/FileSystemManager.h"
#include "korvo/Log.h"
#include "korvo/StreamManager.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "korvo/windows/FileSystem.h"

#include "support/FileText.h"
#include "support/PrivateHome.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include <filesystem>
#include <string>
#include <utility>

namespace historytest {

// The native path of the file or folder, or "(null)".
inline std::string nativePathOf(const korvo::IURI* uri)
{
    return uri ? testsupport::utf8(korvo::uriToNativePath(uri, false)) : std::string("(null)");
}
inline std::string nativePathOf(const korvo::P<korvo::IURI>& uri)
{
    return nativePathOf(uri.get());
}

class ScopedPlatformDiskServices {
public:
    ScopedPlatformDiskServices()
        : m_previousFileSystem(std::exchange(korvo::IFileSystemManager::global,
                                             korvo::adopt<korvo::IFileSystemManager>(new korvo::CFileSystemManager)))
        , m_previousStreams(std::exchange(korvo::IStreamManager::global,
                                          korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager)))
        , m_previousLog(std::exchange(korvo::ILogManager::global, log))
    {
        home.environment.set("KORVO_REGISTRY_DIR", home.home + "/registry");
        korvo::IFileSystemManager::global->addFileSystem(
            korvo::adopt<korvo::IFileSystem>(new korvo::win32::CFileSystem));
        korvo::IStreamManager::global->addStreamFactory(
            korvo::adopt<korvo::IStreamFactory>(new korvo::win32::CDiskStreamFactory));
    }
    ~ScopedPlatformDiskServices()
    {
        korvo::IFileSystemManager::global = std::move(m_previousFileSystem);
        korvo::IStreamManager::global = std::move(m_previousStreams);
        korvo::ILogManager::global = std::move(m_previousLog);
    }
    ScopedPlatformDiskServices(const ScopedPlatformDiskServices&) = delete;
    ScopedPlatformDiskServices& operator=(const ScopedPlatformDiskServices&) = delete;

    // A folder of the private home, made with its parents.
    std::filesystem::path folder(const std::string& relativePath) const
    {
        const std::filesystem::path path = std::filesystem::path(home.home) / relativePath;
        std::filesystem::create_directories(path);
        return path;
    }
    korvo::P<korvo::IURI> uriOf(const std::filesystem::path& path) const
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(path.string()));
    }
    korvo::P<korvo::IURI> folderURIOf(const std::filesystem::path& path) const
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(path.string() + "/"));
    }

    // The log entries that contain the text.
    int32_t entriesWith(const std::string& text) const { return log->entriesWith(text); }

    testsupport::PrivateHome home;
    testsupport::ScopedMutexFactory mutexFactory;
    korvo::P<CFixedUserSystem> system = korvo::adopt(new CFixedUserSystem);
    testsupport::ScopedGlobalSystem globalSystem{system};
    korvo::P<CRecordingLogManager> log = korvo::adopt(new CRecordingLogManager);

private:
    korvo::P<korvo::IFileSystemManager> m_previousFileSystem;
    korvo::P<korvo::IStreamManager> m_previousStreams;
    korvo::P<korvo::ILogManager> m_previousLog;
};

}
