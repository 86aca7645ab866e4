/*
 * Concurrent first callers wait until both start-up steps are done; the once flag outlives
 * deinitialisation, so FreeImage is not started again.
 */
#include "lumivex/image/formats/FreeImageStartup.h"

#include "lumivex/image/formats/FreeImageTiffReports.h"

#include <FreeImage.h>
#include <mutex>

namespace lvx {

void initialiseFreeImage()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        setLibtiffReportHandlers();
    });
}

void deinitialiseFreeImage()
{
    FreeImage_DeInitialise();
}

}
