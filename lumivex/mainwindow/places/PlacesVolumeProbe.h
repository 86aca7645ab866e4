// Asks one volume whether it can be listed: its free space (a drive without
// media fails there) and its roots (none when it is not mounted).
//
// A network or FUSE mount whose server is gone may never answer. So the
// questions run on a detached helper thread that owns all it uses (the
// file-system manager, the volume, its own result record), and the caller
// waits only up to the time limit; the helper ends whenever the call it
// hangs in returns, and its answer is then dropped.
#pragma once

#include "lumivex/mainwindow/places/PlacesVolumes.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <chrono>

namespace lvx {

struct SPlacesVolumeAnswer {
    enum class EOutcome { suitable, notMounted, failed, timedOut };

    EOutcome outcome = EOutcome::timedOut;
    // Filled when suitable.
    SPlacesVolumeInfo info;
    // Set when failed.
    korvo::P<korvo::CException> error;
};

class CPlacesVolumeProbe {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{5000};

    explicit CPlacesVolumeProbe(std::chrono::milliseconds timeLimit = defaultTimeLimit);

    SPlacesVolumeAnswer probe(korvo::P<korvo::IFileSystemManager> fileSystems, const korvo::String& volumeID) const;

private:
    std::chrono::milliseconds m_timeLimit;
};

}
