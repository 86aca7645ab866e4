// Looks for the DCIM folders at the root of one disk volume.
//
// A volume may sit on a network share or a FUSE mount whose server is gone,
// where reading its root never returns. So the look runs on a detached helper
// thread that owns all it uses (the volume, a copy of the lister, its own
// result record), and the caller waits for it only up to the time limit: a
// volume that does not answer in time is given up, and the helper ends
// whenever the call it hangs in returns.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/P.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lvx {

class CCameraFolderProbe {
public:
    // The native paths of the folders directly inside a native folder whose
    // name is "dcim" in any letter case.
    using FolderLister = std::function<std::vector<std::string>(const std::string& folderPath)>;

    static constexpr std::chrono::milliseconds defaultTimeLimit{5000};

    // Lists real folders (listCameraFolders).
    CCameraFolderProbe();
    CCameraFolderProbe(FolderLister lister, std::chrono::milliseconds timeLimit);

    // The DCIM folders at the first root of the volume (none for drive A:).
    // Null when the volume did not answer within the time limit; a failure
    // of the volume is thrown again as a korvo::CError with its text.
    std::optional<std::vector<std::string>> probe(korvo::P<korvo::IFileSystemVolume> volume) const;

    static std::vector<std::string> listCameraFolders(const std::string& folderPath);

private:
    FolderLister m_lister;
    std::chrono::milliseconds m_timeLimit;
};

}
